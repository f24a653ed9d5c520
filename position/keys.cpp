// position/keys.cpp: the Zobrist keys.
#include "position/keys.h"

#include "base/random.h"
#include "position/board.h"

// Fills the Zobrist tables from the random generator and hashes a position from scratch by xoring
// one entry per feature. Since xor undoes itself, the make functions update the same keys move by
// move, so both ways must use the same entries. InitKeys has to run before either, and drawing
// again invalidates keys computed earlier.
std::uint64_t PieceKeys[13][128];
std::uint64_t CastleKeys[5];
std::uint64_t EpKeys[256];
std::uint32_t PawnKeys[3][128];
std::uint64_t SideKey;

namespace {
std::uint64_t Draw() { return RandomBelow(65536); }
}  // namespace

std::uint32_t Random32() {
    // Named locals fix which draw comes first; the operands of a single | expression could be
    // evaluated in either order.
    const std::uint64_t high = Draw();
    const std::uint64_t low = Draw();
    return std::uint32_t(high << 16 | low);
}

std::uint64_t Random64() {
    const std::uint64_t d1 = Draw();
    const std::uint64_t d2 = Draw();
    const std::uint64_t d3 = Draw();
    const std::uint64_t d4 = Draw();
    // Draws of 1, 2, 3 and 4 give 0x0001000400030002.
    return d1 << 48 | d4 << 32 | d3 << 16 | d2;
}

void InitKeys() {
    // The order of the draws decides which value lands in which entry.
    for (int piece = 1; piece <= 12; ++piece)
        for (int square = 0; square < 128; ++square) PieceKeys[piece][square] = Random64();
    for (int right = 1; right <= 4; ++right) CastleKeys[right] = Random64();
    for (int square = 0; square < 256; ++square) EpKeys[square] = Random64();
    for (int colour = 1; colour <= 2; ++colour)
        for (int square = 0; square < 128; ++square) PawnKeys[colour][square] = Random32();
    // The zero lets a key xor its en passant entry without testing for NoSquare.
    EpKeys[NoSquare] = 0;  // drawn above like the others, then dropped: no square, no key
    SideKey = Random64();
}

// All plies share one board, so ply must be the one the board currently stands at.
std::uint64_t ComputeKey(std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    const PlyState& state = pos.plies[ply];
    std::uint64_t key = 0;
    for (int square = 0; square < 128; ++square)
        if (OnBoard(square) && pos.board[square] != Empty)
            key ^= PieceKeys[PieceIndex(pos.board[square])][square];
    // These indices must match the ones DropRight and DropChess960Rights xor out.
    if (state.castling & WhiteShort) key ^= CastleKeys[1];
    if (state.castling & WhiteLong) key ^= CastleKeys[2];
    if (state.castling & BlackShort) key ^= CastleKeys[3];
    if (state.castling & BlackLong) key ^= CastleKeys[4];
    key ^= EpKeys[state.epSquare];
    if (state.side == Black) key ^= SideKey;
    return key;
}

// A board without pawns gives 0.
std::uint32_t ComputePawnKey() {
    PositionState& pos = ThisPosition();
    std::uint32_t key = 0;
    for (int square = 0; square < 128; ++square) {
        if (!OnBoard(square)) continue;
        if (pos.board[square] == WhitePawn) key ^= PawnKeys[1][square];
        if (pos.board[square] == BlackPawn) key ^= PawnKeys[2][square];
    }
    return key;
}
