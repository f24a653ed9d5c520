// position/castling.h: castling from shuffled back ranks (UCI_Chess960). Each right's king
// and rook squares are fixed when the position is loaded; a castling move is the king
// taking its own rook, and the standard games never come here.
#pragma once
#include <cstdint>
#include <string>

#include "position/board.h"

// One right's walk: the king to the g or c file, the rook to the f or d file.
struct CastlingRoute {
    Square king, rook;        // where they stand while the right lives
    Square kingEnd, rookEnd;  // where castling puts them
    std::uint8_t emptyCount;  // squares in mustBeEmpty
    std::uint8_t pathCount;   // squares in kingPath
    Square mustBeEmpty[8];    // every square either piece crosses or lands on, but theirs
    Square kingPath[8];       // the king's square to its end: none may be attacked
};

struct ShuffledCastling {
    bool on;                  // set by LoadFen: the loaded game castles by these routes
    CastlingRoute routes[4];  // by RouteIndex of the right
};
// Written by LoadFen only, read by the generator and the makes; shared by every thread.
extern ShuffledCastling Chess960;

// WhiteShort, WhiteLong, BlackShort, BlackLong as 0..3.
constexpr int RouteIndex(std::uint8_t right) {
    return right == WhiteShort ? 0 : right == WhiteLong ? 1 : right == BlackShort ? 2 : 3;
}

// The right that move from..to of side's king castles with, given the rights of the
// record it is made from (the rook of a living right stands on its square, so no king
// step ever lands there); 0 for any other move.
inline std::uint8_t CastlingRightOf(const PlyState& state, Side side, Square from, Square to) {
    const std::uint8_t shortRight = side == White ? WhiteShort : BlackShort;
    const std::uint8_t longRight = side == White ? WhiteLong : BlackLong;
    const CastlingRoute& s = Chess960.routes[RouteIndex(shortRight)];
    const CastlingRoute& l = Chess960.routes[RouteIndex(longRight)];
    if ((state.castling & shortRight) && s.rook == to && s.king == from) return shortRight;
    if ((state.castling & longRight) && l.rook == to && l.king == from) return longRight;
    return 0;
}

// Reads a castling field in either form, X-FEN's K/Q/k/q (the outermost rook on that side
// of the king) or the rook files A-H/a-h, against the pieces on the Board and the kings
// of record 0; fills the routes of the rights it keeps and returns them. Other letters,
// '-' among them, are ignored; a right without its king on the back rank or its rook
// on the named square is dropped with a diagnostic.
std::uint8_t ReadChess960Castling(const std::string& field);
