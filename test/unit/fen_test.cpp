// position/fen: loading positions, and refusing those that cannot be searched.
#include "position/fen.h"

#include <gtest/gtest.h>

#include "hash/hash.h"
#include "position_fixture.h"

namespace {

class Fen : public FreshPosition {};

TEST_F(Fen, StartPositionFillsBoardAndRecordZero) {
    const PlyState& s = PlyStack[0];
    EXPECT_EQ(s.side, White);
    EXPECT_EQ(s.castling, 15);
    EXPECT_EQ(s.epSquare, NoSquare);
    EXPECT_EQ(s.material[White], 4800);
    EXPECT_EQ(s.material[Black], 4800);
    EXPECT_EQ(s.kingSquare[White], E1);
    EXPECT_EQ(s.kingSquare[Black], E8);
    EXPECT_EQ(s.queenSquare[White], D1);
    EXPECT_EQ(s.queenSquare[Black], D8);
    EXPECT_FALSE(s.inCheck);
    EXPECT_EQ(s.key, ComputeKey(0));
    EXPECT_EQ(s.pawnKey, ComputePawnKey());
    const Piece backRank[8] = {WhiteRook, WhiteKnight, WhiteBishop, WhiteQueen,
                               WhiteKing, WhiteBishop, WhiteKnight, WhiteRook};
    for (int file = 0; file < 8; ++file) {
        EXPECT_EQ(Board[file], backRank[file]);
        EXPECT_EQ(Board[0x10 + file], WhitePawn);
        EXPECT_EQ(Board[0x60 + file], BlackPawn);
        EXPECT_EQ(Board[0x70 + file], backRank[file] ^ WhiteBit ^ BlackBit);
        for (int rank = 2; rank < 6; ++rank) EXPECT_EQ(Board[rank * 16 + file], Empty);
    }
    for (int square = 0; square < 256; ++square)
        if (!OnBoard(square)) {
            EXPECT_EQ(Board[square], Empty) << square;
        }
}

TEST_F(Fen, UnknownSideWordKeepsTheSideToMove) {
    Load("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    Load("4k3/8/8/8/8/8/8/4K3 W - - 0 1");
    EXPECT_EQ(PlyStack[0].side, Black);
    Load("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    Load("4k3/8/8/8/8/8/8/4K3 B - - 0 1");
    EXPECT_EQ(PlyStack[0].side, White);
}

struct CastlingCase {
    const char* field;
    int rights;
};
class CastlingField : public FreshPosition, public ::testing::WithParamInterface<CastlingCase> {};

TEST_P(CastlingField, AddsOneRightPerLetterAndIgnoresTheRest) {
    const std::string fen = std::string("r3k2r/8/8/8/8/8/8/R3K2R w ") + GetParam().field + " - 0 1";
    Load(fen.c_str());
    EXPECT_EQ(PlyStack[0].castling, GetParam().rights) << GetParam().field;
}

INSTANTIATE_TEST_SUITE_P(Fen, CastlingField,
                         ::testing::Values(CastlingCase{"Kq", 9}, CastlingCase{"-", 0},
                                           CastlingCase{"KQkq", 15}, CastlingCase{"qQ", 10},
                                           CastlingCase{"xKz-", 1}));

TEST_F(Fen, EnPassantFieldInEitherCase) {
    for (const char* field : {"e6", "E6", "e6x"}) {
        const std::string fen = std::string("rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq ") + field + " 0 3";
        Load(fen.c_str());
        EXPECT_EQ(PlyStack[0].epSquare, 84) << field;
        EXPECT_EQ(PlyStack[0].key, ComputeKey(0));
    }
    Load("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3");
    EXPECT_EQ(PlyStack[0].epSquare, E3);
}

struct EnPassantCase {
    const char* name;
    const char* fen;
};
class EnPassantCleared : public FreshPosition, public ::testing::WithParamInterface<EnPassantCase> {};

TEST_P(EnPassantCleared, LoadsAsNoSquare) {
    Load(GetParam().fen);
    EXPECT_EQ(PlyStack[0].epSquare, NoSquare) << GetParam().name;
    EXPECT_EQ(PlyStack[0].key, ComputeKey(0)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Fen, EnPassantCleared,
    ::testing::Values(
        EnPassantCase{"NoPawnBehind", "rnbqkbnr/pppp1ppp/8/3P4/4p3/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 3"},
        EnPassantCase{"OwnPawnBehind", "rnbqkbnr/pppp1ppp/8/3PP3/8/8/PPP2PPP/RNBQKBNR w KQkq e6 0 3"},
        EnPassantCase{"SquareOccupied", "rnbqkbnr/pppp1ppp/4n3/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 3"},
        EnPassantCase{"WrongRankForWhite", "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e3 0 3"},
        EnPassantCase{"WrongRankForBlack", "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e6 0 3"},
        EnPassantCase{"NotASquare", "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq z6 0 3"},
        EnPassantCase{"RankOutOfRange", "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e9 0 3"},
        EnPassantCase{"OneCharacter", "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e 0 3"},
        EnPassantCase{"Missing", "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Fen, FourFieldsLoadTheSamePositionAsSix) {
    const char* six = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    Load(six);
    Piece board[256];
    std::memcpy(board, Board, sizeof board);
    const PlyState six0 = PlyStack[0];
    Load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    EXPECT_EQ(std::memcmp(board, Board, sizeof board), 0);
    EXPECT_EQ(PlyStack[0].key, six0.key);
    EXPECT_EQ(PlyStack[0].castling, six0.castling);
    EXPECT_EQ(PlyStack[0].material[White], six0.material[White]);
    EXPECT_EQ(PlyStack[0].material[Black], six0.material[Black]);
}

TEST_F(Fen, QueenSquareIsTheLastQueenReadAndMissingRanksAreEmpty) {
    Load("4k3/8/8/8/8/Q7/8/3QK3 w - - 0 1");
    EXPECT_EQ(PlyStack[0].queenSquare[White], D1);
    EXPECT_EQ(PlyStack[0].queenSquare[Black], NoSquare);
    EXPECT_EQ(PlyStack[0].material[White], 2400);
    Load("4k3/8/8/8/3K4");  // ranks 3 to 1 missing
    EXPECT_EQ(PlyStack[0].kingSquare[White], D4);
    for (int square = 0; square < 0x30; ++square) EXPECT_EQ(Board[square], Empty);
}

TEST_F(Fen, OtherCharactersInARankSkipOneSquare) {
    Load("4k3/8/8/8/8/8/8/x3K3 w - - 0 1");
    EXPECT_EQ(PlyStack[0].kingSquare[White], E1);
    EXPECT_EQ(Board[A1], Empty);
    EXPECT_EQ(PlyStack[0].material[White], 0);
}

TEST_F(Fen, SideToMoveInCheckLoadsWithInCheck) {
    Load("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    EXPECT_TRUE(PlyStack[0].inCheck);
    Load("4k3/8/8/8/8/8/8/4R1K1 b - - 0 1");
    EXPECT_TRUE(PlyStack[0].inCheck);
    Load("4k3/8/8/8/8/8/8/3R2K1 b - - 0 1");
    EXPECT_FALSE(PlyStack[0].inCheck);
}

class Unloadable : public FreshPosition, public ::testing::WithParamInterface<EnPassantCase> {};

TEST_P(Unloadable, IsRefusedAndChangesNothing) {
    Load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1");
    GameHistory.count = 3;
    Piece board[256];
    std::memcpy(board, Board, sizeof board);
    const PlyState before = PlyStack[0];
    EXPECT_FALSE(LoadFen(GetParam().fen)) << GetParam().name;
    EXPECT_EQ(std::memcmp(board, Board, sizeof board), 0);
    EXPECT_EQ(std::memcmp(&before, &PlyStack[0], sizeof before), 0);
    EXPECT_EQ(GameHistory.count, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Fen, Unloadable,
    ::testing::Values(EnPassantCase{"NineSquaresInARank", "4k3/8/8/8/8/8/8/4K4 w - - 0 1"},
                      EnPassantCase{"DigitNine", "4k3/8/8/9/8/8/8/4K3 w - - 0 1"},
                      EnPassantCase{"PieceBeyondH", "4k3/8/8/8/8/8/8/7KR w - - 0 1"},
                      EnPassantCase{"OtherCharacterBeyondH", "4k3/8/8/8/8/8/8/4K3x w - - 0 1"},
                      EnPassantCase{"NoWhiteKing", "4k3/8/8/8/8/8/8/8 w - - 0 1"},
                      EnPassantCase{"TwoBlackKings", "4k2k/8/8/8/8/8/8/4K3 w - - 0 1"},
                      EnPassantCase{"TwoWhiteKings", "4k3/8/8/8/8/8/8/K3K3 b - - 0 1"},
                      EnPassantCase{"SideNotToMoveInCheck", "4k3/8/8/8/8/8/8/r3K3 b - - 0 1"},
                      EnPassantCase{"BlackKingAttackedWhiteToMove", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1"},
                      EnPassantCase{"Empty", ""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
