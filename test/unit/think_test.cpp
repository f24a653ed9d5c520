// search/think: the principal variation into the table.
#include "search/think.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/words.h"
#include "eval/eval.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/attack.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/keys.h"
#include "position/movemake.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/nodes.h"
#include "search/report.h"
#include "search/sortmoves.h"
#include "search/timeman.h"
#include "search_fixture.h"

namespace {
class Think : public SearchFixture {};
}  // namespace

// ---------------------------------------------------------------------------
// Principal variation into the table

TEST_F(Think, StorePvWritesExactEntriesAlongTheLineAndRestoresTheBoard) {
    LoadAt(StartFen, 0);
    Piece before[256];
    std::memcpy(before, Board, sizeof Board);
    const Move e4 = EncodeMove(E2, E4), e5 = EncodeMove(E7, E5), nf3 = EncodeMove(G1, F3);
    // A leftover threat flag in the root's slot does not survive the write.
    PlyStack[0].hashBound = LowerBound;
    PlyStack[0].mateThreat = true;
    StoreEntry(9, 0, 11, nf3);
    PvLine line{};
    line.words[0] = 3;
    line.words[3] = std::int32_t(e4);
    line.words[2] = std::int32_t(e5);
    line.words[1] = std::int32_t(nf3);
    StorePv(37, 5, line);
    EXPECT_EQ(std::memcmp(before, Board, sizeof Board), 0);

    const Move expectedMove[3] = {e4, e5, nf3};
    const std::int32_t expectedScore[3] = {37, -37, 37};
    for (int p = 0; p < 3; ++p) {
        ProbeEntry(std::uint8_t(p));
        EXPECT_EQ(PlyStack[p].hashBound, ExactBound) << p;
        EXPECT_EQ(PlyStack[p].hashMove, expectedMove[p]) << p;
        EXPECT_EQ(PlyStack[p].hashScore, expectedScore[p]) << p;
        EXPECT_EQ(PlyStack[p].hashDepth, 5 - p) << p;
        EXPECT_FALSE(PlyStack[p].mateThreat) << p;
        ASSERT_TRUE(MakeMove(expectedMove[p], std::uint8_t(p)));
    }
}

TEST_F(Think, StorePvLeavesMateScoresOut) {
    LoadAt(StartFen, 0);
    PvLine line{};
    line.words[0] = 1;
    line.words[1] = std::int32_t(EncodeMove(E2, E4));
    StorePv(99901, 5, line);
    StorePv(-99901, 5, line);
    ProbeEntry(0);
    EXPECT_EQ(PlyStack[0].hashBound, NoBound);
    StorePv(99900, 5, line);
    ProbeEntry(0);
    EXPECT_EQ(PlyStack[0].hashBound, ExactBound);
}
