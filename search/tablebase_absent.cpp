// search/tablebase_absent.cpp: a build without the Fathom library reads no tables: the
// options are not offered, and no search probes.
#include "search/tablebase.h"

const bool TablebasesBuilt = false;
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

void SetSyzygyPath(std::string_view) {}
void SetSyzygyProbeDepth(std::int32_t plies) { SyzygyProbeDepth = plies; }
void SetSyzygy50MoveRule(bool on) { SyzygyFiftyMoves = on; }
void SetSyzygyProbeLimit(std::int32_t pieces) { SyzygyProbeLimit = pieces; }
void TakeTablebaseOptions() {}
void BeginTablebaseSearch(bool) {}
bool ProbeNode(const PositionState&, std::uint8_t, std::int32_t&, std::uint8_t&) { return false; }
