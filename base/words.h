// base/words.h: words of a command line, numbers in and out, and the line buffer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Cuts the first word off text at the first separator and drops that separator.
std::string NextWord(std::string& text, char separator);
// The same cut on a view of the line, which only moves the view's start: a loop over
// the words of a long line stays linear.
std::string NextWord(std::string_view& text, char separator);

// The words of a command line cut at any run of spaces and tabs and joined by single
// spaces, with nothing before the first word or after the last: "\t go  depth 3 " is
// "go depth 3".
std::string SingleSpaced(std::string_view line);

// ASCII-only case changes; other bytes stay as they are.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// A decimal integer with an optional sign. False (value unchanged) for anything else;
// values beyond 32 bits saturate.
bool ParseInteger(std::string_view word, std::int32_t& value);

// How a GO number word was read: a decimal number with an optional sign and an
// optional fraction ("1500.0"), of which the whole part counts, toward zero.
enum class NumberReading : std::uint8_t {
    Exact,      // a whole number within 32 bits
    Fraction,   // a fraction other than zeros was dropped (1500.0 is Exact)
    Saturated,  // beyond 32 bits: the nearest 32-bit value
    NoNumber,   // not a number at all (value unchanged)
};
NumberReading ReadNumber(std::string_view word, std::int32_t& value);

// A word as a diagnostic quotes it: control bytes written as \xNN, a long word cut
// after longest bytes with "..." (a megabyte line still makes one short line).
std::string Quoted(std::string_view word, std::size_t longest = 40);

// Real number in general format: at most 15 significant digits, no exponent, no
// trailing zeros, no point for whole values, the platform's decimal separator.
std::string FormatReal(double value);

// A fixed buffer for building output lines without allocating (the search's reports).
struct LineBuffer {
    static constexpr int Capacity = 1024;
    char text[Capacity];
    int length = 0;
    void Append(std::string_view part);
    void AppendInt(std::int64_t value);
    std::string_view View() const { return {text, std::size_t(length)}; }
};
