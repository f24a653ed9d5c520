// eval/eval.h: the static evaluation.
#pragma once
#include <cstdint>
#include <string>

// Score of PlyStack[ply]'s position from its side to move, in centipawns. alpha and
// beta matter only for the early exit of a null window when material alone is far
// outside it. Writes nothing but pawn-table slots.
std::int32_t Evaluate(std::uint8_t ply, std::int32_t alpha, std::int32_t beta);

// eval: "Evaluation: <score>" of the current position with the full window.
void EvalCommand(std::string& rest);
