// Where the injection writes the user's settings into the two helper canvas
// templates (resources 160 and 139): byte offsets into the template files,
// and each template's exact length, by which a template is recognised. The
// table is generated at build time from the built templates
// (tools/templatetable), so it always matches them.
#pragma once

#include <cstdint>

struct TemplatePatchTable {
    std::uint32_t templateLength;  // the template's exact size in bytes

    // One byte each: the iconst of the initialiser (0x03 false, 0x04 true).
    std::uint32_t setFullScreenOffset;
    std::uint32_t autoScreenSizeOffset;
    std::uint32_t noKeyCodeConvOffset;

    // Two bytes each, big-endian: the operand of `sipush 128`.
    std::uint32_t screenWOffset;
    std::uint32_t screenHOffset;

    // One byte each: the fourth byte of the Utf8 texts "getWidth" and
    // "getHeight"; writing 'i' stops the overrides, so the platform's
    // own size is reported.
    std::uint32_t getWidthNameOffset;
    std::uint32_t getHeightNameOffset;

    // Two bytes each, big-endian, in key-slot order: the sipush operands of
    // the key tables. Walking from the first with the rule "next operand is
    // 7 bytes on when the byte at +4 is 0x10 (bipush), else 6" visits the
    // same offsets.
    std::uint32_t mapfromOffsets[25];
    std::uint32_t maptoOffsets[25];

    // One byte each in getFont(int, int, int): the low operand bytes of
    // `sipush 255` (style mask) and `sipush 239` (face mask), and the
    // operands of `bipush 16/17/18` (sizes for SIZE_MEDIUM, SIZE_SMALL,
    // SIZE_LARGE).
    std::uint32_t fontStyleMaskOffset;
    std::uint32_t fontFaceMaskOffset;
    std::uint32_t fontSizeMediumOffset;
    std::uint32_t fontSizeSmallOffset;
    std::uint32_t fontSizeLargeOffset;
};

// The MIDP 1.0 template (resource 160) and the MIDP 2.0 template (139).
extern const TemplatePatchTable templatePatchTableMidp1;
extern const TemplatePatchTable templatePatchTableMidp2;
