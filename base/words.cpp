// base/words.cpp: words of a command line, numbers in and out, and the line buffer.
#include "base/words.h"

#include <cstdio>

#include "platform/platform.h"

// Helpers that work on text alone: they cut and tidy words, read numbers from them, and turn words
// and numbers back into printable text. SingleSpaced matters to both NextWord forms, which cut at
// each single separator, so a doubled or leading one yields an empty word. Text without the
// separator is handed over whole and left empty. The two number readers return a status and leave
// the value untouched on failure, while LineBuffer drops whatever does not fit.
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
    // A separator in last place is fine: at + 1 then equals the size, and substr gives an empty
    // view.
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    return word;
}

std::string SingleSpaced(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    bool blank = false;
    for (const char c : line) {
        if (c == ' ' || c == '\t') {
            // The gap is only remembered here and written when another word's first character
            // arrives, so trailing blanks vanish; the empty test drops leading ones.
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
        // Once past 2^32 the value stops growing, so no digit string can overflow 64 bits, yet the
        // loop still checks every later character: "99999999999x" is refused, not saturated.
        if (magnitude <= INT64_C(1) << 32) magnitude = magnitude * 10 + (word[i] - '0');
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    value = signedValue > INT32_MAX ? INT32_MAX : signedValue < INT32_MIN ? INT32_MIN : std::int32_t(signedValue);
    return true;
}

// Splits at the first point, checks the fraction, then reads the whole part as ParseInteger does.
// "1500.5" gives 1500 and Fraction; "1.2.3" is refused because the second point is no digit.
NumberReading ReadNumber(std::string_view word, std::int32_t& value) {
    const std::size_t point = word.find('.');
    const std::string_view whole = word.substr(0, point);
    bool fraction = false;
    if (point != std::string_view::npos) {
        const std::string_view after = word.substr(point + 1);
        for (const char c : after)
            if (c < '0' || c > '9') return NumberReading::NoNumber;
        // "1500." and "1500.0" are whole numbers written with a point; "-.5" is -0.5.
        const bool bareSign = whole.size() == 1 && (whole[0] == '+' || whole[0] == '-');
        if (whole.empty() || bareSign) {
            if (after.empty()) return NumberReading::NoNumber;
            value = 0;
            return NumberReading::Fraction;
        }
        for (const char c : after) fraction |= c != '0';
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < whole.size() && (whole[i] == '+' || whole[i] == '-')) negative = whole[i++] == '-';
    if (i == whole.size()) return NumberReading::NoNumber;
    std::int64_t magnitude = 0;
    for (; i < whole.size(); ++i) {
        if (whole[i] < '0' || whole[i] > '9') return NumberReading::NoNumber;
        if (magnitude <= INT64_C(1) << 32) magnitude = magnitude * 10 + (whole[i] - '0');
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // Tested before the fraction flag, so a number that is both too large and fractional reports
    // Saturated.
    if (signedValue > INT32_MAX || signedValue < INT32_MIN) {
        value = signedValue > 0 ? INT32_MAX : INT32_MIN;
        return NumberReading::Saturated;
    }
    value = std::int32_t(signedValue);
    return fraction ? NumberReading::Fraction : NumberReading::Exact;
}

std::string Quoted(std::string_view word, std::size_t longest) {
    std::string out = "'";
    // The cut counts bytes before escaping, so the result can be longer than longest: each control
    // byte grows to four characters.
    const std::string_view shown = word.substr(0, longest);
    for (const char c : shown) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes;
        // unsigned, they are copied as they are.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
    if (word.size() > longest) out += "...";
    return out + "'";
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
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart; its 19
    // digits fit the array.
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    // Digits come out lowest first, 305 as 5, 0, 3, and are copied back in reverse. The body runs
    // once even for zero, which gives "0".
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0 && length < Capacity) text[length++] = '-';
    while (count > 0 && length < Capacity) text[length++] = digits[--count];
}
