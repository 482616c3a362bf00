/*
 * Holds the pinyin-initial table loaded from a resource and looks GBK codes up in it.
 */
#include "convert/PinyinTable.h"

#include <algorithm>

#include "resources/Resources.h"

std::array<std::uint8_t, PINYIN_TABLE_SIZE> PinyinTable{};

bool LoadPinyinTable() {
    PinyinTable.fill(0);
    const auto data = LoadResourceData(RT_BINDATA, IDR_PINYIN_TABLE);
    if (data.size() != PINYIN_TABLE_SIZE) return false;
    std::copy(data.begin(), data.end(), PinyinTable.begin());
    return true;
}

std::uint8_t PinyinInitialForGbk(std::uint8_t lead, std::uint8_t trail) {
    // Only leads 0x81 to 0xFE and trails 0x40 to 0xFE count; the top slot, 125 * 256 + 254 =
    // 32254, passes the 32200 entries, hence the size check.
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return 0;
    const std::size_t slot = static_cast<std::size_t>(lead - 0x81) * 256 + trail;
    return slot < PinyinTable.size() ? PinyinTable[slot] : 0;
}
