// Patches a template copy the way the injection does: one byte for each
// boolean, big-endian operands, key tables walked from their first operand.
#include "TemplatePatching.h"

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t at, int value) {
    b[at] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// Walks the element operands as the injection does: the next operand is 7
// bytes on when the next index push is a bipush (0x10), else 6.
void PutKeyTable(std::vector<std::uint8_t>& b, std::uint32_t first, const KeyCodeTable& codes) {
    std::uint32_t p = first;
    for (int slot = 0; slot < KEY_SLOT_COUNT; ++slot) {
        Put16(b, p, codes[slot]);
        p += b[p + 4] == 0x10 ? 7 : 6;
    }
}

}  // namespace

std::vector<std::uint8_t> PatchTemplate(std::span<const std::uint8_t> templateBytes,
                                        const TemplatePatchTable& t, const TemplateSettings& s) {
    if (templateBytes.size() != t.templateLength) return {};
    std::vector<std::uint8_t> b(templateBytes.begin(), templateBytes.end());
    b[t.noKeyCodeConvOffset] = s.keyConversion ? 0x03 : 0x04;
    if (s.platformSize) {
        b[t.getWidthNameOffset] = 'i';
        b[t.getHeightNameOffset] = 'i';
    } else {
        Put16(b, t.screenWOffset, s.screenWidth);
        Put16(b, t.screenHOffset, s.screenHeight);
        b[t.autoScreenSizeOffset] = s.autoScreenSize ? 0x04 : 0x03;
    }
    PutKeyTable(b, t.mapfromOffsets[0], s.mapFrom);
    PutKeyTable(b, t.maptoOffsets[0], s.mapTo);
    b[t.fontStyleMaskOffset] = s.styleMask;
    b[t.fontFaceMaskOffset] = s.faceMask;
    b[t.fontSizeMediumOffset] = s.sizeMedium;
    b[t.fontSizeSmallOffset] = s.sizeSmall;
    b[t.fontSizeLargeOffset] = s.sizeLarge;
    b[t.setFullScreenOffset] = s.fullScreen ? 0x04 : 0x03;
    return b;
}
