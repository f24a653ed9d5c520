// platform/testhooks.h: the system's refusals on demand, for the tests of what the engine
// does when it is told no. The engine itself never calls these.
#pragma once

// While refused, AllocateTableMemory returns nullptr and StartThread returns 0.
void RefuseTableMemory(bool refuse);
void RefuseThreadStart(bool refuse);
