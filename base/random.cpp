// base/random.cpp: the one random generator.
#include "base/random.h"

std::mt19937 RandomGenerator;

void SeedRandom(std::uint32_t seed) { RandomGenerator.seed(seed); }

std::uint32_t RandomBelow(std::mt19937& generator, std::uint32_t n) {
    // Rejection keeps every value equally likely and the sequence the same on every build.
    const std::uint32_t limit = std::uint32_t(0xFFFFFFFFu - (0xFFFFFFFFu % n + 1) % n);
    for (;;) {
        const std::uint32_t draw = std::uint32_t(generator());
        if (draw <= limit) return draw % n;
    }
}

std::uint32_t RandomBelow(std::uint32_t n) { return RandomBelow(RandomGenerator, n); }
