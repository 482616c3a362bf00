// Block splitting by an entropy estimate, then Zopfli per block.
#include "tools/kzip/SplitDeflate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "tools/kzip/GreedyParse.h"

extern "C" {
#include <zopfli/deflate.h>
#include <zopfli/lz77.h>
#include <zopfli/zopfli.h>
}

namespace {

// At most this many blocks per file, as Zopfli's own default.
constexpr int kMaxBlocks = 15;
// Blocks of fewer greedy symbols are not split further.
constexpr std::size_t kMinSplitSymbols = 10;
// Estimated header bits per distinct symbol of a block: the code-length
// code costs about this much per used symbol. Found by measuring game trees.
constexpr double kHeaderBitsPerSymbol = 2.0;

double XLogX(std::int64_t c) {
    return c > 0 ? static_cast<double>(c) * std::log2(static_cast<double>(c)) : 0.0;
}

int LengthExtraBits(int symbol) {
    if (symbol < 265 || symbol == 285) return 0;
    return (symbol - 261) / 4;
}

int DistanceExtraBits(int symbol) {
    return symbol < 4 ? 0 : (symbol - 2) / 2;
}

// The estimated size in bits of one dynamic block, kept up to date while
// symbols are added and removed, so that every split position of a block
// is priced in constant time.
class BlockEstimate {
public:
    void Change(const ZopfliLZ77Store& store, std::size_t i, int delta) {
        Count(literalCounts_[store.ll_symbol[i]], literalSum_, literals_, delta);
        if (store.dists[i] != 0) {
            Count(distanceCounts_[store.d_symbol[i]], distanceSum_, distances_, delta);
            extraBits_ += delta * (LengthExtraBits(store.ll_symbol[i]) +
                                   DistanceExtraBits(store.d_symbol[i]));
        }
    }
    double Bits() const {
        // The end-of-block symbol occurs once in every block.
        const std::int64_t literals = literals_ + 1;
        return XLogX(literals) - literalSum_ + XLogX(distances_) - distanceSum_ +
               static_cast<double>(extraBits_) + kHeaderBitsPerSymbol * usedSymbols_;
    }

private:
    void Count(std::int64_t& count, double& sum, std::int64_t& total, int delta) {
        sum -= XLogX(count);
        if (count == 0 && delta > 0) ++usedSymbols_;
        count += delta;
        if (count == 0 && delta < 0) --usedSymbols_;
        sum += XLogX(count);
        total += delta;
    }

    std::array<std::int64_t, 288> literalCounts_{};
    std::array<std::int64_t, 32> distanceCounts_{};
    double literalSum_ = 0;
    double distanceSum_ = 0;
    std::int64_t literals_ = 0;
    std::int64_t distances_ = 0;
    std::int64_t extraBits_ = 0;
    int usedSymbols_ = 0;
};

// The best split position inside [start, end) by the estimate; its exact
// cost (both halves, in bits) goes to `cost`.
std::size_t FindSplit(const ZopfliLZ77Store& store, std::size_t start, std::size_t end,
                      double& cost) {
    BlockEstimate left, right;
    for (std::size_t i = start; i < end; ++i) right.Change(store, i, +1);
    double best = HUGE_VAL;
    std::size_t split = start + 1;
    for (std::size_t i = start; i + 1 < end; ++i) {
        left.Change(store, i, +1);
        right.Change(store, i, -1);
        const double bits = left.Bits() + right.Bits();
        if (bits < best) {
            best = bits;
            split = i + 1;
        }
    }
    cost = ZopfliCalculateBlockSizeAutoType(&store, start, split) +
           ZopfliCalculateBlockSizeAutoType(&store, split, end);
    return split;
}

// Split points as symbol indices into `store`, ascending. The largest block
// not yet known to be unsplittable is split next while Zopfli's exact
// pricing says the split pays.
std::vector<std::size_t> SplitStore(const ZopfliLZ77Store& store) {
    std::vector<std::size_t> points;
    if (store.size < kMinSplitSymbols) return points;
    std::vector<bool> done(store.size, false);
    std::size_t start = 0, end = store.size;
    for (int blocks = 1; blocks < kMaxBlocks;) {
        double splitCost = 0;
        const std::size_t split = FindSplit(store, start, end, splitCost);
        if (splitCost < ZopfliCalculateBlockSizeAutoType(&store, start, end)) {
            points.insert(std::upper_bound(points.begin(), points.end(), split), split);
            ++blocks;
        } else {
            done[start] = true;
        }
        std::size_t longest = 0;
        for (std::size_t i = 0; i <= points.size(); ++i) {
            const std::size_t a = i == 0 ? 0 : points[i - 1];
            const std::size_t b = i == points.size() ? store.size : points[i];
            if (!done[a] && b - a > longest) {
                longest = b - a;
                start = a;
                end = b;
            }
        }
        if (longest < kMinSplitSymbols) break;
    }
    return points;
}

}  // namespace

std::vector<std::size_t> ChooseBlockSplits(const std::uint8_t* data, std::size_t size) {
    std::vector<std::size_t> splits;
    if (size == 0) return splits;
    ZopfliLZ77Store store;
    ZopfliInitLZ77Store(data, &store);
    QuickGreedyParse(data, size, &store);
    for (const std::size_t point : SplitStore(store)) splits.push_back(store.pos[point]);
    ZopfliCleanLZ77Store(&store);
    return splits;
}

std::vector<std::uint8_t> SplitDeflate(const std::uint8_t* data, std::size_t size, int iterations) {
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = std::max(1, iterations);
    options.blocksplitting = 0;  // our splits are given part by part

    const std::vector<std::size_t> splits = ChooseBlockSplits(data, size);
    unsigned char bitPointer = 0;
    unsigned char* out = nullptr;
    std::size_t outSize = 0;
    // Each part may refer back into the parts before it, as one stream.
    for (std::size_t i = 0; i <= splits.size(); ++i) {
        const std::size_t start = i == 0 ? 0 : splits[i - 1];
        const std::size_t end = i == splits.size() ? size : splits[i];
        ZopfliDeflatePart(&options, 2, i == splits.size(), data, start, end, &bitPointer, &out,
                          &outSize);
    }
    std::vector<std::uint8_t> result(out, out + outSize);
    std::free(out);
    return result;
}
