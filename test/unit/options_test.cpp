// frontend/options: the option table, UCI's option lines and SETOPTION.
#include "frontend/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "base/words.h"
#include "platform/platform.h"
#include "platform/testhooks.h"
#include "position/fen.h"
#include "search/control.h"
#include "search/helpers.h"
#include "search/limits.h"
#include "search/strength.h"
#include "tables_fixture.h"

namespace {

// Base of the tests that plant entries in the transposition and pawn tables; the tests that touch
// only plain option variables or the helper pool do without it.
class OptionTables : public Tables {};

// A row that a controller could not set as announced, or that SETOPTION could not
// find, is a fault of the table: every name once, every default within its range, and
// the setter its type calls.
TEST(Options, EveryRowHasOneNameADefaultInRangeAndItsSetter) {
    // Names go in upper-cased, because SETOPTION finds an option in any case: rows named "Hash"
    // and "HASH" would be one option to a controller, and the second insert returns false for
    // them.
    std::set<std::string> names;
    for (int k = 0; k < OptionCount; ++k) {
        const OptionRow& row = OptionTable[k];
        EXPECT_TRUE(names.insert(ToUpper(row.name)).second) << row.name << " twice";
        switch (row.type) {
            case OptionType::Spin:
                // Together the two checks give min <= byDefault <= max, so an inverted range fails
                // here as well.
                EXPECT_LE(row.min, row.byDefault) << row.name;
                EXPECT_LE(row.byDefault, row.max) << row.name;
                // Comparing the two null tests with != is an exclusive or: a row with both setters
                // fails, and so does a row with neither.
                EXPECT_TRUE((row.setSpin != nullptr) != (row.trySpin != nullptr)) << row.name;
                break;
            case OptionType::Check:
                // A check row keeps its default in the same numeric field as a spin row, so only 0
                // and 1 have a meaning there.
                EXPECT_TRUE(row.byDefault == 0 || row.byDefault == 1) << row.name;
                EXPECT_NE(row.setCheck, nullptr) << row.name;
                break;
            case OptionType::Button: EXPECT_NE(row.press, nullptr) << row.name; break;
            case OptionType::String: EXPECT_NE(row.setString, nullptr) << row.name; break;
        }
    }
}

// SETOPTION of the options whose setter cannot fail: the value set, or one diagnostic
// (exactly as the controller reads it) and the option as it was.
struct SetCase {
    const char* words;       // after "setoption"
    // Compared with the whole captured text, final newline included, so a second line of output
    // would fail the row.
    const char* diagnostic;  // "" for none
    // The state expected after the command. A row that must change nothing repeats the starting
    // values 3, 1600, true, false; a row that sets one option differs from them in that column
    // only, which also shows that no neighbouring option was touched.
    int multiPv, elo;
    bool limitStrength, ponder;
};
class SetOption : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetOption, TakesAValueInRangeAndRefusesAnyOther) {
    const SetCase& c = GetParam();
    // Each starting value differs from the values the accepting rows set, so a command that did
    // nothing would be noticed: "Ponder value TRUE" has to turn false into true, and "MultiPV
    // value 1" has to turn 3 into 1.
    MultiPvOption = 3;
    EloOption = 1600;
    LimitStrengthOption = true;
    PonderOption.store(false);
    ::testing::internal::CaptureStderr();
    SetOptionCommand(c.words);
    // Reading the captured text also ends the capture, so it has to happen once for every
    // CaptureStderr, before the next one begins.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.diagnostic) << c.words;
    EXPECT_EQ(MultiPvOption, c.multiPv) << c.words;
    EXPECT_EQ(EloOption, c.elo) << c.words;
    EXPECT_EQ(LimitStrengthOption, c.limitStrength) << c.words;
    EXPECT_EQ(PonderOption.load(), c.ponder) << c.words;
    // The options are globals shared with later tests. The checks above are EXPECTs, which do not
    // leave the function, so this reset is reached after a failed row too.
    MultiPvOption = 1;
    EloOption = DefaultElo;
    LimitStrengthOption = false;
    PonderOption.store(true);
}

