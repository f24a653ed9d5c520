// eval/eval.cpp: static evaluation, pawn structure and endgame material rules.
#include "eval/eval.h"

#include <bit>
#include <cstring>

#include "base/console.h"
#include "base/score.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "position/castling.h"
#include "position/sides.h"

namespace {

// What the terms of one side look at: both kings, both tracked queens, and which sides
// play the middle game (the enemy's queen on and more than MiddleGameMaterial).
struct Setting {
    Square king[2];
    Square queen[2];
    bool middleGame[2];
};

// Per-file pawn facts of one computation, ranks as rank indices 0..7. A side's front is
// its most advanced pawn on the file (highest rank for white, lowest for black), its
// rear the least advanced. A file without pawns of a side keeps the start values, white
// front 0 and rear 7, black front 7 and rear 0, which the passed-pawn test relies on.
struct PawnFiles {
    std::int32_t score;
    std::uint8_t count[2];
    std::uint8_t onFile[2][8];
    std::uint8_t front[2][8];
    std::uint8_t rear[2][8];
};

void ResetPawnFiles(PawnFiles& files) {
    files.score = 0;
    files.count[White] = files.count[Black] = 0;
    for (int f = 0; f < 8; ++f) {
        files.onFile[White][f] = files.onFile[Black][f] = 0;
        files.front[White][f] = 0;
        files.rear[White][f] = 7;
        files.front[Black][f] = 7;
        files.rear[Black][f] = 0;
    }
}

template <Side Us>
void AddPawn(PawnFiles& files, Square q) {
    const int f = FileOf[q];
    const int r = RankOf[q];
    ++files.count[Us];
    const std::int32_t value = PawnPst[Relative<Us>(q)];
    files.score += SideTraits<Us>::Sign * value;
    ++files.onFile[Us][f];
    if (SideTraits<Us>::Ahead(r, files.front[Us][f])) files.front[Us][f] = std::uint8_t(r);
    if (SideTraits<Us>::Ahead(files.rear[Us][f], r)) files.rear[Us][f] = std::uint8_t(r);
}

// Doubled, neighbourless and passed terms of side Us on file f, from Us's point of view.
template <Side Us>
std::int32_t PawnFileTerms(const PawnFiles& files, int f) {
    constexpr Side Them = SideTraits<Us>::Them;
    std::int32_t score = 0;
    const int own = files.onFile[Us][f];
    if (own > 1) score -= own * DoubledPenalty[f];
    // Charged whether or not file f holds a pawn: a side without pawns pays on all eight.
    const bool leftEmpty = f == 0 || files.onFile[Us][f - 1] == 0;
    const bool rightEmpty = f == 7 || files.onFile[Us][f + 1] == 0;
    if (leftEmpty && rightEmpty) score -= IsolatedPenalty[f];
    // Only the front pawn can be passed; an enemy rear pawn level with it on a
    // neighbour file does not stop it.
    const int front = files.front[Us][f];
    if (SideTraits<Us>::Ahead(front, files.rear[Them][f]) &&
        (f == 0 || !SideTraits<Us>::Ahead(files.rear[Them][f - 1], front)) &&
        (f == 7 || !SideTraits<Us>::Ahead(files.rear[Them][f + 1], front)))
        score += PassedBonus[RelativeRank<Us>(front)];
    return score;
}

// Finishes a computation whose pawns have all been added and stores it in the slot.
PawnTerms FinishPawns(PawnFiles& files, PawnEntry& slot, std::uint32_t pawnKey) {
    for (int f = 0; f < 8; ++f) files.score += PawnFileTerms<White>(files, f) - PawnFileTerms<Black>(files, f);
    WritePawnEntry(slot, PawnData{.pawnKey = pawnKey,
                                  .pawnCounts = std::uint8_t(files.count[Black] * 16 + files.count[White]),
                                  .pawnScore = files.score});
    return PawnTerms{files.score, {files.count[White], files.count[Black]}};
}

PawnTerms PawnTermsOf(const PawnData& stored) {
    return PawnTerms{stored.pawnScore,
                     {std::uint8_t(stored.pawnCounts % 16), std::uint8_t(stored.pawnCounts / 16)}};
}

// Mobility counts the empty squares a rook or bishop reaches along its lines, up to the
// first occupied square or the edge. Each line through the slider (its rank, its file,
// its two diagonals) is read as one byte of occupied flags, a square per bit in order
// along the line, and the count comes from a table, so no ray is walked (Evaluate 1228
// -> 1146 instructions a call against the ray walks).
constexpr std::uint64_t EachRankStart = 0x0101010101010101ull;  // the a-file, or a byte per rank

// The occupied squares as 64 bits, rank * 8 + file, from the eight rank words.
using Occupancy = std::uint64_t;
constexpr int BitOf(Square s) { return (s >> 4) * 8 + (s & 7); }

struct LineTables {
    // [position along the line][occupied flags]: empty squares reached in both directions.
    std::uint8_t reach[8][256];
    // The diagonal (a1-h8 direction) and the antidiagonal through each square, as
    // Occupancy bits, and the files each does not reach, which read as occupied so that
    // a walk stops at the edge there.
    Occupancy diagonal[64];
    Occupancy antidiagonal[64];
    std::uint8_t offDiagonal[64];
    std::uint8_t offAntidiagonal[64];
};

constexpr LineTables MakeLineTables() {
    LineTables t{};
    for (int at = 0; at < 8; ++at)
        for (int flags = 0; flags < 256; ++flags) {
            int n = 0;
            for (int k = at + 1; k < 8 && !(flags >> k & 1); ++k) ++n;
            for (int k = at - 1; k >= 0 && !(flags >> k & 1); --k) ++n;
            t.reach[at][flags] = std::uint8_t(n);
        }
    for (int bit = 0; bit < 64; ++bit) {
        const int rank = bit / 8, file = bit % 8;
        int offDiagonal = 0xFF, offAntidiagonal = 0xFF;
        for (int f = 0; f < 8; ++f) {
            const int up = rank + (f - file);    // the diagonal's rank on file f
            const int down = rank - (f - file);  // the antidiagonal's
            if (up >= 0 && up < 8) {
                t.diagonal[bit] |= Occupancy(1) << (up * 8 + f);
                offDiagonal &= ~(1 << f);
            }
            if (down >= 0 && down < 8) {
                t.antidiagonal[bit] |= Occupancy(1) << (down * 8 + f);
                offAntidiagonal &= ~(1 << f);
            }
        }
        t.offDiagonal[bit] = std::uint8_t(offDiagonal);
        t.offAntidiagonal[bit] = std::uint8_t(offAntidiagonal);
    }
    return t;
}
constexpr LineTables Lines = MakeLineTables();

// Occupied flags of a rank, by file.
inline int RankFlags(Occupancy occupied, int rank) { return int(occupied >> (rank * 8) & 0xFF); }
// Occupied flags of a file, by rank: the file's bits, one a byte, gathered into the top byte.
inline int FileFlags(Occupancy occupied, int file) {
    return int(((occupied >> file) & EachRankStart) * 0x0102040810204080ull >> 56);
}
// Occupied flags of a line with at most one square a file, by file: every byte summed
// into the top one, where no two bits meet.
inline int LineFlags(Occupancy line) { return int(line * EachRankStart >> 56); }

// Empty squares a rook on q reaches up and down its file, and along its rank.
inline int VerticalReach(Occupancy occupied, Square q) { return Lines.reach[q >> 4][FileFlags(occupied, q & 7)]; }
inline int HorizontalReach(Occupancy occupied, Square q) {
    return Lines.reach[q & 7][RankFlags(occupied, q >> 4)];
}
// Empty squares a bishop on q reaches along both diagonals.
inline int DiagonalReach(Occupancy occupied, Square q) {
    const int bit = BitOf(q);
    const int file = q & 7;
    return Lines.reach[file][LineFlags(occupied & Lines.diagonal[bit]) | Lines.offDiagonal[bit]] +
           Lines.reach[file][LineFlags(occupied & Lines.antidiagonal[bit]) | Lines.offAntidiagonal[bit]];
}

// The shelter cost of one file: the nearest own pawn walking away from the king's rank
// (white up to rank 7, black down to rank 2). The start is a plain number: a black king
// on rank 1 starts below the board and finds nothing, like a white king on rank 8.
template <Side Us>
std::int32_t ShieldFileCost(int start) {
    constexpr int Up = SideTraits<Us>::Forward;
    constexpr Piece OwnPawn = SideTraits<Us>::OwnPawn;
    for (int q = start; Us == White ? q < 104 : q > 15; q += Up)
        if (ThisPosition().board[q] == OwnPawn) return ShieldPenalty[RelativeRank<Us>(q >> 4)];
    return MissingShieldPawn;
}

// One king's table, shelter and rook-trap terms, from Us's point of view. Squares are named as white sees
// them and mirrored for black through Relative. They read the king's squares as a game from the standard
// start does: a king on a1/b1 or g1/h1 behind its pawns as castled, a king on b1/c1 or f1/g1 beside a
// corner rook as one that stepped there uncastled.
//
// Shuffled (a Chess960 game) reads them from the position's own start instead, through the castling rights
// it still has (rights live only while the king stands on its start square): a king that may still castle
// has not castled, and its table reads the standard start's e1 whatever square it starts on, so that only
// castling, or a king move that gives the rights up, earns the table's castled squares; and a rook beside it
// whose castling right lives is not shut in, since castling frees it. Without rights the king reads its
// square as in standard chess, so a king castled to g1 or c1 scores as the standard castled king. From the
// standard start every term reads as standard chess's.
template <Side Us, bool Shuffled>
std::int32_t KingTerms(const Setting& setting, std::uint8_t castling) {
    constexpr int Up = SideTraits<Us>::Forward;
    constexpr Piece OwnPawn = SideTraits<Us>::OwnPawn;
    constexpr Piece OwnRook = SideTraits<Us>::OwnRook;
    const Square k = setting.king[Us];
    const Square home = Relative<Us>(k);
    if (!setting.middleGame[Us]) return KingEndPst[home];

    Square tableSquare = home;
    bool shortRookFree = false, longRookFree = false;
    if constexpr (Shuffled) {
        shortRookFree = (castling & SideTraits<Us>::ShortRight) != 0;
        longRookFree = (castling & SideTraits<Us>::LongRight) != 0;
        if (shortRookFree || longRookFree) tableSquare = E1;
    }
    std::int32_t score = KingMiddlePst[tableSquare];
    auto holds = [](Square whiteView, Piece piece) {
        return ThisPosition().board[Relative<Us>(whiteView)] == piece;
    };

    const bool queenSideIntact =
        (home == A1 || home == B1) && holds(B2, OwnPawn) && (holds(A2, OwnPawn) || holds(A3, OwnPawn));
    const bool kingSideIntact =
        (home == G1 || home == H1) && holds(G2, OwnPawn) && (holds(H2, OwnPawn) || holds(H3, OwnPawn));
    if (!queenSideIntact && !kingSideIntact) {
        score -= ShieldFileCost<Us>(k + Up);
        if (FileOf[k] != 0) score -= ShieldFileCost<Us>(k + Up - 1);
        if (FileOf[k] != 7) score -= ShieldFileCost<Us>(k + Up + 1);
    }

    // A rook shut in its corner by the king that has stepped towards it uncastled.
    if (!shortRookFree &&
        ((home == F1 && (holds(G1, OwnRook) || holds(H1, OwnRook))) || (home == G1 && holds(H1, OwnRook))))
        score -= TrappedRook;
    if (!longRookFree &&
        ((home == C1 && (holds(B1, OwnRook) || holds(A1, OwnRook))) || (home == B1 && holds(A1, OwnRook))))
        score -= TrappedRook;
    return score;
}

template <Side Us>
std::int32_t QueenTerms(const Setting& setting, Square q) {
    constexpr Side Them = SideTraits<Us>::Them;
    const Square theirKing = setting.king[Them];
    std::int32_t score = QueenPst[Relative<Us>(q)] - QueenKingDistance * Distance[q][theirKing];
    if (setting.middleGame[Us] && FileOf[q] == FileOf[theirKing]) score += QueenKingFile;
    return score;
}

template <Side Us>
std::int32_t RookTerms(const Setting& setting, Occupancy occupied, Square q) {
    constexpr Side Them = SideTraits<Us>::Them;
    std::int32_t score = RookPst[Relative<Us>(q)];
    if (setting.middleGame[Us]) {
        const Square theirKing = setting.king[Them];
        const Square theirQueen = setting.queen[Them];
        if (FileOf[q] == FileOf[theirKing]) score += RookKingFile;
        if (theirQueen != NoSquare && FileOf[q] == FileOf[theirQueen]) score += RookQueenFile;
        const int rank = RelativeRank<Us>(RankOf[q]);
        const int kingRank = RelativeRank<Us>(RankOf[theirKing]);
        if (rank == 6 && kingRank == 7) score += RookSeventh;
        if (rank == 5 && kingRank > 5) score += RookSixth;
    }
    score += RookVerticalMobility * VerticalReach(occupied, q);
    score += RookHorizontalMobility * HorizontalReach(occupied, q);
    return score;
}

template <Side Us>
std::int32_t BishopTerms(Occupancy occupied, Square q, int bishopsBefore) {
    std::int32_t score = BishopPst[Relative<Us>(q)];
    if (bishopsBefore > 0) score += SecondBishop;
    score += BishopMobility * DiagonalReach(occupied, q);
    return score;
}

template <Side Us>
std::int32_t KnightTerms(Square q) {
    return KnightPst[Relative<Us>(q)];
}

// The index of the lowest set bit of a word that has one. The 32-bit targets have no
// 64-bit instruction for it and the compiler calls the library for std::countr_zero;
// there the two halves are asked in turn.
inline int LowestBit(std::uint64_t bits) {
    if constexpr (sizeof(void*) >= 8) {
        return std::countr_zero(bits);
    } else {
        const std::uint32_t low = std::uint32_t(bits);
        return low != 0 ? std::countr_zero(low) : 32 + std::countr_zero(std::uint32_t(bits >> 32));
    }
}

// The one pass over the board: rooks, bishops and knights scored and counted, last
// bishop squares noted, and, when the pawn table missed, the pawns gathered too.
// Kings and queens are scored from their squares in the ply record instead. A rank's
// eight cells are read as one word and only the cells of the wanted types are visited,
// in the order a1, b1, ... h8, so empty squares, kings and queens cost nothing. (Rank
// words, with the material rules skipped: Evaluate 2034 -> 1228 instructions a call.)
template <bool GatherPawns>
std::int32_t ScanBoard(const Setting& setting, UnitCounts counts[2], Square lastBishop[2], PawnFiles& files) {
    PositionState& pos = ThisPosition();
    static_assert(std::endian::native == std::endian::little, "a rank's word holds file a in its low byte");
    static_assert(Rook == 3 && Bishop == 4 && Knight == 5 && Pawn == 6, "the wanted types are a range");
    constexpr std::uint64_t EachCell = EachRankStart;
    constexpr std::uint64_t CellTop = EachCell * 8;  // bit 3 of every cell, above any type
    std::uint64_t rankCells[8];
    Occupancy occupied = 0;
    for (int rank = 0; rank < 8; ++rank) {
        std::uint64_t cells;
        std::memcpy(&cells, &pos.board[rank * 16], sizeof cells);
        rankCells[rank] = cells;
        // A piece has bit 6 or 7 set; both land on bit 7 of its cell, and the eight
        // cells' bits 7 gather into one byte.
        const std::uint64_t pieces = (cells | cells << 1) & (EachCell * 0x80);
        occupied |= Occupancy((pieces >> 7) * 0x0102040810204080ull >> 56) << (rank * 8);
    }
    std::int32_t score = 0;
    for (int rank = 0; rank < 8; ++rank) {
        const std::uint64_t cells = rankCells[rank];
        // Adding 8 - t to a cell's type carries into bit 3 exactly when the type is t or more.
        const std::uint64_t types = cells & (EachCell * TypeMask);
        const std::uint64_t fromRook = (types + EachCell * (8 - Rook)) & CellTop;
        const std::uint64_t fromPawn = (types + EachCell * (8 - Pawn)) & CellTop;
        std::uint64_t wanted = GatherPawns ? fromRook : fromRook & ~fromPawn;
        for (; wanted != 0; wanted &= wanted - 1) {
            const Square s = Square(rank * 16 + (LowestBit(wanted) >> 3));
            switch (pos.board[s]) {
                case WhiteRook:
                    ++counts[White].rooks;
                    score += RookTerms<White>(setting, occupied, s);
                    break;
                case BlackRook:
                    ++counts[Black].rooks;
                    score -= RookTerms<Black>(setting, occupied, s);
                    break;
                case WhiteBishop:
                    score += BishopTerms<White>(occupied, s, counts[White].bishops++);
                    lastBishop[White] = s;
                    break;
                case BlackBishop:
                    score -= BishopTerms<Black>(occupied, s, counts[Black].bishops++);
                    lastBishop[Black] = s;
                    break;
                case WhiteKnight:
                    ++counts[White].knights;
                    score += KnightTerms<White>(s);
                    break;
                case BlackKnight:
                    ++counts[Black].knights;
                    score -= KnightTerms<Black>(s);
                    break;
                case WhitePawn:
                    if constexpr (GatherPawns) AddPawn<White>(files, s);
                    break;
                case BlackPawn:
                    if constexpr (GatherPawns) AddPawn<Black>(files, s);
                    break;
                default: break;
            }
        }
    }
    return score;
}

}  // namespace

