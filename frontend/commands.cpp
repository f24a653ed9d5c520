// frontend/commands.cpp: the words of GO, POSITION and perft.
#include "frontend/commands.h"

#include <algorithm>
#include <string>

#include "base/console.h"
#include "base/words.h"
#include "position/fen.h"
#include "position/tests.h"
#include "search/control.h"
#include "search/limits.h"

namespace {

// A FEN is quoted whole in a diagnostic, unless it is far longer than any FEN.
constexpr std::size_t FenQuoteLength = 100;

void PonderWord(std::string_view&) { PonderSearch.store(true, std::memory_order_relaxed); }
void SearchMovesWords(std::string_view& words);

// GO's keywords and what each sets in SearchLimits: a whole number into a field (or,
// saturated at 255, into a small one), a flag raised with the number or by the word
// itself, or a reader of the words after it.
struct GoKeyword {
    const char* word;  // lower case; GO reads it in any case
    std::int32_t SearchLimitsRecord::*number = nullptr;
    std::uint8_t SearchLimitsRecord::*smallNumber = nullptr;
    bool SearchLimitsRecord::*raised = nullptr;
    void (*read)(std::string_view& words) = nullptr;
    bool countsUp = false;  // a count (depth, mate, movestogo, nodes): a negative one is left out
};
// clang-format off
constexpr GoKeyword GoKeywords[] = {
    {.word = "depth", .smallNumber = &SearchLimitsRecord::depth, .countsUp = true},
    {.word = "movetime", .number = &SearchLimitsRecord::movetime, .raised = &SearchLimitsRecord::movetimeGiven},
    {.word = "wtime", .number = &SearchLimitsRecord::wtime, .raised = &SearchLimitsRecord::clockGiven},
    {.word = "btime", .number = &SearchLimitsRecord::btime, .raised = &SearchLimitsRecord::clockGiven},
    {.word = "winc", .number = &SearchLimitsRecord::winc},
    {.word = "binc", .number = &SearchLimitsRecord::binc},
    {.word = "movestogo", .smallNumber = &SearchLimitsRecord::movestogo, .countsUp = true},
    {.word = "mate", .smallNumber = &SearchLimitsRecord::mate, .countsUp = true},
    {.word = "nodes", .number = &SearchLimitsRecord::nodes, .countsUp = true},
    {.word = "infinite", .raised = &SearchLimitsRecord::infinite},
    {.word = "ponder", .read = PonderWord},
    {.word = "searchmoves", .read = SearchMovesWords},
};
// clang-format on
// The most an 8-bit GO field holds: a larger depth, mate or movestogo counts as this.
constexpr std::int32_t SmallFieldCeiling = 255;

const GoKeyword* FindGoKeyword(std::string_view word) {
    for (const GoKeyword& keyword : GoKeywords)
        if (word == keyword.word) return &keyword;
    return nullptr;
}

// The words after searchmoves, up to the next GO keyword: the legal moves among them
// into SearchLimits; any other word is diagnosed and ignored.
void SearchMovesWords(std::string_view& words) {
    while (!words.empty()) {
        std::string_view ahead = words;
        const std::string word = NextWord(ahead, ' ');
        if (FindGoKeyword(ToLower(word)) != nullptr) return;  // the next keyword ends the list
        words = ahead;
        if (word.empty()) continue;
        const Move move = LegalMoveOfText(word);
        if (move == NoMove) {
            Diagnose("go: searchmoves: '" + word + "' is no legal move in this position; ignored");
            continue;
        }
        AddSearchMove(move);
    }
}

// Names the refused input on standard error and ends the process with a failure status.
[[noreturn]] void RefusePosition(std::string_view before, std::string_view input, std::string_view after) {
    std::string line = "position: ";
    line.append(before).append(input).append(after);
    Diagnose(line);
    EndProcess(1);
}

}  // namespace