// The numeric rows sit on both sides of a limit: MultiPV takes 1 and 500 and refuses 0 and 501. A
// missing value is refused as the empty value ''. The name is looked up before the value is
// judged, so "Cores value many" complains of the name alone. Names may hold several words, and
// only the whole word "value" ends one: "Valuable" is read as a name.
INSTANTIATE_TEST_SUITE_P(
    Options, SetOption,
    ::testing::Values(
        SetCase{"name MultiPV value 500", "", 500, 1600, true, false},
        SetCase{"NAME multipv VALUE 1", "", 1, 1600, true, false},
        SetCase{"name MultiPV value 0", "kovrant: setoption: MultiPV value '0' is refused; it takes 1 to 500\n",
                3, 1600, true, false},
        SetCase{"name MultiPV value 501",
                "kovrant: setoption: MultiPV value '501' is refused; it takes 1 to 500\n", 3, 1600, true, false},
        SetCase{"name MultiPV value two",
                "kovrant: setoption: MultiPV value 'two' is refused; it takes 1 to 500\n", 3, 1600, true, false},
        SetCase{"name UCI_Elo value 1350", "", 3, 1350, true, false},
        SetCase{"name UCI_Elo value 1901",
                "kovrant: setoption: UCI_Elo value '1901' is refused; it takes 1350 to 1900\n", 3, 1600, true,
                false},
        SetCase{"name UCI_LimitStrength value False", "", 3, 1600, false, false},
        SetCase{"name UCI_LimitStrength value yes",
                "kovrant: setoption: UCI_LimitStrength value 'YES' is refused; it takes true or false\n", 3, 1600,
                true, false},
        SetCase{"name Ponder value TRUE", "", 3, 1600, true, true},
        SetCase{"name Ponder value no",
                "kovrant: setoption: Ponder value 'no' is refused; it takes true or false\n", 3, 1600, true,
                false},
        SetCase{"name Threads value 1", "", 3, 1600, true, false},
        SetCase{"name Threads value 257",
                "kovrant: setoption: Threads value '257' is refused; it takes 1 to 256\n", 3, 1600, true, false},
        SetCase{"name Threads value 0", "kovrant: setoption: Threads value '0' is refused; it takes 1 to 256\n",
                3, 1600, true, false},
        SetCase{"name Threads", "kovrant: setoption: Threads value '' is refused; it takes 1 to 256\n", 3, 1600,
                true, false},
        // An unknown name is named, up to the word value; nothing is set.
        SetCase{"name MultiPVs value 2", "kovrant: setoption: no option is named 'MultiPVs'; ignored\n", 3, 1600,
                true, false},
        SetCase{"name Cores value many", "kovrant: setoption: no option is named 'Cores'; ignored\n", 3, 1600,
                true, false},
        SetCase{"name Move Overhead Extra value 10",
                "kovrant: setoption: no option is named 'Move Overhead Extra'; ignored\n", 3, 1600, true, false},
        SetCase{"name Valuable", "kovrant: setoption: no option is named 'Valuable'; ignored\n", 3, 1600, true,
                false},
        SetCase{"name", "kovrant: setoption: no option name given; ignored\n", 3, 1600, true, false},
        SetCase{"", "kovrant: setoption: no option name given; ignored\n", 3, 1600, true, false}));

// UCI_Chess960 takes true or false in any case, and refuses any other word as it was sent.
TEST(Options, Chess960TakesTrueOrFalse) {
    struct Case {
        const char* words;
        const char* diagnostic;
        bool on;
    };
    // The rows depend on their order, since the option is not reset between them. The third row
    // turns it on, and the two refused rows after it expect true because a refusal leaves the
    // option as it was. Placed right after the FALSE row, they would fail.
    for (const Case c :
         {Case{"name UCI_Chess960 value true", "", true}, Case{"name uci_chess960 value FALSE", "", false},
          Case{"name UCI_Chess960 value True", "", true},
          Case{"name UCI_Chess960 value yes",
               "kovrant: setoption: UCI_Chess960 value 'yes' is refused; it takes true or false\n", true},
          Case{"name UCI_Chess960",
               "kovrant: setoption: UCI_Chess960 value '' is refused; it takes true or false\n", true}}) {
        ::testing::internal::CaptureStderr();
        SetOptionCommand(c.words);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.diagnostic) << c.words;
        EXPECT_EQ(Chess960Option, c.on) << c.words;
    }
    // The last rows leave the option on, so it is put back for the tests that follow.
    Chess960Option = false;
}

