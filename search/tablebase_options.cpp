// search/tablebase_options.cpp: the tables' options and the search's copy of them, the
// same whether the build reads tables (tablebase.cpp) or not (tablebase_absent.cpp).
#include "search/tablebase.h"

int TablebasePieces = 0;
int SyzygyProbeDepth = 1;
bool SyzygyFiftyMoves = true;
int SyzygyProbeLimit = 7;
int ProbePieces = 0;
int ProbeLimit = 7;
int ProbeDepth = 1;
bool ProbeFiftyMoves = true;
bool RootTableRanked = false;
bool RootTableKeeps[SlotsPerPly + 1];

void SetSyzygyProbeDepth(std::int32_t plies) { SyzygyProbeDepth = plies; }
void SetSyzygy50MoveRule(bool on) { SyzygyFiftyMoves = on; }
void SetSyzygyProbeLimit(std::int32_t pieces) { SyzygyProbeLimit = pieces; }
