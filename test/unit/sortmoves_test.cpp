// search/sortmoves: ordering scores and bands, the sorts, the move picker, killers and
// history.
#include "search/sortmoves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "eval/param.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/keys.h"
#include "position/movemake.h"

namespace {

constexpr std::uint8_t TestPly = 3;

// White pawn on e7 next to a black queen on d8 that a knight on c6 also attacks;
// a rook and king to move quietly.
constexpr const char* TacticsFen = "3q3k/4P3/2N5/8/8/8/8/R3K3 w - - 0 1";

class SortMoves : public ::testing::Test {
protected:
    void SetUp() override {
        InitSquareTables();
        InitKeys();
        ASSERT_TRUE(LoadFen(TacticsFen));
        ClearOrdering();
        PlyStack[TestPly].hashMove = NoMove;
    }

    // Writes the list as if generation had produced it at TestPly.
    static void SetList(const std::vector<Move>& moves) {
        const int first = FirstSlot(TestPly);
        for (std::size_t i = 0; i < moves.size(); ++i) MoveStack().moves[first + int(i)] = moves[i];
        PlyStack[TestPly].moveCount = int(moves.size());
    }

    // The list in search order, with its scores.
    static std::vector<std::pair<Move, std::int32_t>> Ordered() {
        std::vector<std::pair<Move, std::int32_t>> out;
        const int first = FirstSlot(TestPly);
        for (int k = first; k < first + PlyStack[TestPly].moveCount; ++k)
            out.emplace_back(MoveStack().moves[MoveStack().orderIndex[k]], MoveStack().orderScore[k]);
        return out;
    }
};

// Brings the history of m's index from hits / tries = 1 / 1 (cleared) to hits / tries
// as the search would, with hits - 1 cut-offs and tries - hits tries; tries below the
// halving.
void TeachHistory(Move m, int hits, int tries) {
    for (int i = 1; i < hits; ++i) AddHistoryHit(m);
    for (int i = hits; i < tries; ++i) AddHistoryTry(m);
}

// Record ply as a node reached with the loaded position: no hash move, not in check.
void PrepareNode(std::uint8_t ply) {
    CopyPlyState(0, ply);
    PlyStack[ply].hashMove = NoMove;
    PlyStack[ply].inCheck = false;
}

// Every move a picker gives, in order, with its score.
std::vector<std::pair<Move, std::int32_t>> TakeAll(MovePicker& picker) {
    std::vector<std::pair<Move, std::int32_t>> out;
    Move m;
    while ((m = NextMove(picker)) != NoMove) out.emplace_back(m, PickedScore(picker));
    return out;
}

const Move QuietQueenPromotion = EncodeMove(E7, E8, 0, Queen);
const Move QuietKnightPromotion = EncodeMove(E7, E8, 0, Knight);
const Move PawnTakesQueenPromotingRook = EncodeMove(E7, D8, Queen, Rook);
const Move KnightTakesQueen = EncodeMove(C6, D8, Queen);
const Move RookUp = EncodeMove(A1, A2);
const Move RookAcross = EncodeMove(A1, B1);
const Move KingUp = EncodeMove(E1, E2);
const Move KingSide = EncodeMove(E1, F1);

}  // namespace

TEST_F(SortMoves, ScoresFallIntoTheirBands) {
    ThisThread().killers[TestPly][0] = KingUp;
    ThisThread().killers[TestPly][1] = KingSide;
    SetList({RookUp, KingSide, KingUp, KnightTakesQueen, QuietKnightPromotion, PawnTakesQueenPromotingRook,
             QuietQueenPromotion, RookAcross});
    PlyStack[TestPly].hashMove = RookAcross;
    OrderMoves(TestPly);
    const std::vector<std::pair<Move, std::int32_t>> expected = {
        {RookAcross, 49152},                   // hash move above everything
        {QuietQueenPromotion, 32851},          // victim term 70, pawn -1, queen -2
        {QuietKnightPromotion, 32848},         // knight promotion -5
        {KnightTakesQueen, 32832},             // queen victim 50, knight -2
        {PawnTakesQueenPromotingRook, 32830},  // queen victim, pawn -1, rook promotion -3
        {KingUp, 16584},                       // first killer
        {KingSide, 16484},                     // second killer
        {RookUp, 16384},                       // history 1/1
    };
    EXPECT_EQ(Ordered(), expected);
    EXPECT_EQ(MoveStack().orderScore[FirstSlot(TestPly) + 8], -32768);
}

