// position/tests.cpp: TEST and perft.
#include "position/tests.h"

std::uint64_t PerftNodes = 0;

void PerftTest(std::uint8_t, std::string_view) {}
void Perft(std::uint8_t, std::uint8_t) {}
void PrintBoard() {}
void PerftCommand(std::string&) {}