// A refused Threads value leaves the helpers that run as they were.
TEST(Options, ARefusedThreadsValueKeepsThePool) {
    SetOptionCommand("name Threads value 4");
    // Threads counts the main searching thread too, so 4 gives 3 helpers. This is an ASSERT
    // because the checks below mean nothing unless a pool of that size is running.
    ASSERT_EQ(PoolHelpers(), 3);
    for (const char* words : {"name Threads value 0", "name Threads value 257", "name Threads value -4",
                              "name Threads value four", "name Threads value", "name Threads"}) {
        ::testing::internal::CaptureStderr();
        SetOptionCommand(words);
        // rfind with position 0 can only match at the very start, which makes this a prefix test:
        // the refused value and the rest of the message differ from row to row.
        EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("kovrant: setoption: Threads value '", 0), 0u)
            << words;
        EXPECT_EQ(PoolHelpers(), 3) << words;
        EXPECT_EQ(ThreadsOption, 4) << words;
    }
    // Winds up the pool that the first command started, so that later tests do not inherit it.
    EndHelpers();
}

TEST_F(OptionTables, ClearHashEmptiesBothTablesOnlyForExactlyHash) {
    struct Case {
        const char* rest;
        bool clears;
    };
    // What follows "Clear " must be Hash and nothing more, in any case: a further word, a trailing
    // space or a longer word clears nothing.
    for (const Case c : {Case{"Hash", true}, Case{"hash", true}, Case{"HASH", true}, Case{"Hash now", false},
                         Case{"Hash ", false}, Case{"", false}, Case{"Hashes", false}}) {
        // Both entries and the generation are planted again in each round, because a round that
        // clears leaves nothing for the next one to look at.
        Store(Key, 3, 7);
        WritePawnEntry(PawnTable[PawnSlot(0x5555u)], PawnData{0x5555u, 0x88, 12});
        SearchGeneration = 5;
        SetOptionCommand(std::string("name Clear ") + c.rest);
        // An empty slot reads as key 0, so the entry is gone exactly when its key is 0.
        EXPECT_EQ(SlotOf(Key).key == 0, c.clears) << c.rest;
        EXPECT_EQ(ReadPawnEntry(PawnTable[PawnSlot(0x5555u)]).pawnKey == 0, c.clears) << c.rest;
        EXPECT_EQ(SearchGeneration, c.clears ? 0 : 5) << c.rest;
    }
}

TEST_F(OptionTables, HashOptionResizesAndBadValuesChangeNothing) {
    struct Case {
        const char* rest;
        std::int32_t mainCount;  // 0: the tables stay as they were
        bool diagnosed;
    };
    // The ordinary sizes come to 40960 main entries per MB: 64 * 40960 = 2621440 and 16 * 40960 =
    // 655360. Small and negative numbers are not refused but raised to a floor, so 1 and -3 both
    // end at 131072 entries. Text, fractions, a missing value and numbers that are too large are
    // diagnosed instead.
    for (const Case c : {Case{"value 64", 2621440, false}, Case{"value 16", 655360, false},
                         Case{"value 1", 131072, false}, Case{"value -3", 131072, false},
                         Case{"value abc", 0, true}, Case{"value ", 0, true}, Case{"value 6.5", 0, true},
                         Case{"", 0, true}, Case{"value 99999999999", 0, true}, Case{"value 2000000", 0, true}}) {
        // Each round starts again from 32 MB, that is 32 * 40960 = 1310720 main entries. The
        // option has to be set before AllocateTables, which takes the size from it.
        HashOptionMb = 32;
        ASSERT_TRUE(AllocateTables());
        Store(Key, 3, 7);
        const TableEntry* before = TranspositionTable;
        ::testing::internal::CaptureStderr();
        SetOptionCommand(std::string("name Hash ") + c.rest);
        const std::string diagnostic = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(!diagnostic.empty(), c.diagnosed) << c.rest << ": " << diagnostic;
        if (c.diagnosed) {
            EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << diagnostic;
        }
        if (c.mainCount == 0) {
            // The same address shows that the tables were not replaced by new ones of equal size,
            // which the entry count alone could not tell.
            EXPECT_EQ(TranspositionTable, before) << c.rest;
            EXPECT_EQ(MainEntryCount, 1310720) << c.rest;
            // The option covers both tables: the main and the pawn share add up to the whole 32
            // MB.
            EXPECT_EQ(MainTableMb + PawnTableMb, 32) << c.rest;
            EXPECT_EQ(SlotOf(Key).key, Key) << c.rest;
        } else {
            EXPECT_EQ(MainEntryCount, c.mainCount) << c.rest;
            // A resize does not carry entries over, so the planted key is no longer found.
            EXPECT_EQ(SlotOf(Key).key, 0u) << c.rest;
        }
    }
}

