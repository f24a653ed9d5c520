// position/tests.h: the engine's own move-generation self-test (TEST) and perft.
#pragma once
#include <cstdint>
#include <string_view>

extern std::uint64_t PerftNodes;  // leaves counted by Perft since it was last zeroed

// TEST: loads fen and reports the leaf count, time and speed of depths 1..depth.
// The command loop resets the move ordering first, as a search would find it.
void PerftTest(std::uint8_t depth, std::string_view fen);
// Adds the legal move sequences of length depthLeft (>= 1) from record ply to PerftNodes;
// cross-checks the capture generator at every node it visits.
void Perft(std::uint8_t depthLeft, std::uint8_t ply);
// The Board as eight lines of letters, rank 8 first.
void PrintBoard();
// perft's depths.
constexpr int MaxPerftDepth = 20;
// perft of the current position to depth (1..MaxPerftDepth): per legal root move
// "<move>: <count>", an empty line, "Nodes searched: <n>".
void PerftCommand(int depth);
