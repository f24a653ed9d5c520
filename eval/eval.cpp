// eval/eval.cpp: static evaluation.
#include "eval/eval.h"

std::int32_t Evaluate(std::uint8_t, std::int32_t, std::int32_t) { return 0; }
void EvalCommand(std::string&) {}
