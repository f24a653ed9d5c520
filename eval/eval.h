// eval/eval.h: the static evaluation.
#pragma once
#include <cstdint>

#include "position/move.h"

// The units of one side that the endgame rules weigh: kings are not counted, and of the
// queens only the tracked one (queenSquare), so a promoted second queen is not.
struct UnitCounts {
    int pawns;
    int knights;
    int bishops;
    int rooks;
    int queens;  // 0 or 1
    constexpr int Total() const { return pawns + knights + bishops + rooks + queens; }
};

// Pawn-structure score from white's point of view, and the pawns of each side.
struct PawnTerms {
    std::int32_t score;
    std::uint8_t count[2];  // white, black
};

// Score of PlyStack[ply]'s position from its side to move, in centipawns. alpha and
// beta matter only for the early exit of a null window when material alone is far
// outside it. Scans the board once. The pawn terms of the Board's pawns, whose key is
// PlyStack[ply].pawnKey, are read from the pawn table when its slot holds that key,
// otherwise computed in the scan and stored there over whatever the slot held; the
// slot is all it writes.
std::int32_t Evaluate(std::uint8_t ply, std::int32_t alpha, std::int32_t beta);

// The score (white's point of view, every other term already summed) corrected for
// material that the sum misjudges: mating material against a lone king, dead draws,
// and drawish endings divided by ten, rule after rule. The bishop squares are each
// side's last bishop found, read only when that side has a bishop.
std::int32_t ApplyEndgameRules(std::int32_t score, const UnitCounts& white, const UnitCounts& black,
                               Square whiteKing, Square blackKing, Square whiteBishop, Square blackBishop);

// eval: "Evaluation: <score>" of the current position with the full window.
void EvalCommand();
