// search/limits.cpp: GO's words and limits, and the MultiPV option.
#include "search/limits.h"

#include "base/console.h"
#include "base/words.h"
#include "position/fen.h"
#include "search/control.h"
#include "search/score.h"

SearchLimitsRecord SearchLimits;
int MultiPvOption = 1;

void ResetSearchLimits() {
    SearchLimits = SearchLimitsRecord{};
    PonderSearch.store(false, std::memory_order_relaxed);
}

namespace {

bool IsGoKeyword(const std::string& word) {
    static constexpr std::string_view Keywords[] = {"depth", "movetime", "wtime",     "btime",
                                                    "winc",  "binc",     "movestogo", "mate",
                                                    "nodes", "infinite", "ponder",    "searchmoves"};
    for (const std::string_view k : Keywords)
        if (word == k) return true;
    return false;
}

// The words after searchmoves, up to the next GO keyword: the legal moves among them
// into SearchLimits; any other word is diagnosed and ignored.
void ReadSearchMoves(std::string_view& words) {
    while (!words.empty()) {
        std::string_view ahead = words;
        const std::string word = NextWord(ahead, ' ');
        if (IsGoKeyword(ToLower(word))) return;
        words = ahead;
        if (word.empty()) continue;
        const Move move = LegalMoveOfText(word);
        if (move == NoMove) {
            Diagnose("go: searchmoves: '" + word + "' is no legal move in this position; ignored");
            continue;
        }
        bool named = false;
        for (int k = 0; k < SearchLimits.searchMoveCount; ++k) named |= SearchLimits.searchMoves[k] == move;
        if (!named && SearchLimits.searchMoveCount < SlotsPerPly)
            SearchLimits.searchMoves[SearchLimits.searchMoveCount++] = move;
    }
}

}  // namespace

void ReadGoLimits(std::string& rest) {
    ResetSearchLimits();
    std::string_view words(rest);
    while (!words.empty()) {
        const std::string word = ToLower(NextWord(words, ' '));
        std::int32_t* field = nullptr;
        std::uint8_t* smallField = nullptr;
        if (word == "depth")
            smallField = &SearchLimits.depth;
        else if (word == "movetime")
            field = &SearchLimits.movetime;
        else if (word == "wtime")
            field = &SearchLimits.wtime;
        else if (word == "btime")
            field = &SearchLimits.btime;
        else if (word == "winc")
            field = &SearchLimits.winc;
        else if (word == "binc")
            field = &SearchLimits.binc;
        else if (word == "movestogo")
            smallField = &SearchLimits.movestogo;
        else if (word == "mate")
            smallField = &SearchLimits.mate;
        else if (word == "nodes")
            field = &SearchLimits.nodes;
        else if (word == "infinite")
            SearchLimits.infinite = true;
        else if (word == "ponder")
            PonderSearch.store(true, std::memory_order_relaxed);
        else if (word == "searchmoves")
            ReadSearchMoves(words);
        if (field == nullptr && smallField == nullptr) continue;

        if (word == "wtime" || word == "btime") SearchLimits.clockGiven = true;
        if (word == "movetime") SearchLimits.movetimeGiven = true;
        const std::string number = NextWord(words, ' ');
        std::int32_t value = 0;
        if (!ParseInteger(number, value)) {
            Diagnose("go: " + word + " needs a whole number, not '" + number + "'");
            continue;
        }
        if (field != nullptr)
            *field = value;
        else
            *smallField = std::uint8_t(value);  // low 8 bits
    }
}

namespace {

// A depth, a movetime, a clock or a node count: a limit that ends the search by itself.
bool HasEndingLimit() {
    const SearchLimitsRecord& l = SearchLimits;
    return l.depth != 0 || l.movetime != 0 || l.movetimeGiven || l.clockGiven || l.nodes > 0;
}

}  // namespace

bool SearchEndsByItself() {
    if (Pondering() || SearchLimits.infinite) return false;
    return HasEndingLimit();
}

bool WaitsForController(bool mateProven) {
    if (SearchLimits.infinite) return true;
    return SearchLimits.mate != 0 && !HasEndingLimit() && !mateProven;
}

int UnattendedDepth() {
    const SearchLimitsRecord& l = SearchLimits;
    if (SearchEndsByItself() || l.depth != 0 || l.strength.active) return 0;
    // A mate in N is a line of 2N - 1 plies; four more leave room for the reductions and
    // the pruning that can hide a quiet mating move at its nominal depth.
    if (l.mate != 0) return 2 * l.mate + 3;
    return 1;
}

bool MateLimitReached(std::int32_t score) {
    return SearchLimits.mate != 0 && score > MateThreshold && (Infinity - score) / 2 <= SearchLimits.mate;
}

bool RootMoveAllowed(Move m) {
    if (SearchLimits.searchMoveCount == 0) return true;
    for (int k = 0; k < SearchLimits.searchMoveCount; ++k)
        if (SearchLimits.searchMoves[k] == m) return true;
    return false;
}

void SetMultiPv(std::int32_t lines) { MultiPvOption = lines; }
