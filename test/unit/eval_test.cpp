// eval/eval: static evaluation, pawn structure with its table, endgame material rules.
#include "eval/eval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "eval/param.h"
#include "hash/hash.h"
#include "position/castling.h"
#include "position/genmoves.h"
#include "position/movemake.h"
#include "position_fixture.h"

namespace {

constexpr std::int32_t Infinite = 100000;

class EvalFixture : public FreshPosition {
protected:
    void SetUp() override {
        InitSquareTables();
        FreshPosition::SetUp();
        HashOptionMb = 4;
        ASSERT_TRUE(AllocateTables());
        ClearTables();
    }
    static std::int32_t Eval(const char* fen) {
        Load(fen);
        return Evaluate(0, -Infinite, Infinite);
    }
    // What the pawn slot of ply's pawn key holds, and a write of every word of it.
    static PawnData SlotOf(std::uint8_t ply) { return ReadPawnEntry(PawnTable[PawnSlot(PlyStack[ply].pawnKey)]); }
    static void PutSlot(std::uint8_t ply, const PawnData& data) {
        WritePawnEntry(PawnTable[PawnSlot(PlyStack[ply].pawnKey)], data);
    }
    // The pawn terms the slot of ply's pawn key holds.
    static PawnTerms StoredPawns(std::uint8_t ply) {
        const PawnData slot = SlotOf(ply);
        return PawnTerms{slot.pawnScore,
                         {std::uint8_t(slot.pawnCounts % 16), std::uint8_t(slot.pawnCounts / 16)}};
    }
    // The pawn terms of the loaded position as Evaluate computes them on a pawn-table
    // miss: the slot is made to miss, and the evaluation stores what it computed there.
    static PawnTerms ComputedPawns() {
        PutSlot(0, PawnData{PlyStack[0].pawnKey + 1, 0, 0});
        Evaluate(0, -Infinite, Infinite);
        EXPECT_EQ(SlotOf(0).pawnKey, PlyStack[0].pawnKey);
        return StoredPawns(0);
    }
};

// The same position with the colours exchanged: ranks mirrored, every piece of the other
// colour, the other side to move.
std::string MirrorFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling = "-", ep = "-", halfMoves = "0", fullMoves = "1";
    in >> placement >> side >> castling >> ep >> halfMoves >> fullMoves;
    std::vector<std::string> ranks;
    std::stringstream split(placement);
    for (std::string rank; std::getline(split, rank, '/');) ranks.push_back(rank);
    std::reverse(ranks.begin(), ranks.end());
    auto swapCase = [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
    };
    std::string mirrored;
    for (const std::string& rank : ranks) {
        if (!mirrored.empty()) mirrored += '/';
        for (const char c : rank) mirrored += swapCase(c);
    }
    if (castling != "-") std::transform(castling.begin(), castling.end(), castling.begin(), swapCase);
    if (ep != "-" && ep.size() == 2) ep[1] = char('1' + ('8' - ep[1]));
    return mirrored + ' ' + (side == "w" ? "b" : "w") + ' ' + castling + ' ' + ep + ' ' + halfMoves + ' ' +
           fullMoves;
}

// Units as letters: "QR" is a queen and a rook, "PP" two pawns.
UnitCounts Units(const char* letters) {
    UnitCounts counts{};
    for (const char* c = letters; *c; ++c) {
        if (*c == 'P') ++counts.pawns;
        if (*c == 'N') ++counts.knights;
        if (*c == 'B') ++counts.bishops;
        if (*c == 'R') ++counts.rooks;
        if (*c == 'Q') ++counts.queens;
    }
    return counts;
}

}  // namespace

TEST(EvalHelpers, MirrorFenExchangesColoursRanksSideCastlingAndEnPassant) {
    EXPECT_EQ(MirrorFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"),
              "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w kqKQ e6 0 1");
    EXPECT_EQ(MirrorFen("6k1/5ppp/8/3P4/8/8/5PPP/6K1 w - - 0 1"), "6k1/5ppp/8/8/3p4/8/5PPP/6K1 b - - 0 1");
}

// ---------------------------------------------------------------------------
// Whole positions, full window

struct WorkedValue {
    const char* name;
    const char* fen;
    std::int32_t score;  // side to move's point of view
    bool mirrored;       // the colour-exchanged position scores the same
};

class WorkedValues : public EvalFixture, public ::testing::WithParamInterface<WorkedValue> {};

