// The GBK-indexed table of pinyin initials: one byte per double-byte code,
// at (lead - 0x81) * 256 + trail, the upper-case initial or 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t PINYIN_TABLE_SIZE = 32200;

extern std::array<std::uint8_t, PINYIN_TABLE_SIZE> PinyinTable;

// Clears the table, then copies resource BinData 157 into it when that is
// exactly 32,200 bytes long. True when the table was filled.
bool LoadPinyinTable();

// The initial for a GBK double-byte code, 0 when there is none (codes past
// the end of the table among them).
std::uint8_t PinyinInitialForGbk(std::uint8_t lead, std::uint8_t trail);
