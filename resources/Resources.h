// The program's own data, compiled into every executable: the helper classes,
// the Nokia emulation packages, the pinyin table and the language resource.
// The Windows front ends carry the archivers too.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Resource types as the program names them.
inline constexpr std::string_view RT_BINDATA = "BinData";
inline constexpr std::string_view RT_LANGRES = "LANGRES";

// Resource ids.
enum ResourceId : int {
    IDR_NOKIA_ENHANCED_ZIP = 130,
    IDR_UNZIP_COM = 132,  // Info-ZIP UnZip
    IDR_ZIP_COM = 134,    // our packer
    IDR_CANVASPLUS_MIDP2 = 139,
    IDR_LANGUAGE = 153,
    IDR_DIRECTGRAPHICS_EXTENDED = 155,
    IDR_PINYIN_TABLE = 157,
    IDR_NOKIA_ORDINARY_ZIP = 159,
    IDR_CANVASPLUS_MIDP1 = 160,
    IDR_GAMECANVAS_WRAPPER = 172,
    IDR_7ZA_EXE = 174,    // 7-Zip's standalone console program
};

// The bytes of a resource; empty when the program carries none of that type and id.
std::span<const std::uint8_t> LoadResourceData(std::string_view type, int id);