TEST_P(WorkedValues, EvaluateToTheirScores) {
    const WorkedValue& c = GetParam();
    EXPECT_EQ(Eval(c.fen), c.score) << c.fen;
    if (c.mirrored) {
        const std::string mirror = MirrorFen(c.fen);
        EXPECT_EQ(Eval(mirror.c_str()), c.score) << mirror;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Eval, WorkedValues,
    ::testing::Values(
        WorkedValue{"StartWhiteToMove", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, true},
        WorkedValue{"StartBlackToMove", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 0, true},
        // the pawn's table gain 28, the open e-file before white's king -20, the bishop's diagonal +10
        WorkedValue{"AfterE4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", -18, true},
        WorkedValue{"Italian", "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1", 8, true},
        WorkedValue{"ExtraPassedPawn", "6k1/5ppp/8/3P4/8/8/5PPP/6K1 w - - 0 1", 180, true},
        // the pawn side pays 30 a unit of king distance: 210
        WorkedValue{"KingAndPawnAgainstKing", "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", -13, true},
        // king g1 30, shelter g2 and h3 intact 0; black king 9; queen d8 28 - 8; rook a8 2 + 16; pawns 75
        WorkedValue{"ShelterIntactG2H3", "r2qk3/8/8/8/8/7P/6P1/6K1 w - - 0 1", -1502, true},
        // shelter scanned: g3 costs 10, f2 and h2 nothing; pawns 108
        WorkedValue{"ShelterScannedF2G3H2", "r2qk3/8/8/8/8/6P1/5P1P/6K1 w - - 0 1", -1379, true},
        // king f1 -30, no e-file pawn 45, rook h1 shut in 50
        WorkedValue{"RookTrappedByKingOnF1", "r2qk3/8/8/8/8/8/5PPP/5K1R w - - 0 1", -932, true},
        // the trap costs beside an intact shelter too
        WorkedValue{"RookTrappedBesideIntactShelter", "r2qk3/8/8/8/8/7P/6P1/6KR w - - 0 1", -948, true},
        // a black king on rank 1 in the middle game finds no shelter pawn on any of three
        // files (3 * 45), although black pawns stand on d2 and e7
        WorkedValue{"BlackKingOnRankOneFindsNoShelter", "K7/4p3/8/8/8/1Q6/P2p4/4k3 b - - 0 1", -1102, true},
        // bishop and knight drive the king to the corner of the bishop's colour
        WorkedValue{"BishopAndKnightDarkBishop", "7k/8/8/8/8/8/8/2B1KN2 w - - 0 1", 2092, true},
        WorkedValue{"BishopAndKnightLightBishop", "7k/8/8/8/8/8/8/3BKN2 w - - 0 1", 1700, true},
        // the second and the third bishop each earn 20
        WorkedValue{"ThreeBishops", "4k3/8/8/8/8/8/8/BBB1K3 w - - 0 1", 2096, true},
        // the untracked queen on a7 counts through material alone
        WorkedValue{"SecondQueenHasNoTerms", "4k3/Q7/8/8/8/8/8/3QK3 b - - 0 1", -3384, false}),
    [](const ::testing::TestParamInfo<WorkedValue>& c) { return std::string(c.param.name); });

TEST_F(EvalFixture, PromotedQueenCountsAsAQueen) {
    // Black's pawn promotes with no queen on the board: the new queen must weigh more
    // than a rook would, and score as the same position loaded from its FEN, where the
    // queen is found on the board (the endgame mode, the unit counts and the queen terms).
    const char* fen = "8/8/8/8/8/2k5/1p6/7K b - - 0 1";
    Load(fen);
    GenerateMoves(0);
    auto after = [&](const char* text, bool quiescence) {
        Load(fen);
        GenerateMoves(0);
        for (int slot = FirstSlot(0); slot < FirstSlot(0) + PlyStack[0].moveCount; ++slot) {
            char name[6];
            MoveText(MoveStack().moves[slot], name);
            if (std::string(name) != text) continue;
            const Move move = MoveStack().moves[slot];
            EXPECT_TRUE(quiescence ? MakeQuiescenceMove(move, 0) : MakeMove(move, 0));
            const std::int32_t score = Evaluate(1, -Infinite, Infinite);  // white to move
            UnmakeMove(move, 0);
            return score;
        }
        ADD_FAILURE() << "no move " << text;
        return 0;
    };
    for (const bool quiescence : {false, true}) {
        const std::int32_t queen = after("b2b1q", quiescence);
        EXPECT_LT(queen, after("b2b1r", quiescence)) << quiescence;
        EXPECT_EQ(queen, Eval("8/8/8/8/8/2k5/8/1q5K w - - 0 1")) << quiescence;
        EXPECT_EQ(after("b2b1r", quiescence), Eval("8/8/8/8/8/2k5/8/1r5K w - - 0 1")) << quiescence;
    }
}

TEST_F(EvalFixture, AnyPlyRecordCanBeEvaluated) {
    const std::int32_t atRoot = Eval("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1");
    PlyStack[7] = PlyStack[0];
    PlyStack[0].side = Black;
    EXPECT_EQ(Evaluate(7, -Infinite, Infinite), atRoot);
}

// ---------------------------------------------------------------------------
// Early exit on null windows

TEST_F(EvalFixture, NullWindowFarFromMaterialExitsWithTheMaterial) {
    const std::int32_t full = Eval("3qk3/8/8/8/8/8/8/R2QK3 w - - 0 1");  // white a rook up
    ASSERT_NE(full, 600);
    EXPECT_EQ(Evaluate(0, 198, 199), 600);
    EXPECT_EQ(Evaluate(0, 199, 200), full);  // 600 - 400 is not above 200
    EXPECT_EQ(Evaluate(0, 1001, 1002), 600);
    EXPECT_EQ(Evaluate(0, 1000, 1001), full);  // 600 + 400 is not below 1000
    EXPECT_EQ(Evaluate(0, 198, 200), full);    // not a null window
    EXPECT_EQ(Evaluate(0, -Infinite, Infinite), full);
}

TEST_F(EvalFixture, NullWindowExitSeesTheSideToMove) {
    const std::int32_t full = Eval("3qk3/8/8/8/8/8/8/R2QK3 b - - 0 1");
    ASSERT_NE(full, -600);
    EXPECT_EQ(Evaluate(0, 0, 1), -600);
    EXPECT_EQ(Evaluate(0, -201, -200), full);    // -600 + 400 is not below -201
    EXPECT_EQ(Evaluate(0, -1002, -1001), -600);  // -600 - 400 is above -1001
    EXPECT_EQ(Evaluate(0, -1001, -1000), full);  // but not above -1000
}

TEST_F(EvalFixture, NullWindowExitNeedsBothSidesAboveNineHundred) {
    const std::int32_t full = Eval("r3k3/ppp5/8/8/8/8/8/3QK2R w - - 0 1");  // black has exactly 900
    ASSERT_NE(full, 900);
    EXPECT_EQ(Evaluate(0, 0, 1), full);
}

TEST_F(EvalFixture, NullWindowAtTheScoreBoundsDoesNotOverflow) {
    Load("3qk3/8/8/8/8/8/8/R2QK3 w - - 0 1");
    EXPECT_EQ(Evaluate(0, Infinite - 1, Infinite), 600);
    EXPECT_EQ(Evaluate(0, INT32_MAX - 1, INT32_MAX), 600);
    EXPECT_EQ(Evaluate(0, INT32_MIN, INT32_MIN + 1), 600);
}

// ---------------------------------------------------------------------------
// Pawn structure

struct PawnCase {
    const char* fen;
    std::int32_t score;  // white's point of view
    int whitePawns;
    int blackPawns;
};

class PawnStructures : public EvalFixture, public ::testing::WithParamInterface<PawnCase> {};

TEST_P(PawnStructures, ScoreAndCounts) {
    const PawnCase& c = GetParam();
    Load(c.fen);
    const PawnTerms terms = ComputedPawns();
    EXPECT_EQ(terms.score, c.score) << c.fen;
    EXPECT_EQ(terms.count[White], c.whitePawns) << c.fen;
    EXPECT_EQ(terms.count[Black], c.blackPawns) << c.fen;

    // Black's pawns are white's mirrored: the score changes sign, the counts swap.
    const std::string mirror = MirrorFen(c.fen);
    Load(mirror.c_str());
    const PawnTerms mirrored = ComputedPawns();
    EXPECT_EQ(mirrored.score, -c.score) << mirror;
    EXPECT_EQ(mirrored.count[White], c.blackPawns) << mirror;
    EXPECT_EQ(mirrored.count[Black], c.whitePawns) << mirror;
}

INSTANTIATE_TEST_SUITE_P(
    Eval, PawnStructures,
    ::testing::Values(PawnCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0, 0},  // both pay 116 for empty files
                      PawnCase{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 8, 8},
                      PawnCase{"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", 23, 1, 0},
                      PawnCase{"4k3/8/8/8/8/P7/P7/4K3 w - - 0 1", 18, 2, 0},  // doubled, a3 passed
                      PawnCase{"4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", 97, 1, 0},
                      PawnCase{"4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", 15, 1, 1},  // neither passed
                      PawnCase{"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 22, 1, 1},   // both passed
                      PawnCase{"6k1/5ppp/8/3P4/8/8/5PPP/6K1 w - - 0 1", 80, 4, 3},
                      // pawns that have passed each other on a file are both passed
                      PawnCase{"4k3/8/8/4P3/8/4p3/8/4K3 w - - 0 1", -25, 1, 1},
                      // three pawns on a file pay the doubled penalty three times
                      PawnCase{"4k3/8/8/3P4/3P4/3P4/8/4K3 w - - 0 1", 92, 3, 0}));

TEST_F(EvalFixture, PawnTableHitReturnsWhatARecomputationGives) {
    const char* fens[] = {
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1",
        "8/pp3pk1/2p3p1/3p3p/3P3P/2P3P1/PP3PK1/8 w - - 0 30",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    };
    for (const char* fen : fens) {
        Load(fen);
        const std::int32_t computed = Evaluate(0, -Infinite, Infinite);  // a miss: computes and stores
        ASSERT_EQ(SlotOf(0).pawnKey, PlyStack[0].pawnKey) << fen;
        const PawnData stored = SlotOf(0);
        EXPECT_EQ(Evaluate(0, -Infinite, Infinite), computed) << fen;  // a hit

        const PawnTerms recomputed = ComputedPawns();  // a miss again, over the slot's own terms
        EXPECT_EQ(recomputed.score, stored.pawnScore) << fen;
        EXPECT_EQ(recomputed.count[Black] * 16 + recomputed.count[White], stored.pawnCounts) << fen;
        EXPECT_EQ(Evaluate(0, -Infinite, Infinite), computed) << fen;
    }
}

TEST_F(EvalFixture, PawnTableHitIsTrustedWithoutLookingAtTheBoard) {
    Load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    PutSlot(0, PawnData{PlyStack[0].pawnKey, 8 * 16 + 8, 777});
    EXPECT_EQ(Evaluate(0, -Infinite, Infinite), 777);
    const PawnTerms terms = StoredPawns(0);  // a hit writes nothing
    EXPECT_EQ(terms.score, 777);
    EXPECT_EQ(terms.count[White], 8);
    EXPECT_EQ(terms.count[Black], 8);
}

TEST_F(EvalFixture, PawnCountsFromATableHitDriveTheEndgameRules) {
    // A bare white knight against a bare king scores 0 only while white has no pawn.
    Load("4k3/8/8/8/8/8/8/4KN2 w - - 0 1");
    ASSERT_EQ(Evaluate(0, -Infinite, Infinite), 0);
    PutSlot(0, PawnData{PlyStack[0].pawnKey, 1, 0});  // claims one white pawn
    EXPECT_NE(Evaluate(0, -Infinite, Infinite), 0);
}

TEST_F(EvalFixture, PawnTableMissOverwritesTheSlot) {
    Load("6k1/5ppp/8/3P4/8/8/5PPP/6K1 w - - 0 1");
    // Another key in the slot, far from this one or next to it: both miss.
    PutSlot(0, PawnData{PlyStack[0].pawnKey ^ 0x5A5A5A5A, 0x33, -4242});
    EXPECT_EQ(Evaluate(0, -Infinite, Infinite), 180);
    EXPECT_EQ(SlotOf(0).pawnKey, PlyStack[0].pawnKey);
    EXPECT_EQ(SlotOf(0).pawnCounts, 3 * 16 + 4);
    EXPECT_EQ(SlotOf(0).pawnScore, 80);

    PutSlot(0, PawnData{PlyStack[0].pawnKey ^ 1, 0x33, -4242});
    const std::int32_t score = Evaluate(0, -Infinite, Infinite);
    EXPECT_EQ(score, 180);
    EXPECT_EQ(SlotOf(0).pawnKey, PlyStack[0].pawnKey);
    EXPECT_EQ(SlotOf(0).pawnCounts, 3 * 16 + 4);
    EXPECT_EQ(SlotOf(0).pawnScore, 80);
}

TEST_F(EvalFixture, SamePawnsUnderOtherPiecesHitTheSameEntry) {
    Load("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1");
    const PawnTerms first = ComputedPawns();
    const std::uint32_t key = PlyStack[0].pawnKey;
    Load("4k3/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/4K3 b - - 0 1");
    ASSERT_EQ(PlyStack[0].pawnKey, key);
    const std::int32_t withFirst = Evaluate(0, -Infinite, Infinite);
    PawnData changed = SlotOf(0);
    changed.pawnScore = first.score + 1;  // a hit must use the stored score
    PutSlot(0, changed);
    EXPECT_EQ(Evaluate(0, -Infinite, Infinite), withFirst - 1);  // black to move
    EXPECT_EQ(SlotOf(0).pawnScore, first.score + 1);
}

// ---------------------------------------------------------------------------
// Endgame material rules

struct RuleCase {
    const char* name;
    const char* white;
    const char* black;
    Square whiteKing;
    Square blackKing;
    Square whiteBishop;
    Square blackBishop;
    std::int32_t before;
    std::int32_t after;
};

class EndgameRules : public ::testing::TestWithParam<RuleCase> {
protected:
    void SetUp() override { InitSquareTables(); }
};

TEST_P(EndgameRules, AdjustTheScore) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(ApplyEndgameRules(c.before, Units(c.white), Units(c.black), c.whiteKing, c.blackKing, c.whiteBishop,
                                c.blackBishop),
              c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Eval, EndgameRules,
    ::testing::Values(
        RuleCase{"QueenBlackKingA8", "Q", "", E1, A8, NoSquare, NoSquare, 0, 1100},
        RuleCase{"QueenBlackKingE5", "Q", "", E1, E5, NoSquare, NoSquare, 0, 1020},
        RuleCase{"RookBlackKingH1", "R", "", E3, H1, NoSquare, NoSquare, 5, 1105},
        RuleCase{"QueenWhiteKingA1", "", "Q", A1, E8, NoSquare, NoSquare, 0, -1100},
        RuleCase{"QueenWhiteKingH1", "", "Q", H1, E8, NoSquare, NoSquare, 0, -1020},
        RuleCase{"BishopKnightDarkBlackKingH8", "BN", "", E1, H8, C1, NoSquare, 0, 1500},
        RuleCase{"BishopKnightDarkBlackKingA8", "BN", "", E1, A8, C1, NoSquare, 0, 1100},
        RuleCase{"BishopKnightLightBlackKingA8", "BN", "", E1, A8, D1, NoSquare, 0, 1500},
        RuleCase{"BishopKnightDarkWhiteKingA1", "", "BN", A1, E8, NoSquare, F8, 0, -1500},
        RuleCase{"BishopKnightDarkWhiteKingH1", "", "BN", H1, E8, NoSquare, F8, 0, -1100},
        RuleCase{"BishopKnightLightWhiteKingH1", "", "BN", H1, E8, NoSquare, C8, 0, -1500},
        RuleCase{"TwoBishopsBlackKingA8", "BB", "", E1, A8, F1, NoSquare, 0, 1100},
        RuleCase{"TwoBishopsBlackKingH8", "BB", "", E1, H8, F1, NoSquare, 0, 1020},
        RuleCase{"LoneKnight", "N", "", E1, E8, NoSquare, NoSquare, 350, 0},
        RuleCase{"LoneBishop", "B", "", E1, E8, F1, NoSquare, 350, 0},
        RuleCase{"TwoKnightsEarnNothing", "NN", "", E1, E8, NoSquare, NoSquare, 350, 0},
        RuleCase{"BlackTwoKnights", "", "NN", E1, E8, NoSquare, NoSquare, -350, 0},
        RuleCase{"KnightAndPawnStays", "NP", "", E1, E8, NoSquare, NoSquare, 350, 350},
        RuleCase{"BishopAgainstKnight", "B", "N", E1, E8, F1, NoSquare, 120, 0},
        RuleCase{"RookAgainstBishop", "R", "B", E1, E8, NoSquare, F8, 230, 23},
        RuleCase{"RookAgainstBishopTruncatesTowardZero", "R", "B", E1, E8, NoSquare, F8, -37, -3},
        RuleCase{"KnightAgainstRook", "N", "R", E1, E8, NoSquare, NoSquare, -480, -48},
        RuleCase{"KnightAgainstPawn", "N", "P", E1, E8, NoSquare, NoSquare, 95, 9},
        RuleCase{"PawnAgainstBishop", "P", "B", E1, E8, NoSquare, F8, -95, -9},
        RuleCase{"PawnAgainstPawn", "P", "P", E1, E8, NoSquare, NoSquare, 95, 95},
        RuleCase{"TwoKnightsAgainstKnight", "NN", "N", E1, E8, NoSquare, NoSquare, 250, 2},
        RuleCase{"BishopAgainstTwoKnights", "B", "NN", E1, E8, F1, NoSquare, -250, -2},
        RuleCase{"TwoMinorsAgainstMinor", "BN", "B", E1, E8, F1, F8, 250, 25},
        RuleCase{"TwoPawnsAgainstBishop", "PP", "B", E1, E8, NoSquare, F8, 300, 30},
        RuleCase{"KnightAgainstTwoPawns", "N", "PP", E1, E8, NoSquare, NoSquare, -300, -30},
        RuleCase{"RookAndPawnAgainstRook", "RP", "R", E1, E8, NoSquare, NoSquare, 300, 300},
        RuleCase{"KnightAgainstThreePawns", "N", "PPP", E1, E8, NoSquare, NoSquare, -250, -25},
        RuleCase{"ThreePawnsAgainstBishop", "PPP", "B", E1, E8, NoSquare, F8, 250, 25},
        RuleCase{"TwoKnightsAgainstBishopAndPawn", "NN", "BP", E1, E8, NoSquare, F8, 250, 25},
        RuleCase{"KnightAndPawnAgainstTwoKnights", "NP", "NN", E1, E8, NoSquare, NoSquare, -250, -25},
        RuleCase{"KnightAndTwoPawnsAgainstTwoKnights", "NPP", "NN", E1, E8, NoSquare, NoSquare, 250, 25},
        RuleCase{"TwoKnightsAgainstBishopAndTwoPawns", "NN", "BPP", E1, E8, NoSquare, F8, -250, -25},
        RuleCase{"KnightAndThreePawnsAgainstTwoKnights", "NPPP", "NN", E1, E8, NoSquare, NoSquare, 250, 25},
        RuleCase{"TwoKnightsAgainstKnightAndThreePawns", "NN", "NPPP", E1, E8, NoSquare, NoSquare, -250, -25},
        RuleCase{"BishopAndThreePawnsAgainstTwoKnights", "BPPP", "NN", E1, E8, F1, NoSquare, 250, 250},
        RuleCase{"QueenAgainstQueen", "Q", "Q", E1, E8, NoSquare, NoSquare, 57, 57}),
    [](const ::testing::TestParamInfo<RuleCase>& c) { return std::string(c.param.name); });

// The lone king's corners: a queen, a rook or two bishops drive it to its own side's
// corners (a white king to a1 and h8, a black one to a8 and h1), so each colour's rule is
// the other's through the rank mirror; bishop and knight drive it to the corners of the
// bishop's colour on the board, the same corners whichever side is bare.
TEST(EndgameRuleSides, MajorsMirrorTheLoneKingsCornersWhileBishopAndKnightKeepTheBishopsColour) {
    InitSquareTables();
    const UnitCounts bare{};
    for (const char* strong : {"Q", "R", "BB", "BN"}) {
        const UnitCounts units = Units(strong);
        for (int q = 0; q < 128; ++q) {
            if (!OnBoard(q)) continue;
            const Square k = Square(q);
            const Square mirrored = Square(k ^ 0x70);
            // A bishop on the mirrored square stands on the other colour.
            const std::int32_t againstBlack = ApplyEndgameRules(0, units, bare, E1, k, C1, NoSquare);
            const std::int32_t againstWhite = ApplyEndgameRules(0, bare, units, mirrored, E8, NoSquare, C8);
            EXPECT_EQ(againstBlack, -againstWhite) << strong << " " << SquareNames[k];
        }
    }
    // The asymmetry on one square: a1 is a corner to drive a white king to, not a black one.
    EXPECT_EQ(ApplyEndgameRules(0, bare, Units("R"), A1, E8, NoSquare, NoSquare), -1100);
    EXPECT_EQ(ApplyEndgameRules(0, Units("R"), bare, E1, A1, NoSquare, NoSquare), 1020);
    // With a dark-squared bishop both colours' kings are driven to a1.
    EXPECT_EQ(ApplyEndgameRules(0, bare, Units("BN"), A1, E8, NoSquare, F8), -1500);
    EXPECT_EQ(ApplyEndgameRules(0, Units("BN"), bare, E1, A1, C1, NoSquare), 1500);
}

// ---------------------------------------------------------------------------
// Colour symmetry

namespace {

struct BenchPosition {
    const char* fen;
    int depth;
};
const BenchPosition BenchPositions[] = {
#include "bench/positions.inc"
};

// Positions where colour symmetry holds: at most one queen a side (the tracked queen
// is the last one read), and several bishops only while neither king is bare (the
// bishop-and-knight rule reads the last bishop found).
bool SymmetryHolds(const std::string& fen) {
    const std::string placement = fen.substr(0, fen.find(' '));
    const auto count = [&](char c) { return std::count(placement.begin(), placement.end(), c); };
    if (count('Q') > 1 || count('q') > 1) return false;
    const bool whiteBare = placement.find_first_of("QRBNP") == std::string::npos;
    const bool blackBare = placement.find_first_of("qrbnp") == std::string::npos;
    return !((whiteBare || blackBare) && (count('B') > 1 || count('b') > 1));
}

}  // namespace

TEST_F(EvalFixture, ColourExchangedPositionsScoreTheSame) {
    const std::vector<std::string> chosen = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4",
        "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQ1RK1 w - - 0 6",
        "1k1r3r/pp6/2n5/8/8/8/PP1Q4/1K1R3R w - - 0 1",     // rooks on open files, kings queenside
        "rq4k1/1R4pp/8/8/8/8/5PPP/Q5K1 w - - 0 1",         // rook on the seventh, queens on a file
        "6k1/pp4p1/2p2rPp/8/8/P4R2/1P3PP1/6K1 b - - 0 1",  // rook on the sixth
        "k7/pp6/8/8/8/8/8/K6Q w - - 0 1",                  // queenside shelter, white without
        "q5k1/5p1p/6pB/8/8/8/PPP5/1K5Q w - - 0 1",
        "4k3/8/8/3b4/8/8/8/2K1R3 b - - 0 1",
        "8/8/8/8/8/2k5/8/K6N w - - 0 1",
        "8/8/8/8/3k4/8/8/KQ6 b - - 0 1",
        "8/5k2/8/8/8/2B5/1N6/K7 w - - 0 1",
        "8/8/1p6/8/8/8/8/K1k1N3 w - - 0 1",
        "4k3/pppppppp/8/8/8/8/8/RNBQKBNR w KQ - 0 1",
        "rnb1kbnr/pppppppp/8/8/8/8/3Q4/4K3 b kq - 0 1",
        "2kr4/ppp5/8/8/8/8/5PPP/4K2R w K - 0 1",
    };
    std::vector<std::string> fens;
    for (const std::string& fen : chosen) {
        ASSERT_TRUE(SymmetryHolds(fen)) << fen;
        fens.push_back(fen);
    }
    for (const BenchPosition& p : BenchPositions)
        if (SymmetryHolds(p.fen)) fens.push_back(p.fen);

    for (const std::string& fen : fens) {
        const std::string mirror = MirrorFen(fen);
        const std::int32_t original = Eval(fen.c_str());
        EXPECT_EQ(Eval(mirror.c_str()), original) << fen << " against " << mirror;
    }
}

