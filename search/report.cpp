// search/report.cpp: info lines and bestmove.
#include "search/report.h"

#include <algorithm>
#include <cstdlib>

#include "base/clock.h"
#include "base/console.h"
#include "hash/hash.h"
#include "search/control.h"
#include "search/sortmoves.h"
#include "search/tablebase.h"
#include "search/threadstate.h"

namespace {

// MoveText's return value is used as the length, so the view covers just the characters written
// and needs no terminator.
void AppendMove(LineBuffer& out, Move m) {
    char text[6];
    out.Append(std::string_view(text, std::size_t(MoveText(m, text))));
}

// " tbhits N" in a search that probes endgame tables; nothing in any other.
void AppendTableHits(LineBuffer& out) {
    if (ProbePieces == 0) return;
    out.Append(" tbhits ");
    out.AppendInt(SearchTableHits());
}

}  // namespace

void ReportCurrentMove(std::uint8_t depth, int number, Move m) {
    LineBuffer out;
    out.Append("info depth ");
    out.AppendInt(depth);
    out.Append(" currmovenumber ");
    out.AppendInt(number);
    out.Append(" currmove ");
    AppendMove(out, m);
    WriteLine(out.View());
}

void ReportBestLine(std::uint8_t depth, std::int32_t score, const PvLine& line, int multiPv) {
    LineBuffer out;
    out.Append("info depth ");
    out.AppendInt(depth);
    // A table hit stands for the plies its entry searched: the iteration reached its depth.
    out.Append(" seldepth ");
    // With depth 12 and a selDepth of 9 this prints 12.
    out.AppendInt(std::max<int>(ThisThread().selDepth, depth));
    if (multiPv != 0) {
        out.Append(" multipv ");
        out.AppendInt(multiPv);
    }
    // Clock and node count are read once, so the nps printed below agrees with the time and nodes
    // beside it.
    const std::int64_t ms = ElapsedMs();
    const std::int64_t nodes = SearchNodes();
    out.Append(" nodes ");
    out.AppendInt(nodes);
    out.Append(" time ");
    out.AppendInt(ms);
    out.Append(" nps ");
    out.AppendInt(NodesPerSecond(nodes, ms));
    out.Append(" hashfull ");
    out.AppendInt(HashFull());
    AppendTableHits(out);
    out.Append(" score ");
    AppendScoreText(out, score);
    out.Append(" pv");
    // Words are stored deepest first, so counting down from words[0] prints the root move first;
    // an empty line leaves a bare " pv".
    for (int w = line.words[0]; w >= 1; --w) {
        out.Append(" ");
        AppendMove(out, Move(line.words[w]));
    }
    WriteLine(out.View());
}

void ReportSpeed(std::int64_t nodes, std::int64_t ms, std::int64_t nps) {
    LineBuffer out;
    out.Append("info nodes ");
    out.AppendInt(nodes);
    out.Append(" time ");
    out.AppendInt(ms);
    out.Append(" nps ");
    out.AppendInt(nps);
    out.Append(" hashfull ");
    out.AppendInt(HashFull());
    AppendTableHits(out);
    WriteLine(out.View());
}

void AppendScoreText(LineBuffer& out, std::int32_t score) {
    if (std::abs(score) < MateThreshold) {
        out.Append("cp ");
        out.AppendInt(score);
    } else if (score > 0) {
        out.Append("mate ");
        // The distance from Infinity is in plies and is halved with truncation: a score 5 below
        // Infinity prints "mate 2".
        out.AppendInt((Infinity - score) / 2);
    } else {
        // The sign is text because the count comes from the absolute score: a count of 0 still
        // prints as "mate -0", keeping the losing side visible.
        out.Append("mate -");
        out.AppendInt((Infinity - std::abs(score)) / 2);
    }
}

// Only appends to out; sending is left to the caller. The fallback for an empty line reads the
// calling thread's rootOrder, which PrepareRootList must have filled: its entries are slots in the
// move list, not moves.
void BuildBestmove(LineBuffer& out, const PvLine& best, int legalCount) {
    out.Append("bestmove ");
    const int n = best.words[0];
    if (n == 0) {
        // Stopped before any root move completed, or nothing to play.
        if (legalCount > 0)
            AppendMove(out, MoveStack().moves[ThisThread().rootOrder[1]]);
        else
            out.Append("0000");
        return;
    }
    AppendMove(out, Move(best.words[n]));
    // With n = 1, words[n - 1] would be the length word, not a move, hence the test for two.
    if (PonderOption.load(std::memory_order_relaxed) && n >= 2) {
        out.Append(" ponder ");
        AppendMove(out, Move(best.words[n - 1]));
    }
}
