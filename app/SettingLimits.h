// What the settings pages accept for the record's fields, declared once for
// the pages and for the command line that sets the same fields.
#pragma once

#include <array>
#include <cstdint>

struct SettingRange {
    std::int64_t min, max;
};

// The Screen page's width and height, and its four presets.
inline constexpr SettingRange SCREEN_SIZE_RANGE{64, 1024};
// The Filter page's maximum archive size: an unsigned 32-bit number of bytes.
inline constexpr SettingRange MAX_JAR_SIZE_RANGE{0, 0xFFFFFFFFLL};
// Radio groups of three buttons store the index of the selected one.
inline constexpr SettingRange RADIO_INDEX_RANGE{0, 2};

// Font face and style bits the Font page owns; it sets the other bits of
// both masks on every commit.
inline constexpr std::int32_t FACE_MONOSPACE = 32;
inline constexpr std::int32_t FACE_PROPORTIONAL = 64;
inline constexpr std::int32_t FACE_FIXED_BITS = 0x9F;
inline constexpr std::int32_t STYLE_BOLD = 1;
inline constexpr std::int32_t STYLE_ITALIC = 2;
inline constexpr std::int32_t STYLE_UNDERLINED = 4;
inline constexpr std::int32_t STYLE_FIXED_BITS = 0xF8;

// The Font page's size lists: items SMALL, MEDIUM, LARGE stand for the
// Java ME font sizes 8, 0 and 16.
inline constexpr std::array<const char*, 3> FONT_SIZE_NAMES = {"SMALL", "MEDIUM", "LARGE"};
inline constexpr std::array<std::int32_t, 3> FONT_SIZE_VALUES = {8, 0, 16};

// The list item a stored size shows: 0 MEDIUM, 8 SMALL, anything else LARGE.
inline int FontSizeIndex(std::int32_t size) {
    if (size == FONT_SIZE_VALUES[1]) return 1;
    if (size == FONT_SIZE_VALUES[0]) return 0;
    return 2;
}
