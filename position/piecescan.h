// position/piecescan.h: the walk over one side's pieces on a board.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "position/piece.h"
#include "position/square.h"

// Calls visit(square) for each square of board whose cell has the colour bit Colour, in the
// generators' scan order a1, b1, ... h8. A rank's cells are read a machine word at a
// time (the whole rank on 64-bit targets, half of it on 32-bit ones), so empty squares
// and the other side's pieces cost nothing; visit must not change the Board. Always
// inlined: each generator's loop is then one function, as the generators measure best.
// (Rank words: perft 5 -16% instructions; half-rank words on 32-bit targets: i386 perft
// -4.5%; a scan not inlined: the full generator 5% more instructions.)
template <Piece Colour, class Visit>
[[gnu::always_inline]] inline void ForEachPieceOf(const Piece* board, Visit&& visit) {
    static_assert(std::endian::native == std::endian::little, "a word holds its lowest file in its low byte");
    using Word = std::conditional_t<sizeof(void*) >= 8, std::uint64_t, std::uint32_t>;
    constexpr Word ColourBits = Word(0x0101010101010101ull) * Colour;
    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; file += int(sizeof(Word))) {
            Word cells;
            std::memcpy(&cells, &board[rank * 16 + file], sizeof cells);
            for (Word marks = cells & ColourBits; marks != 0; marks &= marks - 1)
                visit(Square(rank * 16 + file + (std::countr_zero(marks) >> 3)));
        }
    }
}
