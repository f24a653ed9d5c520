// position/castling.cpp: the routes of shuffled-back-rank castling, read from the FEN.
#include "position/castling.h"

#include <algorithm>

#include "base/console.h"

// Turns a FEN castling field into a byte of rights and, for each right kept, a route that move
// generation and CastlingRightOf read. ReadChess960Castling finds the king and rook a letter
// means, and FillRoute derives the squares from them into this shared table. The Board and record
// 0's king squares must be filled first; LoadFen does so, and puts the old table back when it
// refuses a position.
ShuffledCastling Chess960;

namespace {

// The squares of route from its king and rook, on the back rank base.
void FillRoute(CastlingRoute& route, Square king, Square rook, bool isShort, Square base) {
    route.king = king;
    route.rook = rook;
    route.kingEnd = Square(base + (isShort ? 6 : 2));
    route.rookEnd = Square(base + (isShort ? 5 : 3));
    route.emptyCount = 0;
    route.pathCount = 0;
    // King e1 and rook a1 (4 and 0) end on c1 and d1 (2 and 3): the scan runs 0 to 4 and keeps b1,
    // c1 and d1. Only the rook crosses b1, so kingPath leaves it out.
    const int low = std::min({king, rook, route.kingEnd, route.rookEnd});
    const int high = std::max({king, rook, route.kingEnd, route.rookEnd});
    const auto between = [](int s, int a, int b) { return s >= std::min(a, b) && s <= std::max(a, b); };
    for (int s = low; s <= high; ++s) {
        if (s == king || s == rook) continue;
        if (between(s, king, route.kingEnd) || between(s, rook, route.rookEnd))
            route.mustBeEmpty[route.emptyCount++] = Square(s);
    }
    const int step = route.kingEnd >= king ? 1 : -1;
    // The end test follows the write, so a king already on its end square still gets a path of one
    // square.
    for (int s = king;; s += step) {
        route.kingPath[route.pathCount++] = Square(s);
        if (s == route.kingEnd) break;
    }
}

}  // namespace

std::uint8_t ReadChess960Castling(const std::string& field) {
    std::uint8_t rights = 0;
    for (const char ch : field) {
        const bool white = (ch >= 'A' && ch <= 'H') || ch == 'K' || ch == 'Q';
        const bool black = (ch >= 'a' && ch <= 'h') || ch == 'k' || ch == 'q';
        if (!white && !black) continue;
        const Side side = white ? White : Black;
        const Square base = side == White ? A1 : A8;
        const Piece rookPiece = ColourBit(side) | Rook;
        const Square king = PlyStack[0].kingSquare[side];
        const int kingFile = king & 7;
        const bool kingHome = (king & 0x70) == base;
        int rookFile = -1;
        if (kingHome && (ch == 'K' || ch == 'k')) {
            for (int f = 7; f > kingFile && rookFile < 0; --f)
                if (Board[base + f] == rookPiece) rookFile = f;
        } else if (kingHome && (ch == 'Q' || ch == 'q')) {
            for (int f = 0; f < kingFile && rookFile < 0; ++f)
                if (Board[base + f] == rookPiece) rookFile = f;
        } else if (kingHome && ch != 'K' && ch != 'k' && ch != 'Q' && ch != 'q') {
            const int f = white ? ch - 'A' : ch - 'a';
            if (f != kingFile && Board[base + f] == rookPiece) rookFile = f;
        }
        if (rookFile < 0) {
            Diagnose(std::string("position: castling right '") + ch + "' has no " + (kingHome ? "rook" : "king") +
                     " to castle with; dropped");
            // The dropped right's route keeps its old contents, so the right's bit must be tested
            // before its route is used.
            continue;
        }
        const bool isShort = rookFile > kingFile;
        const std::uint8_t right =
            side == White ? (isShort ? WhiteShort : WhiteLong) : (isShort ? BlackShort : BlackLong);
        // A later letter for the same right overwrites the route: with the king on e1 and rooks on
        // g1 and h1, KG ends with the g1 rook.
        FillRoute(Chess960.routes[RouteIndex(right)], king, Square(base + rookFile), isShort, base);
        rights |= right;
    }
    return rights;
}
