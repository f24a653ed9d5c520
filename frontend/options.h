// frontend/options.h: the engine's options, one table that UCI lists and SETOPTION reads.
#pragma once
#include <cstdint>
#include <string_view>

enum class OptionType : std::uint8_t { Spin, Check, Button, String };

// One option: how UCI announces it, how SETOPTION reads and checks its value, and the
// owning module's setter that takes the checked value.
struct OptionRow {
    const char* name;  // as UCI lists it; SETOPTION matches its words in any case
    OptionType type;
    std::int32_t byDefault = 0;     // a spin's number; a check's 1 (true) or 0 (false)
    const char* text = "";          // a string's default, as announced
    std::int32_t min = 0, max = 0;  // a spin's range
    bool stopsSearch = false;       // a running search is stopped, and its bestmove written, first
    // A spin value below min goes to the setter, which takes it as min: only one above
    // max is refused, and the refusal names the largest alone ("at most max").
    bool sizedUp = false;
    const char* unit = "";  // after the range in a refusal (" MB")
    const char* kept = "";  // after a refusal, what stays as it was ("; the tables stay ...")
    // How a word that is no whole number is refused ("is not a whole number"); nullptr:
    // as a value out of range.
    const char* notNumber = nullptr;
    bool quotesUpperCase = false;  // a refused check value is quoted upper-cased
    // The owner's setter of the checked value, by type: a spin's (trySpin when it may
    // fail, as memory that cannot be had: false keeps the old state and SETOPTION says
    // failedBefore + the value's word + failedAfter), a check's, a button's.
    void (*setSpin)(std::int32_t) = nullptr;
    bool (*trySpin)(std::int32_t) = nullptr;
    const char* failedBefore = "";
    const char* failedAfter = "";
    void (*setCheck)(bool) = nullptr;
    void (*press)() = nullptr;
    void (*setString)(std::string_view) = nullptr;  // the value's words as given, "" for none
    bool tablebases = false;                        // offered only by a build that reads endgame tables
};

// The options in UCI's order.
extern const OptionRow OptionTable[];
extern const int OptionCount;

// Start-up: each option's default through its owner's setter, in the table's order; the
// row whose setter could not take it (the Hash tables' memory), or nullptr.
const OptionRow* SetDefaultOptions();
// UCI: one "option name ..." line per row, in order.
void WriteOptionLines();
// SETOPTION: words is the single-spaced text after the command word, "name <option>
// [value <value>]" (the first word is skipped whatever it says). The option's name is
// matched word by word in any case; a button only when nothing follows its name. A spin
// takes a whole number in its range, a check true or false in any case; any other value
// is refused with one diagnostic and changes nothing; a string takes the rest of the
// line. An unknown option is ignored.
void SetOptionCommand(std::string_view words);
