// A fresh engine state for position and hash tests: fixed keys, start position.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "base/random.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"

class FreshPosition : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(20240611);
        InitKeys();
        std::memset(ThisPosition().plies, 0, sizeof ThisPosition().plies);
        ASSERT_TRUE(LoadFen(StartFen));
    }
    // Loads a FEN the test relies on, as standard chess or with UCI_Chess960's castling;
    // a refusal ends the test as a failure.
    static void Load(const char* fen, bool chess960 = false) {
        if (!LoadFen(fen, chess960)) throw std::runtime_error(std::string("refused FEN: ") + fen);
    }
};

// The generated moves of ply as texts, in list order.
inline std::string MoveListText(std::uint8_t ply) {
    std::string out;
    for (int slot = FirstSlot(ply); slot < FirstSlot(ply) + PlyStack[ply].moveCount; ++slot) {
        char text[6];
        MoveText(MoveStack().moves[slot], text);
        if (!out.empty()) out += ' ';
        out += text;
    }
    return out;
}