std::int32_t Evaluate(std::uint8_t ply, std::int32_t alpha, std::int32_t beta) {
    const PlyState& state = ThisPosition().plies[ply];
    const std::int32_t whiteMaterial = state.material[White];
    const std::int32_t blackMaterial = state.material[Black];

    // 1-2. Material alone, and the early exit when it lies far outside a null window.
    const std::int64_t diff = std::int64_t(whiteMaterial) - blackMaterial;
    if (std::int64_t(beta) - alpha == 1 && whiteMaterial > EarlyExitMaterial &&
        blackMaterial > EarlyExitMaterial) {
        const std::int64_t d = state.side == White ? diff : -diff;
        if (d + EarlyExitMargin < alpha || d - EarlyExitMargin > beta) return std::int32_t(d);
    }

    // 3. Modes: a side plays the middle game while the enemy queen and material are on.
    Setting setting;
    setting.king[White] = state.kingSquare[White];
    setting.king[Black] = state.kingSquare[Black];
    setting.queen[White] = state.queenSquare[White];
    setting.queen[Black] = state.queenSquare[Black];
    setting.middleGame[White] = setting.queen[Black] != NoSquare && blackMaterial > MiddleGameMaterial;
    setting.middleGame[Black] = setting.queen[White] != NoSquare && whiteMaterial > MiddleGameMaterial;
    const Square whiteKing = setting.king[White];
    const Square blackKing = setting.king[Black];

    // 4. Against a lone king (pawns count as material) the kings belong together.
    std::int32_t s = 0;
    if (blackMaterial == 0) s -= BareKingDistance * Distance[whiteKing][blackKing];
    if (whiteMaterial == 0) s += BareKingDistance * Distance[whiteKing][blackKing];

    // 5-6. Kings, read from the position's own start in a Chess960 game. Without castling
    // rights both readings agree, so the rights byte at hand is asked first.
    if (state.castling != 0 && Chess960.on) [[unlikely]]
        s += KingTerms<White, true>(setting, state.castling) - KingTerms<Black, true>(setting, state.castling);
    else
        s += KingTerms<White, false>(setting, 0) - KingTerms<Black, false>(setting, 0);

    // 7-8. Tracked queens; any other queen counts through material alone.
    UnitCounts counts[2] = {};
    if (setting.queen[White] != NoSquare) {
        counts[White].queens = 1;
        s += QueenTerms<White>(setting, setting.queen[White]);
    }
    if (setting.queen[Black] != NoSquare) {
        counts[Black].queens = 1;
        s -= QueenTerms<Black>(setting, setting.queen[Black]);
    }

    // 9-10. Rooks, bishops and knights in one scan, then the pawns and the material.
    Square lastBishop[2] = {NoSquare, NoSquare};
    PawnFiles files;
    PawnTerms pawns;
    PawnEntry& slot = PawnTable[PawnSlot(state.pawnKey)];
    const PawnData stored = ReadPawnEntry(slot);
    if (stored.pawnKey == state.pawnKey) {
        s += ScanBoard<false>(setting, counts, lastBishop, files);
        pawns = PawnTermsOf(stored);
    } else {
        ResetPawnFiles(files);
        s += ScanBoard<true>(setting, counts, lastBishop, files);
        pawns = FinishPawns(files, slot, state.pawnKey);
    }
    counts[White].pawns = pawns.count[White];
    counts[Black].pawns = pawns.count[Black];
    s += pawns.score + std::int32_t(diff);

    // 11-12. Material rules, then the side to move's point of view.
    // Every rule needs a side with at most two units, so most positions skip the call.
    if (counts[White].Total() <= 2 || counts[Black].Total() <= 2)
        s = ApplyEndgameRules(s, counts[White], counts[Black], whiteKing, blackKing, lastBishop[White],
                              lastBishop[Black]);
    return state.side == White ? s : -s;
}