// ---------------------------------------------------------------------------
// Whole perft walks

namespace {

// The placement and side of the Board and PlyStack[ply] as a FEN; castling and en
// passant do not enter the evaluation.
std::string BoardFen(std::uint8_t ply) {
    std::string out;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const Piece cell = Board[Square(rank * 16 + file)];
            if (cell == Empty) {
                ++empty;
                continue;
            }
            if (empty > 0) out += char('0' + empty);
            empty = 0;
            out += PieceLetters[cell & BlackBit ? 1 : 0][cell & TypeMask];
        }
        if (empty > 0) out += char('0' + empty);
        if (rank > 0) out += '/';
    }
    return out + (PlyStack[ply].side == White ? " w - - 0 1" : " b - - 0 1");
}

// Calls visit(ply) at every position of the legal move tree below ply, depth plies deep,
// the root included, in generation order.
template <typename Visit>
void WalkTree(int depth, std::uint8_t ply, Visit& visit) {
    visit(ply);
    if (depth == 0) return;
    GenerateMoves(ply);
    const int first = FirstSlot(ply);
    const int last = first + PlyStack[ply].moveCount;
    for (int slot = first; slot < last; ++slot) {
        const Move move = MoveStack().moves[slot];
        if (!MakeMove(move, ply)) continue;
        WalkTree(depth - 1, std::uint8_t(ply + 1), visit);
        UnmakeMove(move, ply);
    }
}

