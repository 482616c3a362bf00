/*
 * Writes the live settings into a copy of a compiled helper-canvas template, at offsets taken from
 * a TemplatePatchTable. Single-byte flag slots receive the iconst_0 or iconst_1 opcode, so a
 * boolean in the template's bytecode is switched by replacing the instruction that pushes it.
 * Two-byte slots receive big-endian values, and font slots receive the low byte of a setting. No
 * write is checked against the image, so every table offset must lie inside it.
 */
#include "classpatch/CanvasTemplate.h"

#include "app/ConfigRecord.h"
#include "classpatch/TemplatePatchTable.h"

namespace {

constexpr unsigned char kIconst0 = 0x03;
constexpr unsigned char kIconst1 = 0x04;

// Stores the low 16 bits big-endian, the class-file order: 240 becomes 0x00 0xF0, and -1 becomes
// 0xFF 0xFF.
void PutU16(unsigned char* image, std::uint32_t offset, std::int32_t value) {
    image[offset] = static_cast<unsigned char>(value >> 8 & 0xFF);
    image[offset + 1] = static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

void PatchCanvasTemplate(unsigned char* image, const TemplatePatchTable& t, const ConfigRecord& s,
                         ClassFeatureFlags jarFeatures) {
    // The template's flag switches conversion off, so an enabled setting writes false.
    image[t.noKeyCodeConvOffset] = s.keyConvEnabled != 0 ? kIconst0 : kIconst1;
    if (s.resolutionMode == 2) {
        // Renaming the overrides leaves the platform's own size in force.
        image[t.getWidthNameOffset] = 'i';
        image[t.getHeightNameOffset] = 'i';
    } else {
        PutU16(image, t.screenWOffset, s.screenWidth);
        PutU16(image, t.screenHOffset, s.screenHeight);
        image[t.autoScreenSizeOffset] = s.resolutionMode == 1 ? kIconst1 : kIconst0;
    }
    for (int slot = 0; slot < KEY_SLOT_COUNT; ++slot) {
        PutU16(image, t.mapfromOffsets[slot], s.deviceKeyCodes[slot]);
    }
    for (int slot = 0; slot < KEY_SLOT_COUNT; ++slot) {
        int source = slot;
        // With okKeyMode 2 the FIRE slot receives mapToKeyCodes[KEY_NUM5]; any value other than 0
        // or 2 takes the left soft key's code.
        if (slot == KEY_FIRE) {
            // What the device's OK key becomes: FIRE, the left soft key or key 5.
            source = s.okKeyMode == 0 ? KEY_FIRE : s.okKeyMode == 2 ? KEY_NUM5 : KEY_LSOFT;
        }
        PutU16(image, t.maptoOffsets[slot], s.mapToKeyCodes[source]);
    }
    image[t.fontStyleMaskOffset] = static_cast<unsigned char>(s.fontStyleMask & 0xFF);
    image[t.fontFaceMaskOffset] = static_cast<unsigned char>(s.fontFaceMask & 0xFF);
    image[t.fontSizeMediumOffset] = static_cast<unsigned char>(s.fontSizeMedium & 0xFF);
    image[t.fontSizeSmallOffset] = static_cast<unsigned char>(s.fontSizeSmall & 0xFF);
    image[t.fontSizeLargeOffset] = static_cast<unsigned char>(s.fontSizeLarge & 0xFF);
    // Mode 1 writes true only when the archive asks a canvas for its size.
    switch (s.fullScreenMode) {
        case 0:
            image[t.setFullScreenOffset] = kIconst1;
            break;
        case 1:
            image[t.setFullScreenOffset] = (jarFeatures & FEAT_SCREEN_SIZE) ? kIconst1 : kIconst0;
            break;
        case 2:
            image[t.setFullScreenOffset] = kIconst0;
            break;
        default:
            break;  // left as the template has it
    }
}
