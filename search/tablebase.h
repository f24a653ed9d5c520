// search/tablebase.h: Syzygy endgame tables: loading them (SyzygyPath), ranking the root
// moves by them, and the search's probes of the positions they cover.
#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>

#include "position/board.h"

// Whether this build can read the tables at all; without it the options are not offered.
extern const bool TablebasesBuilt;

// Command-loop state, written with no search running.
extern int TablebasePieces;    // pieces of the largest table loaded; 0 when none is
extern int SyzygyProbeDepth;   // plies a node must have left to probe
extern bool SyzygyFiftyMoves;  // a win or loss the fifty-move rule turns is a draw
extern int SyzygyProbeLimit;   // the most pieces a probed position may have

// Search state, set by TakeTablebaseOptions (GO, before the search thread starts) and
// BeginTablebaseSearch (the search thread, before the helpers start), read by every
// thread of the search: the options as GO found them, which SETOPTION may change while
// the search runs.
extern int ProbeLimit;                        // SyzygyProbeLimit
extern int ProbePieces;                       // the most pieces a position may have to be probed; 0: no probing
extern int ProbeDepth;                        // SyzygyProbeDepth, as the search began
extern bool ProbeFiftyMoves;                  // Syzygy50MoveRule, as the search began
extern bool RootTableRanked;                  // the tables chose the root moves searched
extern bool RootTableKeeps[SlotsPerPly + 1];  // [slot 1..300 of ply 0's list]: keeps the result

// The options' setters. SyzygyPath: loads the tables of the folders of the list (joined
// by the platform's separator), before it returns; "<empty>" or nothing unloads them. A
// list with no table in it, or that cannot be read, is diagnosed and leaves probing off.
void SetSyzygyPath(std::string_view folders);
void SetSyzygyProbeDepth(std::int32_t plies);
void SetSyzygy50MoveRule(bool on);
void SetSyzygyProbeLimit(std::int32_t pieces);

// By GO on the command loop's thread, before the search thread starts: the options the
// search will probe with.
void TakeTablebaseOptions();
// By the search thread before its helpers start: whether this search probes (bench
// never does, so that its count stays the search's signature), and, for a root the
// tables cover, which root moves keep its best result: DTZ tables rank them, WDL tables
// where the DTZ ones are missing. With searchmoves the best result is the best among the
// moves it names, and the root list holds those of them that reach it.
void BeginTablebaseSearch(bool probes);
// The root move in slot of ply 0's list is one the tables keep (every move when the
// tables chose none).
inline bool RootTableAllows(int slot) { return !RootTableRanked || RootTableKeeps[slot]; }

// A node that may be probed: tables are in use, it was reached by a capture or a pawn
// move, no castling right is left and at least SyzygyProbeDepth plies remain (as the
// search began).
inline bool MayProbe(const PlyState& node, std::uint8_t depth) {
    return ProbePieces != 0 && node.halfMoves == 0 && node.castling == 0 && depth >= ProbeDepth;
}
// The WDL tables' verdict on the position of ply (the board of pos showing it), for its
// side to move: true with score (TablebaseWinScore - ply for a win, its negation for a
// loss, 0 for a draw) and bound (LowerBound, UpperBound, ExactBound) when a table holds
// it; false when the position has too many pieces or no table is there. Counts a hit
// on the calling thread.
bool ProbeNode(const PositionState& pos, std::uint8_t ply, std::int32_t& score, std::uint8_t& bound);
