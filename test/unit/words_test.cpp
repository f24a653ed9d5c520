// base/words: words of a line, integers in, reals and integers out.
#include "base/words.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

// These tests pin down the text helpers: cutting a line into words, collapsing blanks, changing
// case, and converting numbers both ways. The word cutter runs from a table, each row giving the
// line, the separator, and the word and rest expected. The other tests call their helper directly,
// some looping over a local table and naming the failing input.
struct WordCase {
    const char* rest;
    char separator;
    const char* word;
    const char* restAfter;
};

class NextWordCases : public ::testing::TestWithParam<WordCase> {};

TEST_P(NextWordCases, CutsOneWordAndOneSeparator) {
    const WordCase& c = GetParam();
    // A fresh string is needed because the cut shortens its argument in place.
    std::string rest = c.rest;
    EXPECT_EQ(NextWord(rest, c.separator), c.word);
    EXPECT_EQ(rest, c.restAfter);
    // The cut on a view of the line gives the same word and the same rest.
    std::string_view view = c.rest;
    EXPECT_EQ(NextWord(view, c.separator), c.word);
    EXPECT_EQ(view, c.restAfter);
}

// Separators are not merged: " quit" gives an empty word and leaves "quit", and "//" cut at '/'
// leaves one '/'. A line without the separator is taken whole and leaves nothing.
INSTANTIATE_TEST_SUITE_P(Words, NextWordCases,
                         ::testing::Values(WordCase{"isready", ' ', "isready", ""},
                                           WordCase{" quit", ' ', "", "quit"},
                                           WordCase{"go  depth", ' ', "go", " depth"}, WordCase{"", ' ', "", ""},
                                           WordCase{"a b c", ' ', "a", "b c"}, WordCase{"word ", ' ', "word", ""},
                                           WordCase{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", '/',
                                                    "rnbqkbnr", "pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"},
                                           WordCase{"//", '/', "", "/"}));

TEST(Words, SingleSpacedCutsAtRunsOfSpacesAndTabs) {
    struct Case {
        const char* line;
        const char* words;
    };
    // Only spaces and tabs separate words; the bytes 0x01 and 0xff pass through as they are. The
    // literal is split before "b" because b is a hex digit and would otherwise join the \xff
    // escape.
    for (const Case& c :
         {Case{"go depth 3", "go depth 3"}, Case{"go  depth   3", "go depth 3"},
          Case{" go depth 3", "go depth 3"}, Case{"go\tdepth\t3", "go depth 3"},
          Case{"\t debug \t on \t", "debug on"}, Case{"  \t ", ""}, Case{"", ""}, Case{"isready", "isready"},
          Case{"position fen 8/8/8 w  -\t- 0 1", "position fen 8/8/8 w - - 0 1"},
          Case{"a\x01 \xff"
               "b",
               "a\x01 \xff"
               "b"}})
        EXPECT_EQ(SingleSpaced(c.line), c.words) << "'" << c.line << "'";
}

TEST(Words, CaseChangesTouchAsciiLettersOnly) {
    EXPECT_EQ(ToUpper("go Depth 3 \xe9z"), "GO DEPTH 3 \xe9Z");
    EXPECT_EQ(ToLower("WTIME 1000 \xc9"), "wtime 1000 \xc9");
}

TEST(Words, ParseIntegerAcceptsDecimalsAndSaturates) {
    struct Case {
        const char* word;
        bool ok;
        std::int32_t value;
    };
    for (const Case& c :
         {Case{"0", true, 0}, Case{"123", true, 123}, Case{"-45", true, -45}, Case{"+7", true, 7},
          Case{"99999999999", true, INT32_MAX}, Case{"-99999999999", true, INT32_MIN}, Case{"", false, 42},
          Case{"-", false, 42}, Case{"12a", false, 42}, Case{"abc", false, 42}, Case{"1.5", false, 42}}) {
        // The value starts at 42, which no accepted case yields, so the rejected words show that a
        // failed parse leaves the caller's variable untouched. Out-of-range numbers succeed and
        // are clamped to the nearest 32-bit limit.
        std::int32_t value = 42;
        EXPECT_EQ(ParseInteger(c.word, value), c.ok) << c.word;
        EXPECT_EQ(value, c.value) << c.word;
    }
}

TEST(Words, FormatRealIsGeneralFormatWithoutTrailingZeros) {
    // The separator is the platform's ("." on Linux, the regional setting on Windows).
    const std::string point(1, DecimalSeparator());
    EXPECT_EQ(FormatReal(2.345), "2" + point + "345");
    EXPECT_EQ(FormatReal(1.0), "1");
    EXPECT_EQ(FormatReal(0.0), "0");
    // The quotient is 96483244.73257698..., so six decimals come from rounding; a seventh would
    // round to 0 and be dropped as a trailing zero.
    EXPECT_EQ(FormatReal(119060324.0 / 1234 * 1000), "96483244" + point + "732577");
    // Zeros before the decimal point are significant and must stay.
    EXPECT_EQ(FormatReal(20000.0), "20000");
}

TEST(Words, LineBufferFormatsIntegers) {
    LineBuffer line;
    line.Append("info nodes ");
    line.AppendInt(0);
    line.Append(" ");
    line.AppendInt(-99898);
    line.Append(" ");
    // This value is above the 32-bit range, so a narrower parameter would change the digits.
    line.AppendInt(INT64_C(5000000000));
    EXPECT_EQ(line.View(), "info nodes 0 -99898 5000000000");
}