struct WalkDigest {
    const char* fen;
    int depth;
    std::uint64_t positions;
    std::uint64_t digest;  // of the full-window and the (-1, 0) scores, in walk order
};

// The scores of these walks were checked one by one against a separate, plain
// reimplementation of the evaluation; the digests pin them, so that a faster
// evaluation is a provably equal one.
const WalkDigest Walks[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 9323, 0xae1a61a8759e9f98u},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 2088, 0xb52dcfa5652ab765u},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 46256, 0x270a2d4c113383d0u},
    {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3, 10004, 0xb798d32ceba7fd9eu},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9738, 0x62146c88d179a178u},
    {"r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQ1RK1 w - - 0 6", 3, 39549, 0x99765dd51403e274u},
    {"1k1r3r/pp6/2n5/8/8/8/PP1Q4/1K1R3R w - - 0 1", 2, 1195, 0x1bec2a4086447878u},
    {"rq4k1/1R4pp/8/8/8/8/5PPP/Q5K1 w - - 0 1", 3, 31502, 0x948ee8bc2ccbbe83u},
    {"8/8/8/4k3/8/8/2BNK3/8 w - - 0 1", 3, 2630, 0x8980c4792162da64u},
    {"8/8/3k4/8/8/2r5/8/3KB3 w - - 0 1", 3, 1347, 0xb74b8e79f049961cu},
    {"8/8/3k4/8/8/8/8/2QK4 b - - 0 1", 3, 651, 0x16a99d2508500588u},
    {"8/8/3kn3/8/8/8/1NN5/3K4 w - - 0 1", 3, 2713, 0x3398c3d48d289fa8u},
    {"8/3p4/3k4/8/8/8/1NN5/3K4 w - - 0 1", 3, 1283, 0x1018b5acae47af8cu},
    {"4k3/1ppp4/8/8/8/8/1N6/4K3 b - - 0 1", 3, 1029, 0x00fd5390afece22cu},
    {"6k1/5ppp/8/8/8/8/1PPP4/1K1N1N2 w - - 0 1", 3, 2024, 0xbc7ba7b2df3edf50u},
};

}  // namespace

