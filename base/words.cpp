// base/words.cpp: words of a command line, numbers in and out, and the line buffer.
#include "base/words.h"

#include <cstdio>

#include "platform/platform.h"

// Cuts command lines into words, evens out their spacing and case, and converts numbers to and
// from text. The NextWord pair shortens the caller's text at each call, and two adjacent
// separators yield an empty word. LineBuffer gathers output in place and drops whatever exceeds
// its capacity.
std::string NextWord(std::string& text, char separator) {
    const std::size_t at = text.find(separator);
    std::string word;
    if (at == std::string::npos) {
        word.swap(text);
        text.clear();
    } else {
        word = text.substr(0, at);
        text.erase(0, at + 1);
    }
    return word;
}

std::string NextWord(std::string_view& text, char separator) {
    const std::size_t at = text.find(separator);
    std::string word(text.substr(0, at));
    // Without a separator, at + 1 would wrap to 0 and hand back the whole text again.
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    return word;
}

std::string SingleSpaced(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    bool blank = false;
    for (const char c : line) {
        if (c == ' ' || c == '\t') {
            // Only noted here and written before the next word, so trailing blanks vanish; leading
            // ones don't count because out is still empty.
            blank = !out.empty();
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
    return out;
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool ParseInteger(std::string_view word, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    if (i == word.size()) return false;
    std::int64_t magnitude = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        // Growth stops past 2^32, already beyond any 32-bit result, so no number of digits can
        // overflow; the loop still runs on to reject a later non-digit.
        if (magnitude <= INT64_C(1) << 32) magnitude = magnitude * 10 + (word[i] - '0');
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    value = signedValue > INT32_MAX ? INT32_MAX : signedValue < INT32_MIN ? INT32_MIN : std::int32_t(signedValue);
    return true;
}

std::string FormatReal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string out(text);
    // "%.15g" may choose an exponent for huge values; these reports never reach them,
    // but keep plain notation anyway.
    if (out.find('e') != std::string::npos) {
        std::snprintf(text, sizeof text, "%.0f", value);
        out = text;
    }
    const char separator = DecimalSeparator();
    for (char& c : out)
        if (c == '.') c = separator;
    return out;
}

void LineBuffer::Append(std::string_view part) {
    for (char c : part)
        if (length < Capacity) text[length++] = c;
}

void LineBuffer::AppendInt(std::int64_t value) {
    char digits[24];
    int count = 0;
    // Negated as unsigned, since the lowest 64-bit value has no positive counterpart.
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    // Digits come out lowest first, 120 as 0, 2, 1, and are copied back in reverse; zero still
    // yields one digit.
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0 && length < Capacity) text[length++] = '-';
    while (count > 0 && length < Capacity) text[length++] = digits[--count];
}
