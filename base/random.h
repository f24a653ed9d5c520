// base/random.h: the one random generator, the same sequence for a seed on every build.
#pragma once
#include <cstdint>
#include <random>

// The process-wide random generator, seeded once at start-up (bench re-seeds it).
extern std::mt19937 RandomGenerator;

void SeedRandom(std::uint32_t seed);
// Uniform integer in [0, n), n >= 1, from the program's generator or from another.
std::uint32_t RandomBelow(std::uint32_t n);
std::uint32_t RandomBelow(std::mt19937& generator, std::uint32_t n);
