// position/fen: loading positions, refusing those that cannot be searched, POSITION's
// move list with the game history, and UCINEWGAME.
#include "position/fen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frontend/commands.h"
#include "hash/hash.h"
#include "position/castling.h"
#include "position/keys.h"
#include "position_fixture.h"

namespace {

// The first test loads nothing before checking, so the inherited fixture must already leave the
// standard start position in the globals.
class Fen : public FreshPosition {};

TEST_F(Fen, StartPositionFillsBoardAndRecordZero) {
    const PlyState& s = PlyStack[0];
    EXPECT_EQ(s.side, White);
    // Four castling rights are four bits, so 15 means both sides can still castle both ways.
    EXPECT_EQ(s.castling, 15);
    EXPECT_EQ(s.epSquare, NoSquare);
    EXPECT_EQ(s.material[White], 4800);
    EXPECT_EQ(s.material[Black], 4800);
    EXPECT_EQ(s.kingSquare[White], E1);
    EXPECT_EQ(s.kingSquare[Black], E8);
    EXPECT_EQ(s.queenSquare[White], D1);
    EXPECT_EQ(s.queenSquare[Black], D8);
    EXPECT_FALSE(s.inCheck);
    // The stored key must equal one computed afresh from the loaded position. Later tests repeat
    // this check after each kind of load or move, since a stored key that drifts from the board
    // would spoil every comparison made with it.
    EXPECT_EQ(s.key, ComputeKey(0));
    EXPECT_EQ(s.pawnKey, ComputePawnKey());
    const Piece backRank[8] = {WhiteRook, WhiteKnight, WhiteBishop, WhiteQueen,
                               WhiteKing, WhiteBishop, WhiteKnight, WhiteRook};
    for (int file = 0; file < 8; ++file) {
        EXPECT_EQ(Board[file], backRank[file]);
        // A square's index is rank times 16 plus file, both counted from zero, so rank 2 starts at
        // 0x10, rank 7 at 0x60 and rank 8 at 0x70.
        EXPECT_EQ(Board[0x10 + file], WhitePawn);
        EXPECT_EQ(Board[0x60 + file], BlackPawn);
        // Flipping both colour bits turns a white piece into the black one of the same kind:
        // WhiteRook loses WhiteBit and gains BlackBit. The files need no mirroring, because both
        // queens start on the d-file.
        EXPECT_EQ(Board[0x70 + file], backRank[file] ^ WhiteBit ^ BlackBit);
        for (int rank = 2; rank < 6; ++rank) EXPECT_EQ(Board[rank * 16 + file], Empty);
    }
    // With 16 indices per rank, only the first eight are real squares. The others, and the indices
    // past rank 8, must stay Empty so that code stepping off the edge finds no piece there.
    for (int square = 0; square < 256; ++square)
        if (!OnBoard(square)) {
            EXPECT_EQ(Board[square], Empty) << square;
        }
}

// Only lower-case w and b are known side words. Each half first loads a valid side, then the
// opposite one in upper case, so a loader that accepted the capital or fell back to a fixed
// default would fail one of the two halves.
TEST_F(Fen, UnknownSideWordKeepsTheSideToMove) {
    Load("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    Load("4k3/8/8/8/8/8/8/4K3 W - - 0 1");
    EXPECT_EQ(PlyStack[0].side, Black);
    Load("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    Load("4k3/8/8/8/8/8/8/4K3 B - - 0 1");
    EXPECT_EQ(PlyStack[0].side, White);
}

struct CastlingCase {
    // The castling field alone; the test puts it into a FEN whose kings and rooks all stand on
    // their start squares.
    const char* field;
    // The expected bits: K is 1, Q is 2, k is 4 and q is 8, so "Kq" gives 1 + 8 = 9.
    int rights;
};
class CastlingField : public FreshPosition, public ::testing::WithParamInterface<CastlingCase> {};

// Order and unknown characters make no difference: "qQ" gives 8 + 2 = 10, and "xKz-" gives just 1.
// These cases have no name, so the field text is added to a failure message to tell them apart.
TEST_P(CastlingField, AddsOneRightPerLetterAndIgnoresTheRest) {
    const std::string fen = std::string("r3k2r/8/8/8/8/8/8/R3K2R w ") + GetParam().field + " - 0 1";
    Load(fen.c_str());
    EXPECT_EQ(PlyStack[0].castling, GetParam().rights) << GetParam().field;
}

// With kings and corner rooks at home, H and A act as K and Q, and h and a as k and q. "KAh"
// therefore gives 1 + 2 + 4 = 7, while B, G and E name no corner rook and add nothing.
INSTANTIATE_TEST_SUITE_P(Fen, CastlingField,
                         ::testing::Values(CastlingCase{"Kq", 9}, CastlingCase{"-", 0}, CastlingCase{"KQkq", 15},
                                           CastlingCase{"qQ", 10}, CastlingCase{"xKz-", 1},
                                           // the corner rooks' files, as some GUIs write them
                                           CastlingCase{"HAha", 15}, CastlingCase{"HA", 3}, CastlingCase{"Ah", 6},
                                           CastlingCase{"KAh", 7}, CastlingCase{"Bb", 0},
                                           CastlingCase{"GgEe", 0}));

// A file letter is a right only for the corner rook of a king on its start square; the
// letters dropped are named once in the load's report.
TEST_F(Fen, RookFileLettersNeedTheKingAndRookAtHome) {
    // One report serves all three loads. The last one expects no notes, so a load must clear what
    // the previous one wrote.
    FenReport report;
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/8/R4K1R w HAha - 0 1", false, &report));
    // White's king stands on f1, so both H and A are dropped although rooks stand on h1 and a1;
    // black's two letters keep their rights.
    EXPECT_EQ(PlyStack[0].castling, BlackShort | BlackLong);
    EXPECT_EQ(report.notes,
              std::vector<std::string>{"the FEN's castling letters 'HA' name no corner rook of a king "
                                       "on its start square; dropped"});
    ASSERT_TRUE(LoadFen("1r2k2r/8/8/8/8/8/8/R3K1R1 w HAha - 0 1", false, &report));
    // Here both kings are at home, but white has no rook on h1 and black has none on a8. One
    // letter of each colour goes, and the single note lists them together in field order as 'Ha'.
    EXPECT_EQ(PlyStack[0].castling, WhiteLong | BlackShort);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("'Ha'"), std::string::npos) << report.notes[0];
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", false, &report));
    EXPECT_TRUE(report.notes.empty());
}

// What cannot be loaded says why; a refused FEN reports nothing else.
TEST_F(Fen, RefusalSaysWhy) {
    // Ranks are named as on the board, not by their place in the text: the FEN starts at rank 8,
    // so its fourth group is rank 5. A digit above eight gets its own wording, apart from a rank
    // whose squares merely add up to too many.
    const std::pair<const char*, const char*> cases[] = {
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", "no white king"},
        {"4k2k/8/8/8/8/8/8/4K3 w - - 0 1", "2 black kings"},
        {"4k3/8/8/8/8/8/8/r3K3 b - - 0 1", "the side not to move (white) is in check"},
        {"4k3/8/8/9/8/8/8/4K3 x - - 0 1", "rank 5 '9' has 9 squares, more than eight"},
        {"4k3/8/8/8/8/8/8/7KR w - - 0 1", "rank 1 '7KR' has more than eight squares"},
    };
    for (const auto& [fen, reason] : cases) {
        // A fresh report for each case keeps one refusal from standing in for the next.
        FenReport report;
        EXPECT_FALSE(LoadFen(fen, false, &report)) << fen;
        EXPECT_EQ(report.refusal, reason) << fen;
        EXPECT_TRUE(report.notes.empty()) << fen;
    }
}

// UCI_Chess960's castling field: K/Q/k/q for the outermost rook on that side of the king,
// or the rook's file; the rights kept, the rook each one castles with, and one diagnostic
// for each right dropped for want of its rook on the back rank or of its king there.
struct Chess960FieldCase {
    // Becomes part of the test's name, so within a table it must be unique and made of letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    const char* fen;
    int rights;
    // A dropped right has 0 here. That is also the index of A1, so the value means nothing unless
    // the matching bit is set in rights.
    Square whiteShortRook, whiteLongRook;  // checked for the rights kept
    // The exact text expected on stderr, newlines included; an empty string demands silence.
    const char* diagnostics;
};
class Chess960Field : public FreshPosition, public ::testing::WithParamInterface<Chess960FieldCase> {};

TEST_P(Chess960Field, KeepsEachRightWithItsRookOrDropsItSaying) {
    const Chess960FieldCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    // The load has to run between the start and the end of the capture, because its diagnostics go
    // to stderr. The second argument turns on Chess960 rules.
    Load(c.fen, true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.diagnostics) << c.name;
    EXPECT_EQ(PlyStack[0].castling, c.rights) << c.name;
    EXPECT_EQ(PlyStack[0].key, ComputeKey(0)) << c.name;
    // The route is compared only when the right was kept, as the table gives no meaningful rook
    // otherwise. Black's rooks are checked only through the rights and the diagnostics.
    if (c.rights & WhiteShort) {
        EXPECT_EQ(Chess960.routes[RouteIndex(WhiteShort)].rook, c.whiteShortRook) << c.name;
    }
    if (c.rights & WhiteLong) {
        EXPECT_EQ(Chess960.routes[RouteIndex(WhiteLong)].rook, c.whiteLongRook) << c.name;
    }
}

// With rooks on a1, c1, f1 and h1 and the king on e1, KQ picks the outer pair H1 and A1, while FC
// picks the inner pair F1 and C1. A letter from a to h without a fitting rook is dropped with a
// message, but characters that name neither a side nor a file, such as x or 1, are skipped
// silently.
INSTANTIATE_TEST_SUITE_P(
    Fen, Chess960Field,
    ::testing::Values(
        Chess960FieldCase{"XFenStart", StartFen, 15, H1, A1, ""},
        Chess960FieldCase{"FilesStart", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", 15, H1, A1,
                          ""},
        Chess960FieldCase{"XFenTakesTheOutermostRook", "4k3/8/8/8/8/8/8/R1R1KR1R w KQ - 0 1", 3, H1, A1, ""},
        Chess960FieldCase{"FilesNameTheInnerRooks", "4k3/8/8/8/8/8/8/R1R1KR1R w FC - 0 1", 3, F1, C1, ""},
        Chess960FieldCase{"KingBesideItsRooks", "rkr5/8/8/8/8/8/8/RKR5 b KQkq - 0 1", 15, C1, A1, ""},
        Chess960FieldCase{"BlackFilesOnly", "1r4kr/8/8/8/8/8/8/1R4KR w hb - 0 1", BlackShort | BlackLong, 0, 0,
                          ""},
        Chess960FieldCase{"NoRookThere", "4k3/8/8/8/8/8/8/4K2R w KQ - 0 1", WhiteShort, H1, 0,
                          "kovrant: position: castling right 'Q' has no rook to castle with; dropped\n"},
        Chess960FieldCase{"FileOfAKnight", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HBha - 0 1",
                          WhiteShort | BlackShort | BlackLong, H1, 0,
                          "kovrant: position: castling right 'B' has no rook to castle with; dropped\n"},
        Chess960FieldCase{"FileOfTheKing", "4k3/8/8/8/8/8/8/R3K2R w E - 0 1", 0, 0, 0,
                          "kovrant: position: castling right 'E' has no rook to castle with; dropped\n"},
        Chess960FieldCase{"KingOffItsBackRank", "r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1", BlackShort | BlackLong, 0,
                          0,
                          "kovrant: position: castling right 'K' has no king to castle with; dropped\n"
                          "kovrant: position: castling right 'Q' has no king to castle with; dropped\n"},
        Chess960FieldCase{"RookOfTheOtherColour", "4k3/8/8/8/8/8/8/r3K2R w AH - 0 1", WhiteShort, H1, 0,
                          "kovrant: position: castling right 'A' has no rook to castle with; dropped\n"},
        Chess960FieldCase{"OtherLettersIgnored", "r3k2r/8/8/8/8/8/8/R3K2R w -xK1q - 0 1", WhiteShort | BlackLong,
                          H1, 0, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// The position key must depend on the rights, not on how the field spelled them or on which rules
// are in force. Otherwise the same position would get different keys in the two modes.
TEST_F(Fen, Chess960FieldFormsLoadTheSameKeyAsStandardChess) {
    Load("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const std::uint64_t standard = PlyStack[0].key;
    EXPECT_FALSE(Chess960.on);
    Load("r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", true);
    EXPECT_TRUE(Chess960.on);
    EXPECT_EQ(PlyStack[0].key, standard);
    Load("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true);
    EXPECT_EQ(PlyStack[0].key, standard);
    // A refused FEN keeps the rules of the game loaded before it.
    EXPECT_FALSE(LoadFen("4k3/8/8/8/8/8/8/r3K3 b - - 0 1"));
    EXPECT_TRUE(Chess960.on);
}

TEST_F(Fen, EnPassantFieldInEitherCase) {
    // Only the first two characters count, in either case, so the trailing x in "e6x" does no
    // harm.
    for (const char* field : {"e6", "E6", "e6x"}) {
        const std::string fen =
            std::string("rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq ") + field + " 0 3";
        Load(fen.c_str());
        // E6 as an index: rank 6 is row 5 and file e is 4, so 5 * 16 + 4 = 84.
        EXPECT_EQ(PlyStack[0].epSquare, 84) << field;
        EXPECT_EQ(PlyStack[0].key, ComputeKey(0));
    }
    // The mirrored case: with black to move the square lies on rank 3, behind the white pawn on
    // e4, and a black pawn on d4 stands ready to take.
    Load("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3");
    EXPECT_EQ(PlyStack[0].epSquare, E3);
}

// Just a name and a FEN, with nothing tied to en passant, which is why the table of refused
// positions further down uses it too.
struct EnPassantCase {
    const char* name;
    const char* fen;
};
class EnPassantCleared : public FreshPosition, public ::testing::WithParamInterface<EnPassantCase> {};

TEST_P(EnPassantCleared, LoadsAsNoSquare) {
    Load(GetParam().fen);
    EXPECT_EQ(PlyStack[0].epSquare, NoSquare) << GetParam().name;
    // A rejected square must leave no trace in the key either, or this position would not match
    // the same one loaded with "-".
    EXPECT_EQ(PlyStack[0].key, ComputeKey(0)) << GetParam().name;
}

// The square is kept only if it is on the board, empty, on rank 6 for white to move or rank 3 for
// black, and has an enemy pawn just past it. Each case breaks one of these conditions or spoils
// the field itself; none of them makes the load fail.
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
    // Copies are needed because the second load overwrites the same globals. The comparison covers
    // all 256 entries, off-board ones included.
    Piece board[256];
    std::memcpy(board, ThisPosition().board, sizeof board);
    const PlyState six0 = PlyStack[0];
    Load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    EXPECT_EQ(std::memcmp(board, ThisPosition().board, sizeof board), 0);
    EXPECT_EQ(PlyStack[0].key, six0.key);
    EXPECT_EQ(PlyStack[0].castling, six0.castling);
    EXPECT_EQ(PlyStack[0].material[White], six0.material[White]);
    EXPECT_EQ(PlyStack[0].material[Black], six0.material[Black]);
}

TEST_F(Fen, QueenSquareIsTheLastQueenReadAndMissingRanksAreEmpty) {
    Load("4k3/8/8/8/8/Q7/8/3QK3 w - - 0 1");
    // Ranks are read from 8 down to 1, so the queen on a3 comes first and the one on d1 replaces
    // it.
    EXPECT_EQ(PlyStack[0].queenSquare[White], D1);
    EXPECT_EQ(PlyStack[0].queenSquare[Black], NoSquare);
    // Two queens at 1200 each; the king adds nothing to material.
    EXPECT_EQ(PlyStack[0].material[White], 2400);
    Load("4k3/8/8/8/3K4");  // ranks 3 to 1 missing
    EXPECT_EQ(PlyStack[0].kingSquare[White], D4);
    // Indices below 0x30 are ranks 1 to 3. The previous load left queens on a3 and d1 and a king
    // on e1, so a loader that did not clear the board would be caught here.
    for (int square = 0; square < 0x30; ++square) EXPECT_EQ(Board[square], Empty);
}

TEST_F(Fen, OtherCharactersInARankSkipOneSquare) {
    // The x uses up a1 and the 3 covers b1 to d1, which puts the king on e1. Had x taken no
    // square, the king would land on d1.
    Load("4k3/8/8/8/8/8/8/x3K3 w - - 0 1");
    EXPECT_EQ(PlyStack[0].kingSquare[White], E1);
    EXPECT_EQ(Board[A1], Empty);
    EXPECT_EQ(PlyStack[0].material[White], 0);
}

// Being in check is fine for the side to move, unlike for the other side. The last position is the
// control: a rook on d1 does not attack e8.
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
    // Black to move, with full rights and a crowded board, so that a partly applied load would
    // show up in the board or the record.
    Load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1");
    // Set by hand to a non-zero count, because a successful load resets it to 0 and a refused one
    // must not.
    GameHistory.count = 3;
    Piece board[256];
    std::memcpy(board, ThisPosition().board, sizeof board);
    const PlyState before = PlyStack[0];
    EXPECT_FALSE(LoadFen(GetParam().fen)) << GetParam().name;
    EXPECT_EQ(std::memcmp(board, ThisPosition().board, sizeof board), 0);
    EXPECT_EQ(std::memcmp(&before, &PlyStack[0], sizeof before), 0);
    EXPECT_EQ(GameHistory.count, 3);
}

// The rank cases fail at different points: 4 + 1 + 4 makes nine squares, the 9 is too large by
// itself, and in "7KR" the king fills h1 so the rook has no square left. The check cases cover
// both colours.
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

struct ClockFieldCase {
    const char* name;
    const char* fen;
    // The clock expected after the load; anything but a plain number counts as 0.
    int clock;
};
class ClockField : public FreshPosition, public ::testing::WithParamInterface<ClockFieldCase> {};

TEST_P(ClockField, IsTheHalfMoveClock) {
    PlyStack[0].halfMoves = 555;  // whatever an earlier game left
    Load(GetParam().fen);
    EXPECT_EQ(PlyStack[0].halfMoves, GetParam().clock);
}

// Fields are separated by single spaces, so two spaces make an empty fifth field and the 60 after
// them is not taken for the clock. The whole field must be digits, hence "12a" gives 0 and not 12.
// The longest number does not fit in 64 bits and must stop at ClockCeiling instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Fen, ClockField,
    ::testing::Values(ClockFieldCase{"Zero", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 0},
                      ClockFieldCase{"Counted", "4k3/8/8/8/8/8/8/4K2R w K - 37 60", 37},
                      ClockFieldCase{"Hundred", "4k3/8/8/8/8/8/8/4K2R b K - 100 60", 100},
                      ClockFieldCase{"Absent", "4k3/8/8/8/8/8/8/4K2R w K -", 0},
                      ClockFieldCase{"Empty", "4k3/8/8/8/8/8/8/4K2R w K -  60", 0},
                      ClockFieldCase{"Dash", "4k3/8/8/8/8/8/8/4K2R w K - - 60", 0},
                      ClockFieldCase{"Negative", "4k3/8/8/8/8/8/8/4K2R w K - -5 60", 0},
                      ClockFieldCase{"TrailingLetter", "4k3/8/8/8/8/8/8/4K2R w K - 12a 60", 0},
                      ClockFieldCase{"Word", "4k3/8/8/8/8/8/8/4K2R w K - moves 60", 0},
                      ClockFieldCase{"HugeStopsAtTheCeiling", "4k3/8/8/8/8/8/8/4K2R w K - 99999999999999999999 1",
                                     ClockCeiling}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------
// POSITION and UCINEWGAME

class Position : public FreshPosition {
protected:
    // Takes what follows the word "position" on a UCI line.
    static void Run(const std::string& line) { ReadPositionWords(line); }
    // Key of the position a FEN sets up, for comparing with the history.
    static std::uint64_t KeyOf(const char* fen) {
        // This replaces the current position and resets the history count, so a test must read
        // whatever it needs from the game before calling it.
        Load(fen);
        return PlyStack[0].key;
    }
};

// A move text is played, or refused with the reason POSITION names, leaving the position
// and the history as they were.
TEST_F(Position, AMoveTextIsPlayedOrRefusedForItsReason) {
    struct Case {
        const char* fen;
        const char* text;
        MovePlay result;
    };
    // The last case is a pinned bishop: it blocks the rook on e7 from the king on e1, so e2d3 is a
    // proper bishop move that exposes the king. It needs a different answer from e2e5, which no
    // pawn can play.
    for (const Case& c :
         {Case{StartFen, "E2E4", MovePlay::Played}, Case{StartFen, "e2", MovePlay::NotTwoSquares},
          Case{StartFen, "e2i4", MovePlay::NotTwoSquares}, Case{StartFen, "e2e5", MovePlay::NoSuchMove},
          Case{"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", MovePlay::LeavesKingAttacked}}) {
        Load(c.fen);
        const std::uint64_t key = PlyStack[0].key;
        EXPECT_EQ(PlayMoveText(c.text), c.result) << c.text;
        // A played move changes the key and a refused one must not. The reached position is again
        // in record 0, so both outcomes are read from the same place.
        EXPECT_EQ(PlyStack[0].key != key, c.result == MovePlay::Played) << c.text;
        // Each load resets the count, so the key stored by the first case does not carry over to
        // the next.
        EXPECT_EQ(GameHistory.count, c.result == MovePlay::Played ? 1 : 0) << c.text;
        EXPECT_EQ(PlyStack[0].key, ComputeKey(0)) << c.text;
    }
}

TEST_F(Position, TwoPawnMovesLeaveAOneKeyHistory) {
    Run("startpos moves e2e4 e7e5");
    EXPECT_EQ(Board[E5], BlackPawn);
    EXPECT_EQ(Board[E4], WhitePawn);
    EXPECT_EQ(Board[E7], Empty);
    EXPECT_EQ(PlyStack[0].side, White);
    EXPECT_EQ(PlyStack[0].epSquare, NoSquare);  // no white pawn beside e5 to take it
    // Keys are stored from index 1. Both moves are pawn moves, so e7e5 discards the key stored
    // after e2e4 and leaves only its own.
    ASSERT_EQ(GameHistory.count, 1);
    EXPECT_EQ(GameHistory.keys[1], PlyStack[0].key);
    EXPECT_EQ(PlyStack[0].key, ComputeKey(0));
    EXPECT_EQ(PlyStack[0].pawnKey, ComputePawnKey());
}

TEST_F(Position, KnightsOutAndBackLeaveFourKeysEndingWithTheStart) {
    // Taken before any move, from the position the fixture set up.
    const std::uint64_t start = PlyStack[0].key;
    Run("startpos moves g1f3 g8f6 f3g1 f6g8");
    // One key per move and none for the starting position itself; the start shows up only as the
    // fourth key, when the knights are home again.
    ASSERT_EQ(GameHistory.count, 4);
    EXPECT_EQ(GameHistory.keys[4], start);
    EXPECT_EQ(PlyStack[0].key, start);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(GameHistory.keys[i], start) << i;
    EXPECT_EQ(GameHistory.keys[1], KeyOf("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 0 1"));
    // The KeyOf call above has already reset the count, so this works only because loading leaves
    // the stored keys themselves in place.
    EXPECT_EQ(GameHistory.keys[3], KeyOf("rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"));
}

struct HistoryCase {
    const char* name;
    const char* line;
    // Counts from the last capture, pawn move or promotion, with that move's own key included.
    int count;        // keys held afterwards
    const char* fen;  // the position reached (first four fields)
    // After a restart this is one less than the count, because the irreversible move sets the
    // clock to 0 but still stores a key.
    int clock;        // its half-move clock
};
class HistoryAfter : public Position, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryAfter, RestartsAtEachIrreversibleMove) {
    const HistoryCase& c = GetParam();
    Run(c.line);
    // Saved now because KeyOf at the end loads another position over this one. For the same reason
    // the pawn key and clock are checked before that call.
    const std::uint64_t reached = PlyStack[0].key;
    const int count = GameHistory.count;
    EXPECT_EQ(count, c.count) << c.line;
    // With no moves played there is no newest key to compare.
    if (count > 0) {
        EXPECT_EQ(GameHistory.keys[count], reached);
    }
    EXPECT_EQ(reached, ComputeKey(0));
    EXPECT_EQ(PlyStack[0].pawnKey, ComputePawnKey());
    EXPECT_EQ(PlyStack[0].halfMoves, c.clock) << c.line;
    EXPECT_EQ(reached, KeyOf(c.fen)) << c.line;
}

// In the capture case e2e4, d7d5 and e4d5 each restart at one key, then two knight moves make
// three keys and clock 2. Castling does not restart, so three moves from clock 0 give three keys
// and clock 3. A FEN clock carries on, 41 + 3 = 44, until a pawn move resets it. The word after
// the position is skipped whatever it is, so "startpos e2e4 g1f3" plays only g1f3.
INSTANTIATE_TEST_SUITE_P(
    Position, HistoryAfter,
    ::testing::Values(
        HistoryCase{"CaptureRestarts", "startpos moves e2e4 d7d5 e4d5 g8f6 b1c3", 3,
                    "rnbqkb1r/ppp1pppp/5n2/3P4/8/2N5/PPPP1PPP/R1BQKBNR b KQkq -", 2},
        HistoryCase{"EnPassantRestarts", "fen 4k3/8/8/8/3p4/8/4P3/4K1N1 w - - 0 1 moves e2e4 d4e3 g1f3", 2,
                    "4k3/8/8/8/8/4pN2/8/4K3 b - -", 1},
        HistoryCase{"PromotionRestarts", "fen 4k3/1P6/8/8/8/8/8/4K2R w K - 0 1 moves e1g1 e8d7 b7b8q d7c6", 2,
                    "1Q6/8/2k5/8/8/8/8/5RK1 w - -", 1},
        HistoryCase{"UnderpromotionWithCapture",
                    "fen 2r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves e1e2 e8e7 b7c8n e7d7", 2,
                    "2N5/3k4/8/8/8/8/4K3/8 w - -", 1},
        HistoryCase{"CastlingIsReversibleForTheHistory",
                    "fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8 f1f2", 3,
                    "2kr3r/8/8/8/8/8/5R2/R5K1 b - -", 3},
        HistoryCase{"UpperCaseMoves", "startpos moves E2E4 E7E5 G1F3", 2,
                    "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -", 1},
        HistoryCase{"FifthLetterNotAPromotion", "startpos moves e2e4x", 1,
                    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -", 0},
        HistoryCase{"LongerTextNamesItsFirstFour", "startpos moves g1f3qq", 1,
                    "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -", 1},
        HistoryCase{"UpperCasePromotionLetter", "fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8R", 1,
                    "1R2k3/8/8/8/8/8/8/4K3 b - -", 0},
        HistoryCase{"WordAfterThePositionSkipped", "startpos e2e4 g1f3", 1,
                    "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -", 1},
        HistoryCase{"FourFieldFenIsFollowedByItsMoves",
                    "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - moves e2e4 e7e5 g1f3", 2,
                    "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -", 1},
        HistoryCase{"FiveFieldFenIsFollowedByItsMoves",
                    "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 MOVES e2e4 e7e5 g1f3", 2,
                    "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -", 1},
        HistoryCase{"ThreeFieldFenIsFollowedByItsMoves", "fen 4k3/8/8/8/8/8/8/4K1N1 b - moves e8d7 g1f3", 2,
                    "8/3k4/8/8/8/5N2/8/4K3 b - -", 2},
        HistoryCase{"SixFieldsThenAnyWordThenMoves", "fen 4k3/8/8/8/8/8/8/4K1N1 b - - 0 1 then e8d7 g1f3", 2,
                    "8/3k4/8/8/8/5N2/8/4K3 b - -", 2},
        HistoryCase{"NoMovesNoHistory", "fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1", 0, "4k3/8/8/8/8/8/8/4K3 b - -", 0},
        HistoryCase{"ClockCountsOnFromTheFen", "fen 4k3/8/8/8/8/8/8/4K2R w K - 41 60 moves h1h2 e8d7 e1f1", 3,
                    "8/3k4/8/8/8/8/7R/5K2 b - -", 44},
        HistoryCase{"ClockRestartsAfterTheFen", "fen 4k3/8/8/8/8/8/4P3/4K2R w K - 41 60 moves e2e3 e8d7 e1f1", 3,
                    "8/3k4/8/8/8/4P3/8/5K1R b - -", 2},
        HistoryCase{"NoMovesWordAlone", "startpos moves", 0,
                    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Position, PromotionLettersNameTheirPieces) {
    struct Case {
        const char* text;
        Piece piece;
    };
    // The fifth letter picks the piece, and upper case must work for the whole text.
    for (const Case c : {Case{"b7b8q", WhiteQueen}, Case{"b7b8r", WhiteRook}, Case{"b7b8b", WhiteBishop},
                         Case{"b7b8n", WhiteKnight}, Case{"B7B8N", WhiteKnight}}) {
        Run(std::string("fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves ") + c.text);
        EXPECT_EQ(Board[B8], c.piece) << c.text;
        EXPECT_EQ(Board[B7], Empty) << c.text;
    }
}

TEST_F(Position, WithoutAPositionWordTheGameGoesOn) {
    Run("startpos moves g1f3");
    // The history must grow from one key to two, which shows that the line continues the game
    // instead of starting a new one.
    Run("moves xyz g8f6");  // "moves" is taken for the position word, xyz is skipped
    Run("");
    EXPECT_EQ(GameHistory.count, 2);
    EXPECT_EQ(Board[F6], BlackKnight);
    EXPECT_EQ(Board[F3], WhiteKnight);
    EXPECT_EQ(PlyStack[0].side, White);
}

TEST_F(Position, HistoryKeepsTheNewestKeysBeyondItsCapacity) {
    // The knights' dance repeats every four moves: move k reaches the k % 4 position.
    std::uint64_t keyAfter[4];
    Run("startpos moves g1f3 g8f6 f3g1 f6g8");
    for (int i = 0; i < 4; ++i) keyAfter[(i + 1) % 4] = GameHistory.keys[i + 1];
    struct Case {
        int moves;
    };
    // Lengths just below, at and just above the capacity catch off-by-one errors; the longer ones
    // push out many old keys, at three times the capacity more than a full history's worth.
    for (const Case c : {Case{GameHistoryCapacity - 1}, Case{GameHistoryCapacity}, Case{GameHistoryCapacity + 1},
                         Case{GameHistoryCapacity + 7}, Case{3 * GameHistoryCapacity}}) {
        const char* dance[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
        std::string line = "startpos moves";
        // Here k counts from 0, so dance[k % 4] is the text of move k + 1. Knight moves are
        // reversible, so nothing but the capacity can shorten the history.
        for (int k = 0; k < c.moves; ++k) line.append(" ").append(dance[k % 4]);
        Run(line);
        const int held = c.moves < GameHistoryCapacity ? c.moves : GameHistoryCapacity;
        ASSERT_EQ(GameHistory.count, held) << c.moves;
        // One move beyond the capacity pushes out the key of move 1, so the oldest one left is
        // from move 2, and key i then belongs to move i + 1.
        const int firstMove = c.moves - held + 1;  // the oldest key still held
        // The keys must stay in playing order with the oldest at index 1. ASSERT stops at the
        // first mismatch, since one shifted key would make nearly all the following ones fail too.
        for (int i = 1; i <= held; ++i)
            ASSERT_EQ(GameHistory.keys[i], keyAfter[(firstMove + i - 1) % 4]) << c.moves << " key " << i;
        EXPECT_EQ(GameHistory.keys[held], PlyStack[0].key);
    }
}

}  // namespace
