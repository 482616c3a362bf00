/*
 * Checks the GBK pinyin-initial table and the UTF-8 to GBK conversion that reads it. The suite
 * loads the table once before any test. Lookups go through At, PinyinInitialForGbk, or
 * ToPinyinInitials, which turns each UTF-8 character into a GBK code and replaces it by the
 * table's letter. The tests cover single codes, the shape of whole rows, codes outside the table,
 * and both the in-place string form and the buffer form.
 */
#include <gtest/gtest.h>

#include "convert/PinyinTable.h"
#include "convert/TextHelpers.h"
#include "convert/Utf8Gbk.h"

class PinyinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadPinyinTable()); }
    static std::uint8_t At(int lead, int trail) {
        // The table starts at lead byte 0x81 with 256 trail slots per lead, so 0xB0A1 reads index
        // (0xB0 - 0x81) * 256 + 0xA1 = 47 * 256 + 161 = 12193.
        return PinyinTable[static_cast<std::size_t>(lead - 0x81) * 256 + trail];
    }
};

TEST_F(PinyinTest, TableAgreesWithTheExamples) {
    const struct {
        int code;
        char letter;
    } examples[] = {{0xB0A1, 'A'}, {0xD6D0, 'Z'}, {0xB9FA, 'G'}, {0xB3A4, 'C'},
                    {0xD0D0, 'X'}, {0xD6D8, 'Z'}, {0xA996, 0}};
    for (const auto& e : examples) {
        // A letter of 0 means the code has no initial, as expected for 0xA996.
        EXPECT_EQ(e.letter, static_cast<char>(At(e.code >> 8, e.code & 0xFF))) << std::hex << e.code;
    }
}

TEST_F(PinyinTest, TableRowsHaveTheirShape) {
    for (std::size_t i = 0; i < PINYIN_TABLE_SIZE; ++i) {
        const std::uint8_t v = PinyinTable[i];
        if (v == 0) continue;
        // Every stored value is a capital letter other than I, U and V, since no pinyin syllable
        // begins with those.
        EXPECT_TRUE(v >= 'A' && v <= 'Z' && v != 'I' && v != 'U' && v != 'V') << i;
    }
    auto rowLetters = [](int lead, int from, int to) {
        int n = 0;
        for (int t = from; t <= to; ++t) n += At(lead, t) != 0;
        return n;
    };
    for (int lead : {0xA1, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9}) {
        EXPECT_EQ(0, rowLetters(lead, 0x00, 0xFF)) << std::hex << lead;
    }
    EXPECT_EQ(0, rowLetters(0xA2, 0x00, 0xE4));
    EXPECT_EQ(0, rowLetters(0xA2, 0xEF, 0xFF));
    std::string numerals;
    for (int t = 0xE5; t <= 0xEE; ++t) numerals += static_cast<char>(At(0xA2, t));
    // In row 0xA2 only the ten codes 0xA2E5 to 0xA2EE carry letters, and they must give exactly
    // these letters in this order.
    EXPECT_EQ("YESSWLQBJS", numerals);
    for (int lead : {0xAA, 0xAF, 0xF8, 0xFD}) {
        EXPECT_GT(rowLetters(lead, 0x40, 0xA0), 0) << std::hex << lead;
        EXPECT_EQ(0, rowLetters(lead, 0xA1, 0xFF)) << std::hex << lead;
    }
    EXPECT_EQ(0, rowLetters(0xFE, 0x00, 0x7F));
    EXPECT_GT(rowLetters(0xFE, 0x80, 0x9F), 0);
    EXPECT_EQ(0, rowLetters(0xFE, 0xA0, 0xC7));
    // 0x7F is never a GBK trail byte, so no row may give it a letter.
    for (int lead = 0x81; lead <= 0xF7; ++lead) EXPECT_EQ(0, At(lead, 0x7F)) << std::hex << lead;
    // Rows 0x81 and 0xC0 must be densely filled, not merely non-empty.
    EXPECT_GT(rowLetters(0x81, 0x40, 0xFE), 150);
    EXPECT_GT(rowLetters(0xC0, 0xA1, 0xFE), 90);
}

TEST_F(PinyinTest, CodesPastTheTableHaveNoLetter) {
    // A lead byte below 0x81, and row 0xFE from trail 0xC8 on, lie outside the table and must give
    // 0.
    EXPECT_EQ(0, PinyinInitialForGbk(0xFE, 0xC8));
    EXPECT_EQ(0, PinyinInitialForGbk(0xFE, 0xFE));
    EXPECT_EQ(0, PinyinInitialForGbk(0x80, 0x50));
}

TEST_F(PinyinTest, InitialsOfUtf8Text) {
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"\xE9\xAD\x94\xE6\xB3\x95\xE7\x8E\x8B\xE5\x9B\xBD", "MFWG"},  // 魔法王国
        {"\xE4\xB8\xAD\xE5\x9B\xBD" "abc", "ZGabc"},                   // 中国abc
        {"\xE3\x80\x8A\xE6\xB8\xB8\xE6\x88\x8F\xE3\x80\x8B", "YX"},    // 《游戏》
        {"\xE8\xB6\x85\xE7\xBA\xA7\xE9\xA9\xAC\xE9\x87\x8C\xE5\xA5\xA5", "CJMLA"},  // 超级马里奥
        {"\xE4\xBF\x84\xE7\xBD\x97\xE6\x96\xAF\xE6\x96\xB9\xE5\x9D\x97", "ELSFK"},  // 俄罗斯方块
        {"Tetris 2", "Tetris 2"},
        {"caf\xC3\xA9", "caf"},  // é is a GBK double-byte symbol without a letter
        {"\xF0\x9F\x8E\xAE x", "\xF0\x9F\x8E\xAE x"},  // outside GBK: passes unchanged
        {"ab\xE9\xAD", "ab\xE9\xAD"},       // an incomplete sequence at the end keeps its bytes
        {"\xFF" "a", "\xFF" "a"},           // invalid bytes pass
    };
    // Each case runs through both overloads: the std::string one, and the char buffer one, whose
    // shortened result is read up to its terminating NUL.
    for (const auto& c : cases) {
        std::string s = c.input;
        ToPinyinInitials(s);
        EXPECT_EQ(c.expected, s) << c.input;
        std::string buffer = c.input;
        ToPinyinInitials(buffer.data());
        EXPECT_EQ(c.expected, std::string(buffer.c_str())) << "buffer form: " << c.input;
    }
}

TEST(Utf8Gbk, DecodeRejectsMalformedSequences) {
    std::uint32_t cp = 0;
    EXPECT_EQ(3u, DecodeUtf8("\xE4\xB8\xAD", 0, cp));
    // DecodeUtf8 returns the number of bytes it consumed and writes the code point; U+4E2D maps
    // below to 0xD6D0, the 'Z' entry of the table test.
    EXPECT_EQ(0x4E2Du, cp);
    // Each of these must be refused with 0 bytes consumed: an overlong form, a truncated sequence,
    // a UTF-16 surrogate, a lead byte past U+10FFFF, and a lone continuation byte.
    for (const char* bad : {"\xC0\xAF", "\xE4\xB8", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\x80"}) {
        EXPECT_EQ(0u, DecodeUtf8(bad, 0, cp)) << bad;
    }
    EXPECT_EQ(0xD6D0, UnicodeToGbk(0x4E2D));
    // ASCII has no double-byte GBK code, so UnicodeToGbk gives 0.
    EXPECT_EQ(0, UnicodeToGbk('A'));
}
