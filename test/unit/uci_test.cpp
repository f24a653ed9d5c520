// frontend/uci: the commands the front end carries out across the layers.
#include "frontend/uci.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/commands.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "platform/testhooks.h"
#include "position_fixture.h"

namespace {

// Checks two commands that reach across layers: NewGameCommand, which must undo a played game and
// empty both tables, and StartUp, which must fail with a single diagnostic when table memory is
// refused. Each test dirties global state first and then looks at what the command left of it.
class Uci : public FreshPosition {
protected:
    static void Run(const std::string& line) { ReadPositionWords(line); }
};

TEST_F(Uci, NewGameRestoresTheStartAndEmptiesTheTables) {
    HashOptionMb = 4;
    ASSERT_TRUE(AllocateTables());
    const std::uint64_t start = PlyStack[0].key;
    // Both sides castle and a pawn is captured, so the king's square, castling rights, history and
    // keys all differ from the start before the reset.
    Run("fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1 moves e1g1 e8c8 d5e6");
    PlyStack[0].hashBound = ExactBound;
    StoreEntry(5, 0, 42, 0x1234);
    WritePawnEntry(PawnTable[PawnSlot(PlyStack[0].pawnKey)], PawnData{PlyStack[0].pawnKey, 0x77, -15});
    // Both keys are saved now because NewGameCommand overwrites the root record, and they are
    // needed to find the filled slots again.
    const std::uint64_t played = PlyStack[0].key;
    const std::uint32_t pawns = PlyStack[0].pawnKey;
    SearchGeneration = 12;
    NewGameCommand();
    EXPECT_EQ(PlyStack[0].key, start);
    EXPECT_EQ(PlyStack[0].castling, 15);
    EXPECT_EQ(Board[E1], WhiteKing);
    EXPECT_EQ(GameHistory.count, 0);
    EXPECT_EQ(SearchGeneration, 0);
    EXPECT_EQ(ReadEntry(TranspositionTable[MainSlot(played)]).key, 0u);
    EXPECT_EQ(ReadPawnEntry(PawnTable[PawnSlot(pawns)]).pawnKey, 0u);
}

TEST(StartUp, TablesThatCannotBeHadStopTheStartWithOneLine) {
    RefuseTableMemory(true);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const bool started = StartUp();
    const std::string diagnostic = ::testing::internal::GetCapturedStderr();
    // Pushes out buffered text while stdout is still captured; without it a banner waiting in the
    // buffer would escape the empty-output check.
    FlushOutput();
    const std::string out = ::testing::internal::GetCapturedStdout();
    RefuseTableMemory(false);
    EXPECT_FALSE(started);
    EXPECT_EQ(diagnostic, "kovrant: the hash tables of 32 MB cannot be allocated; the engine cannot start\n");
    EXPECT_EQ(out, "");  // not even the banner
    // The refusal is lifted by now, so this leaves usable tables for tests that follow.
    HashOptionMb = 4;
    ASSERT_TRUE(AllocateTables());
}

}  // namespace