TEST_F(SortMoves, HashMoveScoreOverridesCaptureAndKillerScores) {
    ThisThread().killers[TestPly][0] = RookUp;
    SetList({RookUp, KnightTakesQueen});
    PlyStack[TestPly].hashMove = KnightTakesQueen;
    OrderMoves(TestPly);
    EXPECT_EQ(Ordered()[0], std::make_pair(KnightTakesQueen, 49152));
    PlyStack[TestPly].hashMove = RookUp;
    OrderMoves(TestPly);
    EXPECT_EQ(Ordered()[0], std::make_pair(RookUp, 49152));
}

TEST_F(SortMoves, CaptureScoresRankVictimThenAttackerThenPromotion) {
    // King takes pawn is the lowest capture score, a quiet queen promotion the highest.
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/3p4/4K3 w - - 0 1"));
    SetList({EncodeMove(E1, D2, Pawn)});
    OrderMoves(TestPly);
    EXPECT_EQ(Ordered()[0].second, 32788);
    ASSERT_TRUE(LoadFen("q2qk3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
    SetList({EncodeMove(B7, A8, Queen, Bishop), EncodeMove(B7, A8, Queen, Knight),
             EncodeMove(B7, A8, Queen, Rook), EncodeMove(B7, A8, Queen, Queen)});
    OrderMoves(TestPly);
    const std::vector<std::pair<Move, std::int32_t>> expected = {
        {EncodeMove(B7, A8, Queen, Queen), 32831},
        {EncodeMove(B7, A8, Queen, Rook), 32830},
        {EncodeMove(B7, A8, Queen, Bishop), 32829},
        {EncodeMove(B7, A8, Queen, Knight), 32828},
    };
    EXPECT_EQ(Ordered(), expected);
}

TEST_F(SortMoves, HistoryRatioScoresQuietMoves) {
    TeachHistory(RookUp, 3, 7);  // 3 * 16384 / 7 = 7021.7
    TeachHistory(RookAcross, 5, 5);
    SetList({RookUp, RookAcross, KingUp});
    OrderMoves(TestPly);
    const std::vector<std::pair<Move, std::int32_t>> expected = {{RookAcross, 16384},
                                                                 {KingUp, 16384},
                                                                 {RookUp, 7021}};
    EXPECT_EQ(Ordered(), expected);
}

// A node that takes its captures first scores its quiet moves, generated after them,
// with the history as it stood when the node started, whatever its children taught
// since; nodes nest, and a node that saw no change reads the history as it is.
TEST_F(SortMoves, QuietMovesGeneratedLaterScoreWithTheHistoryOfTheNodesStart) {
    using Scored = std::vector<std::pair<Move, std::int32_t>>;
    // The quiet moves of interest, in pick order, after every capture and promotion.
    const auto quietsOf = [](MovePicker& picker) {
        const Scored all = TakeAll(picker);
        Scored out;
        bool quiet = false;
        for (const auto& [m, score] : all) {
            EXPECT_FALSE(quiet && IsTactical(m)) << "a capture after a quiet move";
            quiet = quiet || IsQuiet(m);
            if (m == RookUp || m == KingUp || m == RookAcross) out.emplace_back(m, score);
        }
        return out;
    };
    PrepareNode(TestPly);
    PrepareNode(TestPly + 1);
    ThisThread().killers[TestPly][0] = ThisThread().killers[TestPly + 1][0] = RookAcross;
    TeachHistory(RookUp, 1, 2);  // 8192
    TeachHistory(KingUp, 3, 4);  // 12288
    MovePicker outer;
    StartPicker(outer, TestPly);
    AddHistoryHit(RookUp);  // 2 / 3: 10922
    MovePicker inner;
    StartPicker(inner, TestPly + 1);
    AddHistoryHit(RookUp);  // 3 / 4: 12288
    AddHistoryTry(KingUp);  // 3 / 5: 9830
    EXPECT_EQ(quietsOf(inner), (Scored{{RookAcross, 16584}, {KingUp, 12288}, {RookUp, 10922}}));
    EXPECT_EQ(quietsOf(outer), (Scored{{RookAcross, 16584}, {KingUp, 12288}, {RookUp, 8192}}));
    MovePicker later;  // started after both changes
    StartPicker(later, TestPly);
    EXPECT_EQ(quietsOf(later), (Scored{{RookAcross, 16584}, {RookUp, 12288}, {KingUp, 9830}}));

    // A node that stops among its captures closes its frame: the next node's frame
    // reads its own start.
    MovePicker stopped;
    StartPicker(stopped, TestPly);
    EXPECT_TRUE(IsTactical(NextMove(stopped)));
    EndPicker(stopped);
    MovePicker next;
    StartPicker(next, TestPly);
    AddHistoryHit(KingUp);  // 4 / 6: 10922
    EXPECT_EQ(quietsOf(next), (Scored{{RookAcross, 16584}, {RookUp, 12288}, {KingUp, 9830}}));
}

TEST_F(SortMoves, HistoryIndexReadsThePieceOnTheFromSquare) {
    // 12 * destination + PieceIndex: the white rook is 3, the black queen 2 + 6.
    EXPECT_EQ(HistoryIndex(RookUp), 12 * A2 + 3);
    EXPECT_EQ(HistoryIndex(EncodeMove(D8, D1)), 12 * D1 + 8);
}

TEST_F(SortMoves, EmptyPlyGetsOnlyTheSentinel) {
    MoveStack().orderScore[FirstSlot(TestPly)] = 12345;
    SetList({});
    OrderMoves(TestPly);
    EXPECT_EQ(MoveStack().orderScore[FirstSlot(TestPly)], -32768);
}

TEST_F(SortMoves, SortIsStableAndAgreesWithAStableSortOfTheScores) {
    // Quiet moves of the rook and king with history ratios drawn from a few values,
    // so that many scores tie; the tied moves must keep generation order.
    const std::vector<Move> quiet = {RookUp,
                                     RookAcross,
                                     EncodeMove(A1, C1),
                                     EncodeMove(A1, D1),
                                     EncodeMove(A1, A3),
                                     EncodeMove(A1, A4),
                                     EncodeMove(A1, A5),
                                     EncodeMove(A1, A6),
                                     EncodeMove(A1, A7),
                                     KingUp,
                                     KingSide,
                                     EncodeMove(E1, D2),
                                     EncodeMove(E1, F2),
                                     EncodeMove(E1, D1)};
    std::mt19937 draw(7);
    for (int round = 0; round < 50; ++round) {
        ClearOrdering();
        std::vector<Move> list = quiet;
        std::shuffle(list.begin(), list.end(), draw);
        list.resize(1 + draw() % list.size());
        if (draw() % 2) list.push_back(KnightTakesQueen);
        for (Move m : list) TeachHistory(m, 1 + int(draw() % 3), 3);
        SetList(list);
        OrderMoves(TestPly);

        std::vector<int> expected(list.size());
        std::iota(expected.begin(), expected.end(), FirstSlot(TestPly));
        std::stable_sort(expected.begin(), expected.end(), [](int a, int b) {
            const auto score = [](Move m) {
                return IsTactical(m) ? 1 << 20 : ThisThread().historyHits[HistoryIndex(m)];
            };
            return score(MoveStack().moves[a]) > score(MoveStack().moves[b]);
        });
        const int first = FirstSlot(TestPly);
        for (std::size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(MoveStack().orderIndex[first + int(i)], expected[i])
                << "round " << round << " position " << i;
            if (i > 0) {
                ASSERT_GE(MoveStack().orderScore[first + int(i) - 1], MoveStack().orderScore[first + int(i)]);
            }
        }
        ASSERT_EQ(MoveStack().orderScore[first + int(list.size())], -32768);

        // Picked lazily, short lists and the ties within them come out the same.
        ScoreMoves(TestPly);
        for (std::size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(PickMove(TestPly, first + int(i)), MoveStack().moves[expected[i]]) << "round " << round;
            ASSERT_EQ(MoveStack().orderIndex[first + int(i)], expected[i]) << "round " << round << " pick " << i;
        }
    }
}

// The order OrderMoves must give: scores by their bands, sorted stably, highest first.
std::vector<int> StableOrderByBandScores(int first, int count, Move hashMove, Move firstKiller,
                                         Move secondKiller) {
    const auto score = [&](Move m) -> std::int64_t {
        if (m == hashMove) return 49152;
        if (IsTactical(m))
            return 32784 + 10 * (7 - CapturedOf(m)) - (7 - TypeOf(Board[FromOf(m)])) - PromotionOf(m);
        if (m == firstKiller) return 16584;
        if (m == secondKiller) return 16484;
        const int i = HistoryIndex(m);
        return std::int64_t(ThisThread().historyHits[i]) * 16384 / ThisThread().historyTries[i];
    };
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return score(MoveStack().moves[a]) > score(MoveStack().moves[b]); });
    return order;
}

