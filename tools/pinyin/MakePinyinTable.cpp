// Build-time generator of the pinyin-initial table and of the Unicode-to-GBK
// index that the program uses to find a character's place in that table.
//
//   make_pinyin_table Unihan_Readings.txt[.bz2] pinyin_table.bin GbkIndex.cpp
//
// The table has one byte per GBK double-byte code at (lead - 0x81) * 256 +
// trail: the upper-case initial of the character's first Mandarin reading,
// or 0. GB2312's level-1 characters (B0A1..D7F9) are stored in pinyin order,
// so for them the initial comes from the code's place between the first
// codes of each letter's block; elsewhere from Unihan's kMandarin field.
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kTableSize = 32200;

// First code of each initial's block among GB2312's level-1 characters.
constexpr std::pair<std::uint16_t, char> kLevel1Blocks[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};
constexpr std::uint16_t kLevel1Last = 0xD7F9;

// The parenthesised numerals one to ten (GBK A2E5..A2EE) read as the numeral inside.
constexpr char32_t kParenthesisedNumerals[] = {0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94,
                                               0x516D, 0x4E03, 0x516B, 0x4E5D, 0x5341};

// Decodes one UTF-8 code point at `s`; 0 on malformed input.
char32_t DecodeFirst(const std::string& s) {
    if (s.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || s.size() < static_cast<std::size_t>(extra) + 1) return 0;
    char32_t cp = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

// The letter a pinyin reading starts with; tone marks are dropped.
char InitialOf(const std::string& reading) {
    const char32_t c = DecodeFirst(reading);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c);
    static const std::map<char32_t, char> marked = {
        {0xE0, 'A'},   {0xE1, 'A'},   {0xE2, 'A'},   {0x101, 'A'},  {0x1CE, 'A'},  {0xE8, 'E'},
        {0xE9, 'E'},   {0xEA, 'E'},   {0x113, 'E'},  {0x11B, 'E'},  {0x1EBF, 'E'}, {0x1EC1, 'E'},
        {0xF2, 'O'},   {0xF3, 'O'},   {0x14D, 'O'},  {0x1D2, 'O'},  {0x1E3F, 'M'}, {0x144, 'N'},
        {0x148, 'N'},  {0x1F9, 'N'},  {0xEC, 'I'},   {0xED, 'I'},   {0x12B, 'I'},  {0x1D0, 'I'},
        {0xF9, 'U'},   {0xFA, 'U'},   {0x16B, 'U'},  {0x1D4, 'U'},  {0xFC, 'U'},
    };
    const auto it = marked.find(c);
    return it == marked.end() ? 0 : it->second;
}

// The Unicode code point of a GBK double-byte code, 0 when GBK has none.
char32_t GbkToUnicode(iconv_t cd, std::uint8_t lead, std::uint8_t trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char32_t out[2] = {0, 0};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 2, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return 0;
    if (inLeft != 0 || outLeft != sizeof out - sizeof(char32_t)) return 0;
    return out[0];
}

char Level1Initial(std::uint16_t code) {
    char letter = 0;
    for (const auto& [first, l] : kLevel1Blocks) {
        if (code >= first) letter = l;
    }
    return letter;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_pinyin_table Unihan_Readings.txt table.bin GbkIndex.cpp\n";
        return 2;
    }
    // The readings come compressed with bzip2, as Debian ships them.
    const std::string source = argv[1];
    const bool compressed = source.size() > 4 && source.compare(source.size() - 4, 4, ".bz2") == 0;
    FILE* readings = compressed ? popen(("bzip2 -dc '" + source + "'").c_str(), "r")
                                : std::fopen(source.c_str(), "r");
    if (readings == nullptr) {
        std::cerr << "make_pinyin_table: cannot read " << source << "\n";
        return 1;
    }
    std::map<char32_t, char> mandarin;
    std::string line;
    char chunk[4096];
    while (std::fgets(chunk, sizeof chunk, readings) != nullptr) {
        line = chunk;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // U+4E00<TAB>kMandarin<TAB>yī [more readings]
        if (line.rfind("U+", 0) != 0) continue;
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
        if (line.compare(tab1 + 1, tab2 - tab1 - 1, "kMandarin") != 0) continue;
        const char32_t cp = static_cast<char32_t>(std::stoul(line.substr(2, tab1 - 2), nullptr, 16));
        const std::string first = line.substr(tab2 + 1, line.find(' ', tab2 + 1) - tab2 - 1);
        if (const char letter = InitialOf(first)) mandarin[cp] = letter;
    }
    const int closed = compressed ? pclose(readings) : std::fclose(readings);
    if (mandarin.empty() || closed != 0) {
        std::cerr << "make_pinyin_table: no kMandarin readings in " << argv[1] << "\n";
        return 1;
    }

    // GB18030's two-byte codes are GBK's, with the characters of row 0xFE
    // that older GBK mappings leave out.
    iconv_t cd = iconv_open("UTF-32LE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::cerr << "make_pinyin_table: this system's iconv has no GB18030\n";
        return 1;
    }
    std::vector<std::uint8_t> table(kTableSize, 0);
    std::vector<std::pair<char32_t, std::uint16_t>> index;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char32_t cp = GbkToUnicode(cd, lead, trail);
            if (cp == 0) continue;
            const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
            index.emplace_back(cp, code);
            const std::size_t slot = static_cast<std::size_t>(lead - 0x81) * 256 + trail;
            if (slot >= kTableSize) continue;  // the table ends inside row 0xFE
            // Punctuation, symbols and full-width forms carry no letter.
            if (lead == 0xA1 || (lead >= 0xA3 && lead <= 0xA9)) continue;
            // Row 0xFE keeps letters only for the ideographs at 0x80..0x9F; the
            // rest of it holds radicals and compatibility forms.
            if (lead == 0xFE && (trail < 0x80 || trail > 0x9F)) continue;
            char letter = 0;
            if (lead == 0xA2) {
                if (trail >= 0xE5 && trail <= 0xEE) {
                    const auto it = mandarin.find(kParenthesisedNumerals[trail - 0xE5]);
                    if (it != mandarin.end()) letter = it->second;
                }
            } else if (code >= kLevel1Blocks[0].first && code <= kLevel1Last && trail >= 0xA1) {
                letter = Level1Initial(code);
            } else if (const auto it = mandarin.find(cp); it != mandarin.end()) {
                letter = it->second;
            }
            table[slot] = static_cast<std::uint8_t>(letter);
        }
    }
    iconv_close(cd);

    std::ofstream bin(argv[2], std::ios::binary);
    bin.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    if (!bin) {
        std::cerr << "make_pinyin_table: cannot write " << argv[2] << "\n";
        return 1;
    }

    std::sort(index.begin(), index.end());
    index.erase(std::unique(index.begin(), index.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                index.end());
    std::ofstream cpp(argv[3]);
    cpp << "// Generated by make_pinyin_table: GBK double-byte codes by code point.\n"
           "#include \"convert/GbkIndex.h\"\n\nconst GbkIndexEntry gbkIndex[] = {\n";
    for (const auto& [cp, code] : index) {
        cpp << "{0x" << std::hex << static_cast<std::uint32_t>(cp) << ",0x" << code << "},\n";
    }
    cpp << "};\nconst std::size_t gbkIndexSize = " << std::dec << index.size() << ";\n";
    if (!cpp) {
        std::cerr << "make_pinyin_table: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
