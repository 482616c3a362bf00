// What one class file uses, as found by the class-file engine; the same bit
// layout serves for the set of a whole archive and for the record of what
// was actually rewritten in one file.
#pragma once

#include <cstdint>

using ClassFeatureFlags = std::uint16_t;

inline constexpr ClassFeatureFlags FEAT_MIDP_CANVAS = 0x0001;  // javax/microedition/lcdui/Canvas
inline constexpr ClassFeatureFlags FEAT_MOTO_FULLCN = 0x0002;  // com/hellomoto/fullscreen/FullCn
inline constexpr ClassFeatureFlags FEAT_CANVASPLUS = 0x0004;  // already refers to the helper canvas
inline constexpr ClassFeatureFlags FEAT_NOKIA_API = 0x0008;   // com/nokia/mid/...
inline constexpr ClassFeatureFlags FEAT_KEY_EVENTS = 0x0010;  // a key-event method was renamed
inline constexpr ClassFeatureFlags FEAT_SCREEN_SIZE = 0x0020;  // asks a canvas for its size
inline constexpr ClassFeatureFlags FEAT_FONT = 0x0040;         // calls Font.getFont
inline constexpr ClassFeatureFlags FEAT_GAME_CANVAS = 0x0080;  // MIDP 2.0 game canvas
inline constexpr ClassFeatureFlags FEAT_DRAW_PIXELS = 0x0100;  // DirectGraphics.drawPixels
