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
#include "search/tablebase.h"
#include "search/threadstate.h"

namespace {

// Ponder: whether bestmove names a ponder move (PonderOption, read by the search's report).
void SetPonder(bool on) { PonderOption.store(on, std::memory_order_relaxed); }
// UCI_Chess960: the castling rules of the positions POSITION and UCINEWGAME load next.
void SetChess960(bool on) { Chess960Option = on; }

}  // namespace

// clang-format off
const OptionRow OptionTable[] = {
    {.name = "Hash", .type = OptionType::Spin, .byDefault = DefaultHashMb, .min = SmallestHashMb, .max = LargestHashMb,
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
    {.name = "SyzygyPath", .type = OptionType::String, .text = "<empty>", .stopsSearch = true,
     .setString = SetSyzygyPath, .tablebases = true},
    {.name = "SyzygyProbeDepth", .type = OptionType::Spin, .byDefault = 1, .min = 1, .max = 100,
     .setSpin = SetSyzygyProbeDepth, .tablebases = true},
    {.name = "Syzygy50MoveRule", .type = OptionType::Check, .byDefault = 1, .setCheck = SetSyzygy50MoveRule,
     .tablebases = true},
    {.name = "SyzygyProbeLimit", .type = OptionType::Spin, .byDefault = 7, .min = 0, .max = 7,
     .setSpin = SetSyzygyProbeLimit, .tablebases = true},
};
// clang-format on
const int OptionCount = int(std::size(OptionTable));

namespace {

// Builds one announcement line from the row alone, so the type, default and range a GUI sees are
// the same table values that SetDefaultOptions applies and SetSpin checks.
std::string OptionLine(const OptionRow& row) {
    std::string line = std::string("option name ") + row.name;
    switch (row.type) {
        case OptionType::Spin:
            line += " type spin default " + std::to_string(row.byDefault) + " min " + std::to_string(row.min) +
                    " max " + std::to_string(row.max);
            break;
        case OptionType::Check:
            // A check row keeps its default in the same integer field as a spin; any nonzero value
            // reads as true here and in SetDefaultOptions.
            line += row.byDefault != 0 ? " type check default true" : " type check default false";
            break;
        case OptionType::Button: line += " type button"; break;
        case OptionType::String: line += std::string(" type string default ") + row.text; break;
    }
    return line;
}

// The row whose name the words start with, whole words in any case, and in after what
// follows its name; a button's name must be all of them. nullptr for none.
const OptionRow* FindOption(std::string_view words, std::string_view& after) {
    for (const OptionRow& row : OptionTable) {
        // In a build without tablebases these rows do not match, so naming one is answered like an
        // unknown option, in step with WriteOptionLines, which does not list them.
        if (row.tablebases && !TablebasesBuilt) continue;
        const std::string_view name = row.name;
        if (words.size() < name.size() || ToUpper(words.substr(0, name.size())) != ToUpper(name)) continue;
        // The name stands alone: there is no value, and the setter later works on an empty word.
        // Past this test words is longer than the name, which makes the index and the substr below
        // valid.
        if (words.size() == name.size()) {
            after = {};
            return &row;
        }
        // A button followed by more words is not matched: "Clear Hash now" ends up as an unknown
        // option instead of clearing the tables.
        if (words[name.size()] != ' ' || row.type == OptionType::Button) continue;
        // Another option's name may begin with this one's ("Move Overhead Extra"): the
        // name ends where "value" comes.
        const std::string_view rest = words.substr(name.size() + 1);
        // For "MultiPV value 3" rest is "value 3": its first five characters match and rest[5] is
        // the space. A word that merely begins so, such as "values", fails the second test.
        if (ToUpper(rest.substr(0, 5)) != "VALUE" || (rest.size() > 5 && rest[5] != ' ')) continue;
        // The word "value" stays at the front of after; SetOptionCommand drops it.
        after = rest;
        return &row;
    }
    return nullptr;
}

// "setoption: <name> value '<word>' is refused; it takes <range><unit><kept>"
std::string Refusal(const OptionRow& row, const std::string& word) {
    std::string line = std::string("setoption: ") + row.name + " value '" + word + "' is refused; it takes ";
    // A sizedUp row names only its maximum, because SetSpin does not refuse a number below the
    // minimum. A range of a single value is written as that one number instead of "1 to 1".
    if (row.sizedUp)
        line += "at most " + std::to_string(row.max);
    else if (row.max != row.min)
        line += std::to_string(row.min) + " to " + std::to_string(row.max);
    else
        line += std::to_string(row.min);
    return line + row.unit + row.kept;
}

// Parses, checks the range, then applies. A refused word changes nothing: a value outside the
// range is not clamped here. A row without trySpin must have setSpin.
void SetSpin(const OptionRow& row, const std::string& word) {
    std::int32_t value = 0;
    if (!ParseInteger(word, value)) {
        if (row.notNumber != nullptr)
            Diagnose(std::string("setoption: ") + row.name + " value '" + word + "' " + row.notNumber + row.kept);
        else
            Diagnose(Refusal(row, word));
        return;
    }
    // MultiPV 0 is below its minimum of 1 and is refused, while a Hash below its minimum passes,
    // since its row is sizedUp, and is left to trySpin.
    if (value > row.max || (value < row.min && !row.sizedUp)) {
        Diagnose(Refusal(row, word));
        return;
    }
    if (row.trySpin != nullptr) {
        // trySpin can fail even for a value in range, and its result is the only sign of that; the
        // diagnostic quotes the word as typed.
        if (!row.trySpin(value)) Diagnose(row.failedBefore + word + row.failedAfter);
    } else {
        row.setSpin(value);
    }
}

// Takes true and false in any case. Every other word, "1", "on" and the empty one included, is
// refused and leaves the setting as it was.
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

// Applies the defaults in table order and returns the first row whose trySpin fails, or nullptr
// when all were applied. The rows after a failing one are not set, so after a failure the options
// are only partly initialised.
const OptionRow* SetDefaultOptions() {
    for (const OptionRow& row : OptionTable) {
        if (row.tablebases && !TablebasesBuilt) continue;
        switch (row.type) {
            case OptionType::Spin:
                if (row.trySpin == nullptr)
                    row.setSpin(row.byDefault);
                else if (!row.trySpin(row.byDefault))
                    return &row;
                break;
            case OptionType::Check: row.setCheck(row.byDefault != 0); break;
            // The setter gets the very text that is announced as the default, so SetSyzygyPath
            // must understand "<empty>".
            case OptionType::String: row.setString(row.text); break;
            case OptionType::Button: break;
        }
    }
    return nullptr;
}

void WriteOptionLines() {
    for (const OptionRow& row : OptionTable)
        if (!row.tablebases || TablebasesBuilt) WriteLine(OptionLine(row));
}

// Finds the row, stops the search if the row asks for it, then hands the value to the setter of
// the row's type. The first word is dropped without being checked.
void SetOptionCommand(std::string_view words) {
    NextWord(words, ' ');  // "name"
    std::string_view after;
    const OptionRow* row = FindOption(words, after);
    if (row == nullptr) {
        // The name is the words up to "value", as UCI writes it.
        std::string_view name = words;
        // Searched in upper case but cut from words, so both must have the same length. In "Foo
        // value 3" the match is at 3 and the character at 9 is a space, giving "Foo"; "Foo values"
        // has no such boundary and is quoted whole.
        const std::string upper = ToUpper(words);
        if (upper.rfind("VALUE ", 0) == 0 || upper == "VALUE")
            name = {};
        else if (const std::size_t at = upper.find(" VALUE");
                 at != std::string::npos && (at + 6 == upper.size() || upper[at + 6] == ' '))
            name = words.substr(0, at);
        Diagnose(name.empty() ? std::string("setoption: no option name given; ignored")
                              : "setoption: no option is named " + Quoted(name) + "; ignored");
        return;
    }
    // This comes before the value is read, so the setter never runs beside a search; a value that
    // is then refused has still ended the search.
    if (row->stopsSearch) StopSearchAndWait();
    if (row->type == OptionType::Button) {
        row->press();
        return;
    }
    NextWord(after, ' ');  // "value"
    // A string takes all the remaining text, so a path may contain spaces. The other types read
    // one word and ignore what follows: "Hash value 64 128" asks for 64.
    if (row->type == OptionType::String) {
        row->setString(after);
        return;
    }
    const std::string word = NextWord(after, ' ');
    if (row->type == OptionType::Spin)
        SetSpin(*row, word);
    else
        SetCheck(*row, word);
}
