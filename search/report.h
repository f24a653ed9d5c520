// search/report.h: what the search tells the controller: info lines and bestmove.
#pragma once
#include <cstdint>

#include "base/words.h"
#include "position/move.h"
#include "search/score.h"

// Every move of an info line is written as bestmove writes it, a promotion with its letter.

// "info depth D currmovenumber N currmove M".
void ReportCurrentMove(std::uint8_t depth, int number, Move m);
// "info depth D seldepth S [multipv K] nodes N time T nps X hashfull H [tbhits B] score S
// pv ...", with the search thread's deepest ply of the iteration, SearchNodes, the
// search's clock and HashFull; multiPv 0: the one line of a single-line search, which
// names no line number.
void ReportBestLine(std::uint8_t depth, std::int32_t score, const PvLine& line, int multiPv = 0);
// "info nodes N time T nps X hashfull H [tbhits B]"; tbhits in a search that probes
// endgame tables.
void ReportSpeed(std::int64_t nodes, std::int64_t ms, std::int64_t nps);
// Nodes per second of nodes searched in ms milliseconds, truncated; 0 while no
// millisecond has passed.
inline std::int64_t NodesPerSecond(std::int64_t nodes, std::int64_t ms) { return ms > 0 ? nodes * 1000 / ms : 0; }
// "cp N", "mate N" or "mate -N" for a root score, appended to out.
void AppendScoreText(LineBuffer& out, std::int32_t score);
// The answer to GO for the best line: its move, and the expected reply when the Ponder
// option is on and the line has one. An empty line names the first root move, or 0000
// when the root has no legal move (legalCount 0).
void BuildBestmove(LineBuffer& out, const PvLine& best, int legalCount);
