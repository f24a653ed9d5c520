// frontend/options.cpp: the option table, UCI's option lines and SETOPTION.
#include "frontend/options.h"

#include <iterator>
#include <string>

#include "base/console.h"
#include "base/words.h"
#include "hash/hash.h"
#include "position/fen.h"
#include "search/control.h"
#include "search/helpers.h"
#include "search/limits.h"
#include "search/strength.h"
#include "search/threadstate.h"

namespace {

// Ponder: whether bestmove names a ponder move (PonderOption, read by the search's report).
void SetPonder(bool on) { PonderOption.store(on, std::memory_order_relaxed); }
// UCI_Chess960: the castling rules of the positions POSITION and UCINEWGAME load next.
void SetChess960(bool on) { Chess960Option = on; }

}  // namespace

// clang-format off
const OptionRow OptionTable[] = {
    {.name = "Hash", .type = OptionType::Spin, .byDefault = 32, .min = SmallestHashMb, .max = LargestHashMb,
     .stopsSearch = true, .sizedUp = true, .unit = " MB", .kept = "; the tables stay as they are",
     .notNumber = "is not a whole number", .trySpin = ResizeTables,
     .failedBefore = "setoption: tables of Hash ", .failedAfter = " MB cannot be allocated; the previous tables stay"},
    {.name = "Ponder", .type = OptionType::Check, .byDefault = 1, .setCheck = SetPonder},
    {.name = "Clear Hash", .type = OptionType::Button, .stopsSearch = true, .press = ClearTables},
    {.name = "MultiPV", .type = OptionType::Spin, .byDefault = 1, .min = 1, .max = MaxMultiPv, .setSpin = SetMultiPv},
    {.name = "Move Overhead", .type = OptionType::Spin, .byDefault = DefaultMoveOverhead, .min = 0,
     .max = MaxMoveOverhead, .setSpin = SetMoveOverhead},
    {.name = "UCI_LimitStrength", .type = OptionType::Check, .byDefault = 0, .quotesUpperCase = true,
     .setCheck = SetLimitStrength},
    {.name = "UCI_Elo", .type = OptionType::Spin, .byDefault = DefaultElo, .min = MinElo, .max = MaxElo,
     .setSpin = SetElo},
    {.name = "Threads", .type = OptionType::Spin, .byDefault = 1, .min = 1, .max = MaxThreads,
     .stopsSearch = true, .setSpin = SetThreads},
    {.name = "UCI_Chess960", .type = OptionType::Check, .byDefault = 0, .setCheck = SetChess960},
};
// clang-format on
const int OptionCount = int(std::size(OptionTable));

namespace {

std::string OptionLine(const OptionRow& row) {
    std::string line = std::string("option name ") + row.name;
    switch (row.type) {
        case OptionType::Spin:
            line += " type spin default " + std::to_string(row.byDefault) + " min " + std::to_string(row.min) +
                    " max " + std::to_string(row.max);
            break;
        case OptionType::Check:
            line += row.byDefault != 0 ? " type check default true" : " type check default false";
            break;
        case OptionType::Button: line += " type button"; break;
    }
    return line;
}

// The row whose name the words start with, whole words in any case, and in after what
// follows its name; a button's name must be all of them. nullptr for none.
const OptionRow* FindOption(std::string_view words, std::string_view& after) {
    for (const OptionRow& row : OptionTable) {
        const std::string_view name = row.name;
        if (words.size() < name.size() || ToUpper(words.substr(0, name.size())) != ToUpper(name)) continue;
        if (words.size() == name.size()) {
            after = {};
            return &row;
        }
        if (words[name.size()] != ' ' || row.type == OptionType::Button) continue;
        after = words.substr(name.size() + 1);
        return &row;
    }
    return nullptr;
}

// "setoption: <name> value '<word>' is refused; it takes <range><unit><kept>"
std::string Refusal(const OptionRow& row, const std::string& word) {
    std::string line = std::string("setoption: ") + row.name + " value '" + word + "' is refused; it takes ";
    if (row.sizedUp)
        line += "at most " + std::to_string(row.max);
    else if (row.max != row.min)
        line += std::to_string(row.min) + " to " + std::to_string(row.max);
    else
        line += std::to_string(row.min);
    return line + row.unit + row.kept;
}

void SetSpin(const OptionRow& row, const std::string& word) {
    std::int32_t value = 0;
    if (!ParseInteger(word, value)) {
        if (row.notNumber != nullptr)
            Diagnose(std::string("setoption: ") + row.name + " value '" + word + "' " + row.notNumber + row.kept);
        else
            Diagnose(Refusal(row, word));
        return;
    }
    if (value > row.max || (value < row.min && !row.sizedUp)) {
        Diagnose(Refusal(row, word));
        return;
    }
    if (row.trySpin != nullptr) {
        if (!row.trySpin(value)) Diagnose(row.failedBefore + word + row.failedAfter);
    } else {
        row.setSpin(value);
    }
}

void SetCheck(const OptionRow& row, const std::string& word) {
    const std::string value = ToUpper(word);
    if (value == "TRUE") {
        row.setCheck(true);
    } else if (value == "FALSE") {
        row.setCheck(false);
    } else {
        Diagnose(std::string("setoption: ") + row.name + " value '" + (row.quotesUpperCase ? value : word) +
                 "' is refused; it takes true or false");
    }
}

}  // namespace

void WriteOptionLines() {
    for (const OptionRow& row : OptionTable) WriteLine(OptionLine(row));
}

void SetOptionCommand(std::string_view words) {
    NextWord(words, ' ');  // "name"
    std::string_view after;
    const OptionRow* row = FindOption(words, after);
    if (row == nullptr) return;
    if (row->stopsSearch) StopSearchAndWait();
    if (row->type == OptionType::Button) {
        row->press();
        return;
    }
    NextWord(after, ' ');  // "value"
    const std::string word = NextWord(after, ' ');
    if (row->type == OptionType::Spin)
        SetSpin(*row, word);
    else
        SetCheck(*row, word);
}