struct LongListCase {
    const char* name;
    const char* fen;
    std::int32_t maxHits;  // history hits drawn from 1..maxHits
    std::int32_t tries;    // over this many tries
};

class SortMovesLongLists : public ::testing::TestWithParam<LongListCase> {};

// Full move lists of busy positions, with history ratios spread over the whole range,
// crowded onto a few values or all at 1/1, a hash move and killers among them.
TEST_P(SortMovesLongLists, MatchAStableSortOfTheBandScores) {
    const LongListCase& c = GetParam();
    InitSquareTables();
    InitKeys();
    ASSERT_TRUE(LoadFen(c.fen));
    GenerateMoves(0);
    const int count = PlyStack[0].moveCount;
    ASSERT_GE(count, 20) << c.name;
    std::vector<Move> list(MoveStack().moves + 1, MoveStack().moves + 1 + count);
    std::mt19937 draw(11);
    for (int round = 0; round < 40; ++round) {
        ClearOrdering();
        std::shuffle(list.begin(), list.end(), draw);
        for (Move m : list) TeachHistory(m, 1 + int(draw() % std::uint32_t(c.maxHits)), c.tries);
        const Move hashMove = round % 4 == 0 ? NoMove : list[draw() % list.size()];
        const Move firstKiller = round % 3 == 0 ? NoMove : list[draw() % list.size()];
        const Move secondKiller = list[draw() % list.size()];
        const int first = FirstSlot(TestPly);
        for (int i = 0; i < count; ++i) MoveStack().moves[first + i] = list[std::size_t(i)];
        PlyStack[TestPly].moveCount = count;
        PlyStack[TestPly].hashMove = hashMove;
        ThisThread().killers[TestPly][0] = firstKiller;
        ThisThread().killers[TestPly][1] = secondKiller;
        OrderMoves(TestPly);

        const std::vector<int> expected =
            StableOrderByBandScores(first, count, hashMove, firstKiller, secondKiller);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(MoveStack().orderIndex[first + i], expected[std::size_t(i)])
                << c.name << " round " << round << " position " << i;
            if (i > 0) {
                ASSERT_GE(MoveStack().orderScore[first + i - 1], MoveStack().orderScore[first + i]) << c.name;
            }
        }
        ASSERT_EQ(MoveStack().orderScore[first + count], -32768) << c.name;

        // The lazy picks give the same order and scores, one slot at a time.
        const std::vector<std::int32_t> index(MoveStack().orderIndex + first,
                                              MoveStack().orderIndex + first + count);
        const std::vector<std::int32_t> score(MoveStack().orderScore + first,
                                              MoveStack().orderScore + first + count);
        ScoreMoves(TestPly);
        ASSERT_EQ(MoveStack().orderScore[first + count], -32768) << c.name;
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(PickMove(TestPly, first + i), MoveStack().moves[index[std::size_t(i)]])
                << c.name << " pick " << i;
            ASSERT_EQ(MoveStack().orderIndex[first + i], index[std::size_t(i)]) << c.name << " pick " << i;
            ASSERT_EQ(MoveStack().orderScore[first + i], score[std::size_t(i)]) << c.name << " pick " << i;
        }
    }
}