TEST_F(EvalFixture, EveryPositionOfTheWalksKeepsItsRecordedScore) {
    for (const WalkDigest& walk : Walks) {
        Load(walk.fen);
        std::uint64_t positions = 0;
        std::uint64_t digest = 0;
        auto visit = [&](std::uint8_t ply) {
            ++positions;
            digest = digest * 1000003 + std::uint32_t(Evaluate(ply, -Infinite, Infinite));
            digest = digest * 1000003 + std::uint32_t(Evaluate(ply, -1, 0));
        };
        WalkTree(walk.depth, 0, visit);
        EXPECT_EQ(positions, walk.positions) << walk.fen;
        EXPECT_EQ(digest, walk.digest) << walk.fen << " " << std::hex << digest;
    }
}

// A position reached by makes (promotions to a queen included) scores exactly as the
// same position loaded from its FEN, which finds the queens on the board: the make keeps
// the queen the evaluation knows. Lines on which a side once had two queens are left
// out, since only one of them is ever tracked and the one left may be the other.
TEST_F(EvalFixture, WalkPositionsScoreAsTheirLoadedFens) {
    for (const WalkDigest& walk : Walks) {
        std::vector<std::pair<std::string, std::int32_t>> reached;
        bool hadTwoQueens[8] = {};  // along the line down to each ply of the walk
        Load(walk.fen);
        auto keep = [&](std::uint8_t ply) {
            int queens[2] = {0, 0};
            for (int s = 0; s < 128; ++s)
                if (OnBoard(s) && TypeOf(Board[s]) == Queen) ++queens[Board[s] & BlackBit ? 1 : 0];
            hadTwoQueens[ply] = (ply > 0 && hadTwoQueens[ply - 1]) || queens[0] > 1 || queens[1] > 1;
            if (!hadTwoQueens[ply]) reached.emplace_back(BoardFen(ply), Evaluate(ply, -Infinite, Infinite));
        };
        WalkTree(std::min(walk.depth, 3), 0, keep);
        for (const auto& [fen, score] : reached) ASSERT_EQ(Eval(fen.c_str()), score) << walk.fen << ": " << fen;
    }
}

