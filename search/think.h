// search/think.h: the search, its driver thread and the GO command.
#pragma once
#include <cstdint>
#include <string>

#include "base/words.h"
#include "position/board.h"
#include "search/strength.h"

struct SearchLimitsRecord {
    std::uint8_t depth;      // 0 = none
    std::int32_t movetime;   // ms, 0 = none
    std::int32_t wtime;      // ms
    std::int32_t btime;
    std::int32_t winc;
    std::int32_t binc;
    std::uint8_t mate;       // moves; 0 = none: ends the search on a mate that short
    bool infinite;
    std::uint8_t movestogo;  // 0 = none
    std::int32_t nodes;      // 0 or less = none: stops the search as STOP at that count
    bool clockGiven;         // wtime or btime was on the line
    bool movetimeGiven;      // movetime was on the line, whatever its value
    std::uint8_t multiPv;    // root lines to find, from the MultiPV option; 0 = one
    StrengthPlan strength;   // from UCI_LimitStrength and UCI_Elo; inactive when zero
    int searchMoveCount;     // 0 = every legal root move
    Move searchMoves[SlotsPerPly];  // the legal moves searchmoves named, in its order
};
// Written by the GO handler before the search thread starts; the ponder word is
// PonderSearch (search/control.h).
extern SearchLimitsRecord SearchLimits;

// Search-thread state (written by that thread only).
extern std::int64_t NodeCount;
extern std::int64_t LastNps;
extern std::int32_t TimeBudget;   // ms; 0 or less = no limit
extern std::int32_t SoftLimit;    // ms; 0 = none
extern bool MateWhilePondering;

// The MultiPV option: root lines each iteration finds and reports. Command loop only;
// GO copies it into SearchLimits.
constexpr int MaxMultiPv = 32;
extern int MultiPvOption;

constexpr std::int32_t Infinity = 100000;
constexpr std::int32_t MateScore = 99999;      // mated at ply p scores p - 99999
constexpr std::int32_t MateThreshold = 99900;  // |score| above it is a mate score

// A principal variation: words[0] = n, words[1..n] deepest first, words[n] the move at
// the line's own node.
constexpr int PvCapacity = 50;
struct PvLine {
    std::int32_t words[PvCapacity + 1];
};

std::int32_t AlphaBeta(std::int32_t alpha, std::int32_t beta, std::uint8_t depth, std::uint8_t ply,
                       bool nullAllowed, PvLine& line);
std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::uint8_t ply);
std::int32_t SearchRoot(std::uint8_t depth, std::uint8_t ply, PvLine& line);
void StorePv(std::int32_t score, std::uint8_t depth, const PvLine& line);
bool IsRepetition(std::uint8_t ply);
// The poll a node runs at every 100000th node: true (and StopFlag set) when the search
// must stop; otherwise it reports "info nodes N nps X" once time has passed.
bool PollStop();
// The time-limit half of the poll, also asked every 1024th node: true (and StopFlag set)
// when the budget is spent, or a mate found while pondering is to be answered.
bool TimeIsUp(std::int64_t elapsed);
// "cp N", "mate N" or "mate -N" for a root score, appended to out.
void AppendScoreText(LineBuffer& out, std::int32_t score);

// Every field of SearchLimits to 0 / false.
void ResetSearchLimits();
// The time budget of GO: fills TimeBudget and SoftLimit from
// SearchLimits, the side to move of record 0 and whether the search ponders.
void ComputeTimeBudget(bool ponder);
// The driver: budget, root list, iterative deepening, the bestmove line.
void SearchThread();
// The answer to GO for the best line: its move, and the expected reply when the Ponder
// option is on and the line has one. An empty line names the first root move, or 0000
// when the root has no legal move (legalCount 0).
void BuildBestmove(LineBuffer& out, const PvLine& best, int legalCount);
// GO's words into SearchLimits and PonderSearch, after ResetSearchLimits. A number word
// that is not a decimal integer is diagnosed and leaves its field as it was.
void ReadGoLimits(std::string& rest);
// GO: reads the limits, clears StopFlag and starts SearchThread.
void GoCommand(std::string& rest);
// True when the running search ends by itself: a depth, movetime or clock limit, no
// infinite, not pondering. The command loop waits for such a search at end of input.
bool SearchEndsByItself();
// SETOPTION MultiPV: a whole number 1..MaxMultiPv, or refused with a diagnostic.
void MultiPvOptionCommand(std::string& rest);
// bench: fixed positions to a fixed depth; "Nodes searched: <n>", "Nodes/second: <nps>".
void BenchCommand(std::string& rest);