void ReadGoWords(std::string_view words) {
    ResetSearchLimits();
    std::string unknown;  // the words that are no keyword, quoted, for one diagnostic
    int unknownCount = 0;
    while (!words.empty()) {
        const std::string word = ToLower(NextWord(words, ' '));
        const GoKeyword* keyword = FindGoKeyword(word);
        if (keyword == nullptr) {
            // A megabyte of them still makes one short line.
            if (++unknownCount > 5) continue;
            if (unknownCount > 1) unknown.push_back(' ');
            unknown.append(Quoted(word));
            continue;
        }
        if (keyword->read != nullptr) keyword->read(words);
        if (keyword->number == nullptr && keyword->smallNumber == nullptr) {
            if (keyword->raised != nullptr) SearchLimits.*keyword->raised = true;
            continue;
        }
        // The number, unless the next word is a keyword of its own: "go movetime depth 2"
        // still searches to depth 2.
        std::string_view ahead = words;
        const std::string number = NextWord(ahead, ' ');
        const bool nextIsKeyword = FindGoKeyword(ToLower(number)) != nullptr;
        if (!nextIsKeyword) words = ahead;
        const std::string named = "go: " + word + " " + Quoted(number);
        std::int32_t value = 0;
        const NumberReading reading = nextIsKeyword ? NumberReading::NoNumber : ReadNumber(number, value);
        if (reading == NumberReading::NoNumber) {
            Diagnose(named + " is no number; " + word + " is left out");
            continue;
        }
        if (keyword->countsUp && value < 0) {
            Diagnose(named + " is negative; " + word + " is left out");
            continue;
        }
        std::int32_t used = value;
        if (keyword->smallNumber != nullptr) used = std::min(value, SmallFieldCeiling);
        if (used != value)
            Diagnose(named + " is beyond " + std::to_string(SmallFieldCeiling) + "; read as " +
                     std::to_string(used));
        else if (reading != NumberReading::Exact)
            Diagnose(named + (reading == NumberReading::Fraction ? " has a fraction" : " is beyond 32 bits") +
                     "; read as " + std::to_string(used));
        if (keyword->raised != nullptr) SearchLimits.*keyword->raised = true;
        if (keyword->number != nullptr)
            SearchLimits.*keyword->number = used;
        else
            SearchLimits.*keyword->smallNumber = std::uint8_t(used);
    }
    if (unknownCount > 0) {
        if (unknownCount > 5) unknown += " and " + std::to_string(unknownCount - 5) + " more";
        Diagnose("go: " + unknown + (unknownCount == 1 ? " is no GO keyword" : " are no GO keywords") +
                 "; ignored");
    }
}

void ReadPositionWords(std::string_view words) {
    std::string rest(words);
    const std::string given = NextWord(rest, ' ');
    const std::string word = ToUpper(given);
    if (word == "FEN") {
        // At most six words, ending at "moves": a FEN without its counters (as EPD gives
        // them) is still followed by its moves, and the missing fields read as absent.
        std::string fen = NextWord(rest, ' ');
        for (int field = 2; field <= 6 && !rest.empty(); ++field) {
            if (ToUpper(std::string_view(rest).substr(0, rest.find(' '))) == "MOVES") break;
            fen.append(" ").append(NextWord(rest, ' '));
        }
        FenReport report;
        if (!LoadFen(fen, Chess960Option, &report))
            RefusePosition("cannot set up the FEN " + Quoted(fen, FenQuoteLength) + ": ", report.refusal, "");
        for (const std::string& note : report.notes) Diagnose("position: " + note);
    } else if (word == "STARTPOS") {
        LoadFen(StartFen, Chess960Option);
    } else {
        Diagnose((word.empty() ? std::string("position: neither startpos nor fen given")
                               : "position: " + Quoted(given) + " is neither startpos nor fen") +
                 "; the moves are played on the current position");
    }
    if (!rest.empty()) {
        const std::string skipped = NextWord(rest, ' ');
        if (ToUpper(skipped) != "MOVES")
            Diagnose("position: " + Quoted(skipped) + " is not the word moves; skipped");
    }
    std::string_view moves(rest);
    while (!moves.empty()) {
        const std::string sent = NextWord(moves, ' ');
        switch (PlayMoveText(sent)) {
            case MovePlay::Played: break;
            case MovePlay::NotTwoSquares: RefusePosition("", Quoted(sent), " is not a move of two squares");
            case MovePlay::NoSuchMove: RefusePosition("no legal move ", sent, " in this position");
            case MovePlay::LeavesKingAttacked: RefusePosition("the move ", sent, " leaves its own king attacked");
        }
    }
}

void ReadPerftWords(std::string_view words) {
    std::int32_t depth = 0;
    const std::string word = NextWord(words, ' ');
    if (!ParseInteger(word, depth) || depth < 1 || depth > MaxPerftDepth) {
        Diagnose("perft: depth '" + word + "' is refused; it takes 1 to " + std::to_string(MaxPerftDepth));
        return;
    }
    PerftCommand(depth);
}
