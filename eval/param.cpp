// eval/param.cpp: the computed square tables.
#include "eval/param.h"

#include <cmath>

std::uint8_t FileOf[128];
std::uint8_t RankOf[128];
std::uint8_t Distance[128][128];

void InitSquareTables() {
    for (int a = 0; a < 128; ++a) {
        if (!OnBoard(a)) continue;
        FileOf[a] = std::uint8_t(a & 7);
        RankOf[a] = std::uint8_t(a >> 4);
        for (int b = 0; b < 128; ++b) {
            if (!OnBoard(b)) continue;
            const int df = (a & 7) - (b & 7);
            const int dr = (a >> 4) - (b >> 4);
            // For these small integer arguments the truncated root is the integer root.
            Distance[a][b] = std::uint8_t(std::sqrt(double(df * df + dr * dr)));
        }
    }
}