TEST_F(OptionTables, HashAboveTheLargestIsRefusedAndTheTablesStay) {
    HashOptionMb = 16;
    ASSERT_TRUE(AllocateTables());
    Store(Key, 3, 7);
    const TableEntry* before = TranspositionTable;
    const std::string largest = std::to_string(LargestHashMb);
    // One past the limit, far past it, the largest 32-bit signed number, and one that does not fit
    // in 32 bits. The last must get the same answer as the others, not wrap round to a size that
    // would be accepted.
    for (const std::string& value : {std::to_string(LargestHashMb + 1), std::to_string(LargestHashMb * 4),
                                     std::string("2147483647"), std::string("99999999999")}) {
        ::testing::internal::CaptureStderr();
        SetOptionCommand("name Hash value " + value);
        const std::string diagnostic = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(diagnostic, "kovrant: setoption: Hash value '" + value + "' is refused; it takes at most " +
                                  largest + " MB; the tables stay as they are\n");
        EXPECT_EQ(TranspositionTable, before) << value;
        EXPECT_EQ(MainTableMb + PawnTableMb, 16) << value;
        EXPECT_EQ(MainEntryCount, 655360) << value;
        EXPECT_EQ(SlotOf(Key).key, Key) << value;  // not even emptied
    }
    // The limit also holds for a direct call, not only for values that arrive through SETOPTION.
    EXPECT_FALSE(ResizeTables(LargestHashMb + 1));
    EXPECT_EQ(MainTableMb + PawnTableMb, 16);
    EXPECT_EQ(TranspositionTable, before);
}

TEST_F(OptionTables, HashSizeThatCannotBeHadKeepsTheTablesInUse) {
    HashOptionMb = 32;
    ASSERT_TRUE(AllocateTables());
    Store(Key, 3, 7);
    const TableEntry* before = TranspositionTable;
    const PawnEntry* pawnsBefore = PawnTable;
    // From here until the hook is switched off, requests for table memory fail. 64 MB is a size
    // the resize test above gets without trouble, so only the refused memory can make the command
    // fail.
    RefuseTableMemory(true);
    ::testing::internal::CaptureStderr();
    SetOptionCommand("name Hash value 64");
    const std::string diagnostic = ::testing::internal::GetCapturedStderr();
    // Shrinking fails as well, although 16 MB is less than the tables already hold: new tables are
    // requested before the old ones are given up, which is why the old ones can stay.
    const bool resized = ResizeTables(16);
    // Switched off before the checks, with both results already saved; the last resize needs
    // memory to be granted again.
    RefuseTableMemory(false);
    EXPECT_EQ(diagnostic,
              "kovrant: setoption: tables of Hash 64 MB cannot be allocated; the previous tables stay\n");
    EXPECT_FALSE(resized);
    EXPECT_EQ(TranspositionTable, before);
    EXPECT_EQ(PawnTable, pawnsBefore);
    EXPECT_EQ(MainTableMb + PawnTableMb, 32);
    EXPECT_EQ(MainEntryCount, 1310720);
    EXPECT_EQ(SlotOf(Key).key, Key);  // still searched with what it had learned
    EXPECT_TRUE(ResizeTables(16));    // granted again, the tables follow the option
    EXPECT_EQ(MainTableMb + PawnTableMb, 16);
}

}  // namespace
