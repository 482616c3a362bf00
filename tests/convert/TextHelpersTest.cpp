/*
 * Pins down the text helpers used on names, manifest keys and tool command lines. Each case runs
 * on a fresh copy and is compared byte for byte; ReduceToSafeAscii is also run in its char buffer
 * form. The two filters collapse runs of rejected bytes, and SplitCommandLine splits at whitespace
 * with quoting. CharSum and HasDuplicateNonZero are checked on small worked numbers, and the code
 * page pair must round-trip UTF-8.
 */
#include "convert/TextHelpers.h"
#include "platform/AnsiText.h"

#include <gtest/gtest.h>

namespace {
struct FilterCase {
    std::string input;
    std::string expected;
};
}  // namespace

TEST(TextHelpers, ReduceToSafeAscii) {
    const FilterCase cases[] = {
        {"  Tetris!!2", "  Tetris_2"},  // leading blanks are allowed characters
        {"!!abc", "abc"},               // rejected bytes at the start vanish
        {"a__!b", "a__b"},              // an underscore taken over absorbs a run
        {"ab\xE4\xB8\xAD\xE6\x96\x87" "cd", "ab_cd"},  // Chinese text: one '_' per run
        {"Game (v1.2), 3-D: ok", "Game (v1.2), 3-D: ok"},
        {"a\tb~c", "a_b_c"},
        {"", ""},
        {"\xFF\xFE", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.input;
        // Inside the text, a run of rejected bytes becomes one '_', and at the start it becomes
        // nothing. So "Tetris!!2" gives "Tetris_2", and the six UTF-8 bytes of two Chinese
        // characters still give a single '_'.
        ReduceToSafeAscii(s);
        EXPECT_EQ(c.expected, s) << c.input;
        std::string buffer = c.input;
        ReduceToSafeAscii(buffer.data());
        EXPECT_EQ(c.expected, std::string(buffer.c_str())) << "buffer form: " << c.input;
    }
}

TEST(TextHelpers, StripFileNameChars) {
    const FilterCase cases[] = {
        {"a:b", "a b"},
        {"::a", "a"},
        {"a:?b", "a b"},
        {"a: b", "a  b"},  // the blank after the colon is an ordinary byte
        {"x\\y/z*w\"v<u>t|s", "x y z w v u t s"},
        {"\xE9\xAD\x94:\xE6\xB3\x95", "\xE9\xAD\x94 \xE6\xB3\x95"},  // UTF-8 stays whole
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.input;
        StripFileNameChars(s);
        EXPECT_EQ(c.expected, s) << c.input;
    }
}

TEST(TextHelpers, CharSumTakesBytesAsSigned) {
    // Bytes are summed as signed char: 77 + 73 + 68 + 108 + 101 + 116 + 45 + 49 = 637. Putting
    // "Name" in place of "1" adds 78 + 97 + 109 + 101 - 49 = 336, giving 973.
    EXPECT_EQ(637, CharSum("MIDlet-1"));
    EXPECT_EQ(973, CharSum("MIDlet-Name"));
    EXPECT_EQ(0, CharSum(""));
    // 0xFF and 0xFE count as -1 and -2, not as 255 and 254.
    EXPECT_EQ(-1 + -2, CharSum("\xFF\xFE"));
}

TEST(TextHelpers, SplitCommandLine) {
    struct Case {
        std::string line;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a  b", {"a", "b"}},  // two blanks give no empty argument
        {"\"a b\"c d", {"a bc", "d"}},
        {" -o \"/tmp/my game/\xE9\xAD\x94.jar\" -d \"g.jar\"",
         {"-o", "/tmp/my game/\xE9\xAD\x94.jar", "-d", "g.jar"}},
        {"x\"y z\"", {"xy z"}},  // quoting may begin inside an argument
        {"a\tb\r\nc", {"a", "b", "c"}},
        {"\"\" b", {"", "b"}},
        {"\"unterminated rest", {"unterminated rest"}},
        {"zip.com a -afzip -o+  ../Tarnlock_output.jar *",
         {"zip.com", "a", "-afzip", "-o+", "../Tarnlock_output.jar", "*"}},
    };
    // Blanks, tabs, CR and LF separate arguments. A double quote toggles quoting anywhere in an
    // argument, an empty quoted pair yields an empty argument, and an unclosed quote runs to the
    // end of the line.
    for (const auto& c : cases) EXPECT_EQ(c.args, SplitCommandLine(c.line)) << c.line;
}

TEST(TextHelpers, HasDuplicateNonZero) {
    const std::int32_t zeros[] = {0, 0, 5};
    const std::int32_t dup[] = {5, 0, 5};
    const std::int32_t distinct[] = {-1, -2, 49, 50};
    // Zeros are never counted as duplicates, a repeated non-zero value gives 1, and a count of 0
    // examines nothing.
    EXPECT_EQ(0, HasDuplicateNonZero(zeros, 3));
    EXPECT_EQ(1, HasDuplicateNonZero(dup, 3));
    EXPECT_EQ(0, HasDuplicateNonZero(distinct, 4));
    EXPECT_EQ(0, HasDuplicateNonZero(dup, 0));
}

TEST(TextHelpers, CodePageConversionsKeepUtf8) {
    std::string s = "\xE9\xAD\x94\xE6\xB3\x95 game";
    AnsiToUtf8(s);
    // Converting to the ANSI code page and back must leave the UTF-8 bytes exactly as they were.
    Utf8ToAnsi(s);
    EXPECT_EQ("\xE9\xAD\x94\xE6\xB3\x95 game", s);
}
