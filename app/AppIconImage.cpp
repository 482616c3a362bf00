// Drawing the program's icon. Each pixel is sampled 4×4 times so the edges
// are smooth at small sizes.
#include "app/AppIconImage.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgba {
    double r, g, b, a;
};

// The colour at (x, y) of a drawing on the unit square.
Rgba Sample(double x, double y) {
    const double corner = 0.2;
    const double dx = std::max({0.0, corner - x, x - (1.0 - corner)});
    const double dy = std::max({0.0, corner - y, y - (1.0 - corner)});
    if (dx * dx + dy * dy > corner * corner) return {0, 0, 0, 0};

    const double cx = x - 0.5, cy = y - 0.5;
    const double radius = std::sqrt(cx * cx + cy * cy);
    const double angle = std::atan2(cy, cx);  // 0 points right, where the ring opens
    if (radius > 0.22 && radius < 0.38 && std::fabs(angle) > 0.75) return {255, 255, 255, 255};
    if (std::fabs(cx) < 0.08 && std::fabs(cy) < 0.08) return {255, 184, 28, 255};
    // Lighter towards the top, like a lit tile.
    const double shade = 1.0 - 0.35 * y;
    return {30 * shade, 80 * shade, 200 * shade, 255};
}

}  // namespace

std::vector<std::uint8_t> DrawAppIconRgba(int size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    const int samples = 4;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Rgba c = Sample((px + (sx + 0.5) / samples) / size,
                                          (py + (sy + 0.5) / samples) / size);
                    // Premultiplied, so transparent samples add no colour.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            const double weight = sum.a > 0 ? sum.a : 1;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            p[0] = static_cast<std::uint8_t>(sum.r / weight);
            p[1] = static_cast<std::uint8_t>(sum.g / weight);
            p[2] = static_cast<std::uint8_t>(sum.b / weight);
            p[3] = static_cast<std::uint8_t>(sum.a / (samples * samples));
        }
    }
    return pixels;
}
