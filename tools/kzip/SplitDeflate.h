// Zopfli's optimal deflate with our own block splitter. Zopfli's splitter
// tries every position of a block whose greedy parse has fewer than 1,024
// symbols and prices each with a full Huffman build, which makes it take
// most of a second for a 3 KB class file; pricing the split positions with
// an incrementally kept entropy estimate instead finds splits as good in a
// few milliseconds, and Zopfli then compresses each part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A raw deflate stream of `data` (no zlib or gzip wrapper), parsed with
// `iterations` rounds of Zopfli's optimal parser per block.
std::vector<std::uint8_t> SplitDeflate(const std::uint8_t* data, std::size_t size, int iterations);

// The block boundaries (byte offsets, ascending, without 0 and `size`)
// that SplitDeflate uses for `data`.
std::vector<std::size_t> ChooseBlockSplits(const std::uint8_t* data, std::size_t size);
