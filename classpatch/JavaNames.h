// Binary class and member names that the class-file engine looks for or
// writes. A replacement always has the byte length of what it replaces, so
// a class file can be patched without moving anything.
#pragma once

#include <string_view>

namespace javanames {

inline constexpr std::string_view kMidpCanvas = "javax/microedition/lcdui/Canvas";
inline constexpr std::string_view kMidpGameCanvas = "javax/microedition/lcdui/game/GameCanvas";
inline constexpr std::string_view kMidpDisplayable = "javax/microedition/lcdui/Displayable";
inline constexpr std::string_view kMidpFont = "javax/microedition/lcdui/Font";
inline constexpr std::string_view kMotoFullCn = "com/hellomoto/fullscreen/FullCn";
inline constexpr std::string_view kNokiaPackage = "com/nokia/mid/";
inline constexpr std::string_view kNokiaFullCanvas = "com/nokia/mid/ui/FullCanvas";
inline constexpr std::string_view kNokiaDirectGraphics = "com/nokia/mid/ui/DirectGraphics";
inline constexpr std::string_view kHelperCanvas = "com/zidodevudurududu/CanvasPlus";
inline constexpr std::string_view kHelperGameCanvas = "com/zidodevudurududu/CobaltrixGameCanvas";
// Nokia's full canvas under a name no phone supplies: a runtime with its own
// Nokia UI API would load its FullCanvas, which does not extend the helper.
inline constexpr std::string_view kHelperFullCanvas = "com/zidodevudurududu/FullCn";

inline constexpr std::string_view kKeyPressed = "keyPressed";
inline constexpr std::string_view kKeyReleased = "keyReleased";
inline constexpr std::string_view kKeyRepeated = "keyRepeated";
inline constexpr std::string_view kGetWidth = "getWidth";
inline constexpr std::string_view kGetHeight = "getHeight";
inline constexpr std::string_view kGetFont = "getFont";
inline constexpr std::string_view kDrawPixels = "drawPixels";
inline constexpr std::string_view kIntDescriptor = "()I";

static_assert(kMidpCanvas.size() == kHelperCanvas.size());
static_assert(kMotoFullCn.size() == kHelperCanvas.size());
static_assert(kMidpGameCanvas.size() == kHelperGameCanvas.size());
static_assert(kNokiaFullCanvas.size() == kHelperFullCanvas.size());

}  // namespace javanames
