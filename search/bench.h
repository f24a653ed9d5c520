// search/bench.h: the bench command, whose node total is the search's signature.
#pragma once

// bench: fixed positions to a fixed depth, each from the same seed and empty tables of
// 32 MB; "Nodes searched: <n>", "Nodes/second: <nps>". Leaves the engine as after
// UCINEWGAME, with the Hash option's tables.
void BenchCommand();
