// frontend/commands.cpp: the words of GO, POSITION and perft.
#include "frontend/commands.h"

#include <string>

#include "base/console.h"
#include "base/words.h"
#include "position/fen.h"
#include "position/tests.h"
#include "search/control.h"
#include "search/limits.h"

namespace {

void PonderWord(std::string_view&) { PonderSearch.store(true, std::memory_order_relaxed); }
void SearchMovesWords(std::string_view& words);

// GO's keywords and what each sets in SearchLimits: a whole number into a field (or its
// low 8 bits into a small one), a flag raised by the word itself (before its number), or
// a reader of the words after it.
struct GoKeyword {
    const char* word;  // lower case; GO reads it in any case
    std::int32_t SearchLimitsRecord::*number = nullptr;
    std::uint8_t SearchLimitsRecord::*smallNumber = nullptr;
    bool SearchLimitsRecord::*raised = nullptr;
    void (*read)(std::string_view& words) = nullptr;
};
// clang-format off
constexpr GoKeyword GoKeywords[] = {
    {.word = "depth", .smallNumber = &SearchLimitsRecord::depth},
    {.word = "movetime", .number = &SearchLimitsRecord::movetime, .raised = &SearchLimitsRecord::movetimeGiven},
    {.word = "wtime", .number = &SearchLimitsRecord::wtime, .raised = &SearchLimitsRecord::clockGiven},
    {.word = "btime", .number = &SearchLimitsRecord::btime, .raised = &SearchLimitsRecord::clockGiven},
    {.word = "winc", .number = &SearchLimitsRecord::winc},
    {.word = "binc", .number = &SearchLimitsRecord::binc},
    {.word = "movestogo", .smallNumber = &SearchLimitsRecord::movestogo},
    {.word = "mate", .smallNumber = &SearchLimitsRecord::mate},
    {.word = "nodes", .number = &SearchLimitsRecord::nodes},
    {.word = "infinite", .raised = &SearchLimitsRecord::infinite},
    {.word = "ponder", .read = PonderWord},
    {.word = "searchmoves", .read = SearchMovesWords},
};
// clang-format on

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
    while (!words.empty()) {
        const std::string word = ToLower(NextWord(words, ' '));
        const GoKeyword* keyword = FindGoKeyword(word);
        if (keyword == nullptr) continue;
        if (keyword->raised != nullptr) SearchLimits.*keyword->raised = true;
        if (keyword->read != nullptr) keyword->read(words);
        if (keyword->number == nullptr && keyword->smallNumber == nullptr) continue;
        const std::string number = NextWord(words, ' ');
        std::int32_t value = 0;
        if (!ParseInteger(number, value)) {
            Diagnose("go: " + word + " needs a whole number, not '" + number + "'");
            continue;
        }
        if (keyword->number != nullptr)
            SearchLimits.*keyword->number = value;
        else
            SearchLimits.*keyword->smallNumber = std::uint8_t(value);  // low 8 bits
    }
}

void ReadPositionWords(std::string_view words) {
    std::string rest(words);
    const std::string word = ToUpper(NextWord(rest, ' '));
    if (word == "FEN") {
        // At most six words, ending at "moves": a FEN without its counters (as EPD gives
        // them) is still followed by its moves, and the missing fields read as absent.
        std::string fen = NextWord(rest, ' ');
        for (int field = 2; field <= 6 && !rest.empty(); ++field) {
            if (ToUpper(std::string_view(rest).substr(0, rest.find(' '))) == "MOVES") break;
            fen.append(" ").append(NextWord(rest, ' '));
        }
        if (!LoadFen(fen, Chess960Option)) RefusePosition("cannot set up the FEN '", fen, "'");
    } else if (word == "STARTPOS") {
        LoadFen(StartFen, Chess960Option);
    }
    if (!rest.empty()) NextWord(rest, ' ');  // "moves", whatever it says
    std::string_view moves(rest);
    while (!moves.empty()) {
        const std::string sent = NextWord(moves, ' ');
        switch (PlayMoveText(sent)) {
            case MovePlay::Played: break;
            case MovePlay::NotTwoSquares: RefusePosition("'", sent, "' is not a move of two squares");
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