constexpr const char* MiddlegameFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* PromotionsFen = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";

INSTANTIATE_TEST_SUITE_P(SortMoves, SortMovesLongLists,
                         ::testing::Values(LongListCase{"WholeRange", MiddlegameFen, 4095, 4095},
                                           LongListCase{"FewRatios", MiddlegameFen, 3, 3},
                                           LongListCase{"Promotions", PromotionsFen, 900, 1000},
                                           LongListCase{"AllAtOne", PromotionsFen, 1, 1}),
                         [](const ::testing::TestParamInfo<LongListCase>& param) {
                             return std::string(param.param.name);
                         });

// The picker of an alpha-beta node gives the whole list's order, scores included,
// whether it takes the captures and promotions first (no hash move, or a tactical one)
// or the whole list at once (a quiet hash move).
TEST_F(SortMoves, PickerGivesTheOrderOfTheWholeListSorted) {
    std::mt19937 draw(5);
    for (const char* fen : {MiddlegameFen, PromotionsFen, TacticsFen}) {
        ASSERT_TRUE(LoadFen(fen));
        for (int round = 0; round < 30; ++round) {
            ClearOrdering();
            PrepareNode(TestPly);
            GenerateMoves(TestPly);
            const int first = FirstSlot(TestPly);
            const std::vector<Move> list(MoveStack().moves + first,
                                         MoveStack().moves + first + PlyStack[TestPly].moveCount);
            std::vector<Move> quiet, tactical;
            for (Move m : list) (IsQuiet(m) ? quiet : tactical).push_back(m);
            for (Move m : quiet) TeachHistory(m, 1 + int(draw() % 40), 40);
            AddKiller(quiet[draw() % quiet.size()], TestPly);
            if (round % 2 == 1) AddKiller(quiet[draw() % quiet.size()], TestPly);
            const int kind = round % 3;  // no hash move, a tactical one, a quiet one
            const Move hashMove = kind == 0   ? NoMove
                                  : kind == 1 ? tactical[draw() % tactical.size()]
                                              : quiet[draw() % quiet.size()];
            PlyStack[TestPly].hashMove = hashMove;
            OrderMoves(TestPly);
            const std::vector<std::pair<Move, std::int32_t>> whole = Ordered();

            MovePicker picker;
            StartPicker(picker, TestPly);
            EXPECT_EQ(TakeAll(picker), whole) << fen << " round " << round;
            EXPECT_FALSE(picker.quietsPending);
        }
    }
}