// Every walk position where symmetry holds (see SymmetryHolds) scores as its
// colour-exchanged twin.
TEST_F(EvalFixture, ColourExchangedTwinsOfWalkPositionsScoreTheSame) {
    const char* roots[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQ1RK1 w - - 0 6",
        "rq4k1/1R4pp/8/8/8/8/5PPP/Q5K1 w - - 0 1",
        "8/8/8/4k3/8/8/2BNK3/8 w - - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    };
    std::vector<std::string> fens;
    for (const char* root : roots) {
        Load(root);
        auto collect = [&](std::uint8_t ply) {
            const std::string fen = BoardFen(ply);
            if (SymmetryHolds(fen)) fens.push_back(fen);
        };
        WalkTree(2, 0, collect);
    }
    ASSERT_GT(fens.size(), 3000u);
    for (const std::string& fen : fens) {
        const std::string mirror = MirrorFen(fen);
        ASSERT_EQ(Eval(mirror.c_str()), Eval(fen.c_str())) << fen << " against " << mirror;
    }
}

// ---------------------------------------------------------------------------
// Chess960 (UCI_Chess960): the terms that read the start read the position's own

namespace {

// The full-window score of fen loaded with Chess960's castling, and of the same FEN as
// standard chess reads it (its file letters are no rights there, and rights do not enter
// the standard evaluation).
std::int32_t EvalChess960(const std::string& fen) {
    if (!LoadFen(fen, true)) throw std::runtime_error("refused FEN: " + fen);
    return Evaluate(0, -Infinite, Infinite);
}
std::int32_t EvalStandard(const std::string& fen) {
    if (!LoadFen(fen, false)) throw std::runtime_error("refused FEN: " + fen);
    return Evaluate(0, -Infinite, Infinite);
}

struct Chess960Reading {
    const char* name;
    const char* fen;      // both queens on: the middle game, white to move
    std::int32_t change;  // the Chess960 score less the standard one
};

class Chess960Readings : public EvalFixture, public ::testing::WithParamInterface<Chess960Reading> {};

}  // namespace

TEST_P(Chess960Readings, ScoreWhatTheStartMeans) {
    const Chess960Reading& c = GetParam();
    const std::int32_t chess960 = EvalChess960(c.fen);
    EXPECT_EQ(chess960 - EvalStandard(c.fen), c.change) << c.fen;
    const std::string mirror = MirrorFen(c.fen);
    EXPECT_EQ(EvalChess960(mirror), chess960) << mirror;
}

// Black keeps the standard array without rights, so only white's terms differ; white has
// no minor piece, so that the rows read the king terms alone.
INSTANTIATE_TEST_SUITE_P(
    Eval, Chess960Readings,
    ::testing::Values(
        // king f1 with both rights: e1's -20, not f1's -30, and the g1 rook is not shut in (50)
        Chess960Reading{"KingOnF1MayCastle", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/3R1KRQ w GD - 0 1", 60},
        // the short right gone: the g1 rook is shut in again
        Chess960Reading{"KingOnF1MayCastleLongOnly", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/3R1KRQ w D - 0 1", 10},
        // castled short from f1: g1's 30 with the intact shelter, as the standard castled king
        Chess960Reading{"CastledToG1FromF1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/3R1RKQ w - - 0 1", 0},
        // king g1 beside its h1 rook, both rights: e1's -20 where standard reads g1's 30 and the trap's -50
        Chess960Reading{"KingOnG1MayCastle", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/Q3R1KR w HE - 0 1", 0},
        // castled short from g1 (the rook to f1): g1's 30, as standard
        Chess960Reading{"CastledToG1FromG1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/Q3RRK1 w - - 0 1", 0},
        // king b1 between its rooks, both rights: e1's -20 for b1's 30 and the a1 trap's -50
        Chess960Reading{"KingOnB1MayCastle", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RKR2Q2 w CA - 0 1", 0},
        // the long right gone: the a1 rook is shut in (-50) beside a king read as uncastled
        Chess960Reading{"KingOnB1MayCastleShortOnly", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RKR2Q2 w C - 0 1", -50},
        // castled long from b1: c1's 20, as the standard king castled long
        Chess960Reading{"CastledToC1FromB1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/1RKR1Q2 w - - 0 1", 0},
        // king d1 with both rights: e1's -20, not d1's -30
        Chess960Reading{"KingOnD1MayCastle", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R2K2QR w HA - 0 1", 10},
        // without the black queen white plays the end game: the rights change nothing
        Chess960Reading{"EndGameKingOnF1", "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/3R1KRQ w GD - 0 1", 0}),
    [](const ::testing::TestParamInfo<Chess960Reading>& c) { return std::string(c.param.name); });

// From the standard start every Chess960 reading is the standard one: each position of
// the walks, reached by Chess960's generator and makes, scores the same with Chess960's
// terms as with the standard ones.
TEST_F(EvalFixture, Chess960FromTheStandardStartScoresAsStandardChess) {
    for (const char* root : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                             "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"}) {
        Load(root, true);
        int compared = 0;
        auto compare = [&](std::uint8_t ply) {
            const std::int32_t chess960 = Evaluate(ply, -Infinite, Infinite);
            Chess960.on = false;
            const std::int32_t standard = Evaluate(ply, -Infinite, Infinite);
            Chess960.on = true;
            ++compared;
            ASSERT_EQ(chess960, standard) << root << ": " << BoardFen(ply);
        };
        WalkTree(3, 0, compare);
        EXPECT_GT(compared, 9000) << root;
    }
}

// ---------------------------------------------------------------------------
// Benchmark, not a test: run it by hand on a Release build with
//   kovrant_unit --gtest_also_run_disabled_tests --gtest_filter='*EvaluationsPerSecond*'
// It evaluates every position of five perft walks (about 54000, the pawn table warm)
// and prints the median rate of seven runs; it checks nothing.

TEST_F(EvalFixture, DISABLED_EvaluationsPerSecond) {
    struct Snapshot {
        Piece board[128];
        PlyState state;
    };
    std::vector<Snapshot> positions;
    for (int w = 0; w < 5; ++w) {
        Load(Walks[w].fen);
        auto keep = [&](std::uint8_t ply) {
            Snapshot snapshot;
            std::memcpy(snapshot.board, ThisPosition().board, sizeof snapshot.board);
            snapshot.state = PlyStack[ply];
            positions.push_back(snapshot);
        };
        WalkTree(std::min(Walks[w].depth, 3), 0, keep);
    }
    std::int64_t total = 0;  // keeps the evaluations from being optimised away
    std::vector<double> rates;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < 10; ++round)
            for (const Snapshot& p : positions) {
                std::memcpy(ThisPosition().board, p.board, sizeof p.board);
                PlyStack[0] = p.state;
                total += Evaluate(0, -Infinite, Infinite);
            }
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        rates.push_back(10.0 * double(positions.size()) / seconds.count());
    }
    std::sort(rates.begin(), rates.end());
    std::printf("%zu positions, median %.0f evaluations a second (checksum %lld)\n", positions.size(), rates[3],
                static_cast<long long>(total));
}