namespace {

constexpr bool HasMinor(const UnitCounts& u) { return u.knights > 0 || u.bishops > 0; }

// Rules 1-2: the side Strong against a lone king, from white's point of view. A rook, a
// queen or two bishops drive the lone king to the corners of its own side's table, read
// through the rank mirror (a white king to a1 and h8, a black one to a8 and h1); bishop
// and knight drive it to the corners of the bishop's colour on the board, whichever side
// is bare. That difference is the one asymmetry of the rules and is intended: the pair
// can only mate in a corner its bishop reaches.
template <Side Strong>
inline std::int32_t LoneKingRules(std::int32_t s, const UnitCounts& strong, int total, Square loneKing,
                                  Square strongBishop) {
    constexpr std::int32_t Sign = SideTraits<Strong>::Sign;
    const Square ownView = Relative<Opponent(Strong)>(loneKing);
    const bool bishopAndKnight = strong.bishops > 0 && strong.knights > 0;
    if (strong.queens > 0 || strong.rooks > 0 || strong.bishops > 1 || bishopAndKnight)
        s += Sign * MatingMaterial;
    if (strong.queens > 0 || strong.rooks > 0) s += Sign * MateCornerDark[ownView];
    if (strong.bishops > 1) s += Sign * MateCornerDark[ownView];
    if (bishopAndKnight) {
        const bool dark = SquareColour[strongBishop] == 1;
        s += Sign * BishopKnightCorner * (dark ? MateCornerDark[loneKing] : MateCornerLight[loneKing]);
    }
    if ((total == 1 && strong.knights > 0) || (total == 1 && strong.bishops > 0) ||
        (total == 2 && strong.knights > 1))
        s = 0;
    return s;
}

// The drawish endings that favour one side's material, us against them: each divides.
// Divisions truncated towards zero compose, so the order of these rules does not matter.
template <Side Us>
inline std::int32_t DrawishRules(std::int32_t s, const UnitCounts& us, const UnitCounts& them, int usTotal,
                                 int themTotal) {
    const bool theirMinor = HasMinor(them);
    // 3. One unit each: a rook against a minor, a pawn against a minor.
    if (usTotal == 1 && themTotal == 1) {
        if (us.rooks > 0 && theirMinor) s /= DrawishDivisor;
        if (us.pawns > 0 && theirMinor) s /= DrawishDivisor;
    }
    // 4. Two units against one: two pawns against a minor; two knights.
    if ((usTotal == 2 && themTotal == 1) || (usTotal == 1 && themTotal == 2)) {
        if (us.pawns == 2 && theirMinor) s /= DrawishDivisor;
        if (us.knights == 2) s /= DrawishDivisor;
    }
    // 5-6. Three pawns against a minor piece.
    if (usTotal == 3 && themTotal == 1 && us.pawns == 3 && theirMinor) s /= DrawishDivisor;
    // 7. Two knights against a minor and a pawn.
    if (usTotal == 2 && themTotal == 2 && us.knights == 2 && theirMinor && them.pawns == 1) s /= DrawishDivisor;
    // 8-11. Two knights facing a minor piece with two pawns, or a knight with three.
    if (usTotal == 2 && themTotal == 3 && us.knights == 2 && theirMinor && them.pawns == 2) s /= DrawishDivisor;
    if (usTotal == 2 && themTotal == 4 && us.knights == 2 && them.knights > 0 && them.pawns == 3)
        s /= DrawishDivisor;
    return s;
}

}  // namespace

