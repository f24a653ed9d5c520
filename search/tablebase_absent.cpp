// search/tablebase_absent.cpp: a build without the Fathom library reads no tables: the
// options are not offered, and no search probes.
#include "search/tablebase.h"

const bool TablebasesBuilt = false;

void SetSyzygyPath(std::string_view) {}
void TakeTablebaseOptions() {}
void BeginTablebaseSearch(bool) {}
bool ProbeNode(const PositionState&, std::uint8_t, std::int32_t&, std::uint8_t&) { return false; }
