// A quick greedy LZ77 parse for choosing block splits. The splitter only
// needs each region's rough symbol statistics, so a parse with short hash
// chains serves as well as Zopfli's own, which follows up to 8,192 chain
// links per byte and on repetitive input costs as much as the optimal
// parse itself.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
#include <zopfli/lz77.h>
}

// Appends the parse of `data` to `store` (initialised for `data`).
void QuickGreedyParse(const std::uint8_t* data, std::size_t size, ZopfliLZ77Store* store);
