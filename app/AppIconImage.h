// The program's icon as pixels: a cobalt-blue rounded square holding a
// white open ring (a "C") with a small amber square, the game, inside it.
// The window draws it at 16 and 32 pixels; the installation carries it as
// PNG files at the desktop's usual sizes.
#pragma once

#include <cstdint>
#include <vector>

// size × size pixels, row by row, four bytes each: red, green, blue and
// alpha (not premultiplied).
std::vector<std::uint8_t> DrawAppIconRgba(int size);
