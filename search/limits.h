// search/limits.h: what GO asked for, and the MultiPV option.
#pragma once
#include <cstdint>

#include "position/board.h"
#include "search/strength.h"

struct SearchLimitsRecord {
    std::uint8_t depth;     // 0 = none
    std::int32_t movetime;  // ms, 0 = none
    std::int32_t wtime;     // ms
    std::int32_t btime;
    std::int32_t winc;
    std::int32_t binc;
    std::uint8_t mate;  // moves; 0 = none: ends the search on a mate that short
    bool infinite;
    std::uint8_t movestogo;         // 0 = none
    std::int32_t nodes;             // 0 or less = none: stops the search as STOP at that count
    bool clockGiven;                // wtime or btime was on the line
    bool movetimeGiven;             // movetime was on the line, whatever its value
    std::uint16_t multiPv;          // root lines to find: MultiPV, or a strength level's own; 0 = one
    std::int32_t moveOverhead;      // ms: the Move Overhead option when GO came
    StrengthPlan strength;          // from UCI_LimitStrength and UCI_Elo; inactive when zero
    bool helpers;                   // the pool's helpers search beside the search thread
    bool tablebases;                // the endgame tables loaded are probed (never in bench)
    int searchMoveCount;            // 0 = every legal root move
    Move searchMoves[SlotsPerPly];  // the legal moves searchmoves named, in its order
};
// Written by the GO handler before the search thread starts; the ponder word is
// PonderSearch (search/control.h).
extern SearchLimitsRecord SearchLimits;

// The MultiPV option: root lines each iteration finds and reports, up to one per legal
// move of any position (fewer are printed where the root has fewer moves). Command loop
// only; GO copies it into SearchLimits.
constexpr int MaxMultiPv = 500;
extern int MultiPvOption;

// The Move Overhead option (ms): what the controller and the way to it take per move,
// kept off a movetime, and off a clock where it is more than the clock's own margin.
// Command loop only; GO copies it into SearchLimits.
constexpr std::int32_t DefaultMoveOverhead = 30;
constexpr std::int32_t MaxMoveOverhead = 5000;
extern std::int32_t MoveOverheadOption;
void SetMoveOverhead(std::int32_t ms);

// Every field of SearchLimits to 0 / false but moveOverhead, the option's value, and
// PonderSearch cleared.
void ResetSearchLimits();
// Adds a legal root move to searchmoves' list, in the order named; one already there, or
// one past SlotsPerPly moves, is left out.
void AddSearchMove(Move move);
// True when the running search ends by itself: a depth, movetime, clock or node limit,
// no infinite, not pondering. Such a search needs no controller to answer.
bool SearchEndsByItself();
// The search ends only at STOP (or PONDERHIT): go infinite, or go mate with no other
// limit while no mate short enough is proven.
bool WaitsForController(bool mateProven);
// With no controller left, the iteration after which a search that only STOP or PONDERHIT
// would end answers: for go mate N one deep enough to prove that mate, else the first.
// 0 when its own limits end it (a depth, a movetime, a clock, a node count, a strength).
int UnattendedDepth();
// A completed iteration's score proves a mate for the side to move in at most
// SearchLimits.mate moves.
bool MateLimitReached(std::int32_t score);
// searchmoves names this move, or names none.
bool RootMoveAllowed(Move m);
// The MultiPV option's setter: lines 1..MaxMultiPv.
void SetMultiPv(std::int32_t lines);