std::int32_t ApplyEndgameRules(std::int32_t s, const UnitCounts& w, const UnitCounts& b, Square whiteKing,
                               Square blackKing, Square whiteBishop, Square blackBishop) {
    const int wT = w.Total();
    const int bT = b.Total();
    if (wT > 2 && bT > 2) return s;  // every rule needs a side with at most two units

    // 1-2. A lone king.
    if (wT == 0) s = LoneKingRules<Black>(s, b, bT, whiteKing, blackBishop);
    if (bT == 0) s = LoneKingRules<White>(s, w, wT, blackKing, whiteBishop);
    // 3-4. Minor pieces alone: one each is a dead draw, two against one drawish.
    if (wT == 1 && bT == 1 && HasMinor(w) && HasMinor(b)) s = 0;
    if ((wT == 2 && bT == 1) || (wT == 1 && bT == 2)) {
        if (w.queens == 0 && w.rooks == 0 && w.pawns == 0 && b.queens == 0 && b.rooks == 0 && b.pawns == 0)
            s /= DrawishDivisor;
    }
    // 3-11. The drawish endings of either side.
    s = DrawishRules<White>(s, w, b, wT, bT);
    return DrawishRules<Black>(s, b, w, bT, wT);
}

void EvalCommand() { WriteLine("Evaluation: " + std::to_string(Evaluate(0, -Infinity, Infinity))); }