struct RootSortCase {
    const char* name;
    std::vector<std::int32_t> scores;
    std::vector<std::int32_t> order;  // slots 1..n after the sort
};

class RootSort : public ::testing::TestWithParam<RootSortCase> {};

TEST_P(RootSort, ExchangesExactlyAsWritten) {
    const RootSortCase& c = GetParam();
    const int n = int(c.scores.size());
    PlyStack[0].moveCount = n;
    for (int i = 1; i <= n; ++i) {
        ThisThread().rootOrder[i] = i;
        ThisThread().rootScores[i] = c.scores[i - 1];
    }
    SortRootMoves();
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(ThisThread().rootOrder[i], c.order[i - 1]) << c.name << " position " << i;
        if (i > 1) {
            EXPECT_GE(ThisThread().rootScores[i - 1], ThisThread().rootScores[i]) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SortMoves, RootSort,
                         ::testing::Values(RootSortCase{"ABC_5_7_7", {5, 7, 7}, {2, 3, 1}},
                                           // Not stable: the two 1s swap places.
                                           RootSortCase{"Unstable_1_1_2", {1, 1, 2}, {3, 2, 1}},
                                           RootSortCase{"IllegalLast", {-1000, 500, -1000, 0}, {2, 4, 3, 1}},
                                           RootSortCase{"Single", {3}, {1}}));

TEST_F(SortMoves, ClearOrderingEmptiesKillersAndSetsHistoryToOne) {
    for (int ply = 1; ply <= MaxListPly; ++ply)
        ThisThread().killers[ply][0] = ThisThread().killers[ply][1] = RookUp;
    GenerateMoves(0);
    for (int k = FirstSlot(0); k < FirstSlot(0) + PlyStack[0].moveCount; ++k) {
        const Move m = MoveStack().moves[k];
        if (IsTactical(m)) continue;
        TeachHistory(m, 77, 154);
        ASSERT_EQ(ThisThread().historyRatios[HistoryIndex(m)], 8192);
    }
    ClearOrdering();
    for (int ply = 1; ply <= MaxListPly; ++ply) {
        EXPECT_EQ(ThisThread().killers[ply][0], NoMove);
        EXPECT_EQ(ThisThread().killers[ply][1], NoMove);
    }
    for (int i = 1; i <= 1536; ++i) {
        ASSERT_EQ(ThisThread().historyHits[i], 1) << i;
        ASSERT_EQ(ThisThread().historyTries[i], 1) << i;
        ASSERT_EQ(ThisThread().historyRatios[i], 16384) << i;
    }
}

TEST_F(SortMoves, KillersTakeOnlyQuietMovesAndShiftDown) {
    AddKiller(KnightTakesQueen, TestPly);
    AddKiller(QuietQueenPromotion, TestPly);
    EXPECT_EQ(ThisThread().killers[TestPly][0], NoMove);
    EXPECT_EQ(ThisThread().killers[TestPly][1], NoMove);

    AddKiller(RookUp, TestPly);
    AddKiller(RookUp, TestPly);  // already first: nothing moves
    EXPECT_EQ(ThisThread().killers[TestPly][0], RookUp);
    EXPECT_EQ(ThisThread().killers[TestPly][1], NoMove);

    AddKiller(KingUp, TestPly);
    EXPECT_EQ(ThisThread().killers[TestPly][0], KingUp);
    EXPECT_EQ(ThisThread().killers[TestPly][1], RookUp);

    AddKiller(RookUp, TestPly);  // the second killer comes back to first place
    EXPECT_EQ(ThisThread().killers[TestPly][0], RookUp);
    EXPECT_EQ(ThisThread().killers[TestPly][1], KingUp);
    EXPECT_EQ(ThisThread().killers[TestPly + 1][0], NoMove);
}

TEST_F(SortMoves, HistoryCountsQuietMovesOnly) {
    const int i = HistoryIndex(RookUp);
    AddHistoryHit(RookUp);
    AddHistoryTry(RookUp);
    AddHistoryTry(RookUp);
    EXPECT_EQ(ThisThread().historyHits[i], 2);
    EXPECT_EQ(ThisThread().historyTries[i], 4);
    EXPECT_EQ(ThisThread().historyRatios[i], 8192);
    const int captureIndex = HistoryIndex(KnightTakesQueen);
    AddHistoryHit(KnightTakesQueen);
    AddHistoryTry(QuietQueenPromotion);
    EXPECT_EQ(ThisThread().historyHits[captureIndex], 1);
    EXPECT_EQ(ThisThread().historyTries[captureIndex], 1);
    EXPECT_EQ(ThisThread().historyTries[HistoryIndex(QuietQueenPromotion)], 1);
}

TEST_F(SortMoves, HistoryHalvesOneEntryAtSixteenThousand) {
    const int i = HistoryIndex(RookUp);
    const int other = HistoryIndex(KingUp);
    TeachHistory(RookUp, 101, 16383);
    TeachHistory(KingUp, 9000, 9000);
    AddHistoryTry(RookUp);
    EXPECT_EQ(ThisThread().historyTries[i], 8192);
    EXPECT_EQ(ThisThread().historyHits[i], 51);
    EXPECT_EQ(ThisThread().historyRatios[i], 51 * 16384 / 8192);  // the ratio of the halved counters
    EXPECT_EQ(ThisThread().historyTries[other], 9000);

    ClearOrdering();
    TeachHistory(RookUp, 16382, 16383);
    AddHistoryHit(RookUp);  // 16383 / 16384, then halved
    EXPECT_EQ(ThisThread().historyHits[i], 8192);
    EXPECT_EQ(ThisThread().historyTries[i], 8192);
    EXPECT_EQ(ThisThread().historyRatios[i], 16384);

    ClearOrdering();
    TeachHistory(RookUp, 1, 16382);
    AddHistoryTry(RookUp);  // 16383: not yet
    EXPECT_EQ(ThisThread().historyTries[i], 16383);
    EXPECT_EQ(ThisThread().historyHits[i], 1);
    EXPECT_EQ(ThisThread().historyRatios[i], 16384 / 16383);
}
