// search/bench.cpp: the bench command, a fixed set of searches whose node total is the
// search's behaviour signature.
#include "search/think.h"

void BenchCommand(std::string&) {}
