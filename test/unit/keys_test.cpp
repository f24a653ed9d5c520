// position/keys: the Zobrist keys, their draws and the keys of a position.
#include "position/keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "base/random.h"
#include "position_fixture.h"

namespace {

// Checks the key tables by replaying the random generator: each test of draws seeds it, takes
// values, then seeds it alike and expects the same sequence in the code under test. An added,
// dropped or reordered draw in InitKeys therefore fails here. The position tests instead load a
// board and compare its keys with table entries XORed by hand.
class Keys : public FreshPosition {};

TEST_F(Keys, DrawsAreSixteenBitsAndLandInTheirFixedPlaces) {
    SeedRandom(7);
    std::uint32_t d[6];
    for (auto& x : d) x = RandomBelow(65536);
    SeedRandom(7);
    EXPECT_EQ(Random32(), d[0] << 16 | d[1]);
    // The first of the four draws fills the top 16 bits, the second the bottom, and the last two
    // fill upwards between them.
    EXPECT_EQ(Random64(),
              std::uint64_t(d[2]) << 48 | std::uint64_t(d[5]) << 32 | std::uint64_t(d[4]) << 16 | d[3]);
}

TEST_F(Keys, InitKeysDrawsInItsFixedOrder) {
    SeedRandom(99);
    InitKeys();
    SeedRandom(99);
    EXPECT_EQ(PieceKeys[1][0], Random64());
    EXPECT_EQ(PieceKeys[1][1], Random64());
    // Row by row, 128 squares each; the last piece key ends the piece block.
    std::uint64_t draws[12 * 128] = {};
    // Starts at 2 because the two expectations above already took draws 0 and 1. Piece p on square
    // s is draw (p - 1) * 128 + s, so [2][0] is 128.
    for (int i = 2; i < 12 * 128; ++i) draws[i] = Random64();
    EXPECT_EQ(PieceKeys[2][0], draws[128]);
    EXPECT_EQ(PieceKeys[12][127], draws[12 * 128 - 1]);
    EXPECT_EQ(CastleKeys[1], Random64());
    for (int i = 2; i <= 4; ++i) Random64();
    EXPECT_EQ(EpKeys[0], Random64());
    for (int i = 1; i < 256; ++i) Random64();
    EXPECT_EQ(PawnKeys[1][0], Random32());
    // These must be 32-bit draws: each uses two 16-bit values, not four, and SideKey comes
    // straight after.
    for (int i = 1; i < 256; ++i) Random32();
    EXPECT_EQ(SideKey, Random64());
    // Zero, so XORing it in leaves a key unchanged.
    EXPECT_EQ(EpKeys[NoSquare], 0u);
}

TEST_F(Keys, KeyIsTheXorOfItsParts) {
    Load("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(PlyStack[0].key, PieceKeys[1][E1] ^ PieceKeys[7][E8]);
    Load("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(PlyStack[0].key, PieceKeys[1][E1] ^ PieceKeys[7][E8] ^ SideKey);
    EXPECT_EQ(PlyStack[0].pawnKey, 0u);
    Load("r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1");
    EXPECT_EQ(PlyStack[0].key, PieceKeys[1][E1] ^ PieceKeys[3][H1] ^ PieceKeys[7][E8] ^ PieceKeys[9][A8] ^
                                   CastleKeys[1] ^ CastleKeys[4]);
}

TEST_F(Keys, AnEmptyBoardHasKeyZeroAndTheEpSquareAlwaysCounts) {
    std::memset(ThisPosition().board, 0, sizeof ThisPosition().board);
    PlyStack[5] = PlyState{};
    PlyStack[5].epSquare = NoSquare;
    EXPECT_EQ(ComputeKey(5), 0u);
    EXPECT_EQ(ComputePawnKey(), 0u);
    PlyStack[5].epSquare = E3;  // whether or not a capture is possible
    EXPECT_EQ(ComputeKey(5), EpKeys[E3]);
}

TEST_F(Keys, PawnKeySeesPawnsOnly) {
    Load("4k3/3p4/8/8/8/8/4P3/4K3 w - - 0 1");
    const std::uint32_t pawns = PlyStack[0].pawnKey;
    EXPECT_EQ(pawns, PawnKeys[1][E2] ^ PawnKeys[2][D7]);
    // Only pieces and the side to move differ from the first position.
    Load("4k3/3p4/8/8/8/2N5/4P3/1Q2K3 b - - 0 1");
    EXPECT_EQ(PlyStack[0].pawnKey, pawns);
}

TEST_F(Keys, DifferentSeedsGiveDifferentKeys) {
    const std::uint64_t first = SideKey;
    SeedRandom(1);
    InitKeys();
    EXPECT_NE(SideKey, first);
}

}  // namespace
