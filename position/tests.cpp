// position/tests.cpp: TEST and perft.
#include "position/tests.h"

#include <string>

#include "base/clock.h"
#include "base/console.h"
#include "base/words.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/movemake.h"

// Counts the legal move sequences of a given depth, and at each node visited checks the capture
// generator's count against the full generator's. The recursion adds its leaves to the shared
// PerftNodes, which the callers reset before a run and read after it: once a depth in the timed
// test, once a root move in the divided count.
std::uint64_t PerftNodes = 0;

namespace {

// Flattened: the make, unmake and generator calls of the loop are inlined into it
// (perft 5 -7% instructions). Shuffled: Chess960's castling, picked once at the root.
template <bool Shuffled>
[[gnu::flatten]] void PerftFor(std::uint8_t depthLeft, std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    const std::uint8_t next = std::uint8_t(ply + 1);
    CopyPlyState(ply, next);  // the capture list is generated for the same position one ply up
    GenerateMovesFor<Shuffled>(ply);
    GenerateCaptures(next);
    // Read before the loop, because the recursion generates its own moves into record next.
    const std::int32_t captureCount = pos.plies[next].moveCount;
    std::int32_t tacticalCount = 0;
    const int first = FirstSlot(ply);
    const int last = first + pos.plies[ply].moveCount;
    // The recursion ends here, so depthLeft must start at 1 or more; 0 would miss this case and
    // wrap to 255.
    if (depthLeft == 1) {
        const MoveGuard guard = GuardMoves(ply);  // one look for checks and pins per node
        for (int slot = first; slot < last; ++slot) {
            const Move move = pos.moves.moves[slot];
            if (IsTactical(move)) ++tacticalCount;  // legal or not, as the capture list holds it
            if (IsLegalLeafMoveFor<Shuffled>(move, ply, guard)) ++PerftNodes;
        }
    } else {
        for (int slot = first; slot < last; ++slot) {
            const Move move = pos.moves.moves[slot];
            if (IsTactical(move)) ++tacticalCount;
            // A rejected make has already restored the Board, so the unmake must be skipped too.
            if (!MakeMoveFor<Shuffled>(move, ply)) continue;
            PerftFor<Shuffled>(std::uint8_t(depthLeft - 1), next);
            UnmakeMoveFor<Shuffled>(move, ply);
        }
    }
    // Only the counts are compared, not the moves. By now every make is undone, so the board
    // printed is this node's; "2: 5/4" means that at ply 2 the full list held five tactical moves
    // and the capture list four.
    if (tacticalCount != captureCount) {
        PrintBoard();
        WriteUnflushedLine(std::to_string(ply) + ": " + std::to_string(tacticalCount) + "/" +
                           std::to_string(captureCount));
    }
}

}  // namespace

void Perft(std::uint8_t depthLeft, std::uint8_t ply) {
    return WithCastlingRule([&](auto shuffled) { return PerftFor<shuffled>(depthLeft, ply); });
}

void PerftTest(std::uint8_t depth, std::string_view fen) {
    LoadFen(fen);
    double nps = 0;
    for (int level = 1; level <= depth; ++level) {
        PerftNodes = 0;
        StartClock();
        Perft(std::uint8_t(level), 0);
        const std::int32_t ms = std::int32_t(ElapsedMs());
        // For example, 50000 nodes in 20 ms give 2500000 a second.
        if (ms > 0) nps = double(PerftNodes) / ms * 1000;  // a 0 ms depth repeats the last speed
        WriteUnflushedLine("Depth=" + std::to_string(level) + " Nodes=" + std::to_string(PerftNodes) +
                           " Time=" + FormatReal(ms / 1000.0) + " NPS=" + FormatReal(nps));
    }
}

void PrintBoard() {
    for (int rank = 7; rank >= 0; --rank) {
        std::string line;
        for (int file = 0; file < 8; ++file) {
            const Piece cell = Board[rank * 16 + file];
            // An empty cell lacks WhiteBit, so it reads row 1, letter 0, a dot; 0x45 reads row 0,
            // letter 5, N.
            line += PieceLetters[cell & WhiteBit ? 0 : 1][TypeOf(cell)];
        }
        WriteLine(line);
    }
}

void PerftCommand(int depth) {
    PositionState& pos = ThisPosition();
    GenerateMoves(0);
    const int first = FirstSlot(0);
    const int last = first + pos.plies[0].moveCount;
    std::uint64_t total = 0;
    for (int slot = first; slot < last; ++slot) {
        const Move move = pos.moves.moves[slot];
        if (!MakeMove(move, 0)) continue;
        // At depth 1 the root move is itself the one leaf.
        PerftNodes = 1;
        if (depth > 1) {
            PerftNodes = 0;
            Perft(std::uint8_t(depth - 1), 1);
        }
        UnmakeMove(move, 0);
        total += PerftNodes;
        char text[6];
        MoveText(move, text);
        WriteLine(std::string(text) + ": " + std::to_string(PerftNodes));
    }
    WriteLine("");
    WriteLine("Nodes searched: " + std::to_string(total));
}
