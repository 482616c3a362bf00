// Greedy matching over hash chains cut short.
#include "tools/kzip/GreedyParse.h"

#include <algorithm>
#include <vector>

#include "tools/kzip/ChainHash.h"

namespace {

constexpr std::size_t kWindow = 32768;  // deflate's largest distance
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
// Chain links followed per position: enough for the statistics the
// splitter prices, and bounded however repetitive the input is.
constexpr int kMaxChainLinks = 24;
// A 3-byte match further away than this costs more bits than the literals.
constexpr std::size_t kFarForShortMatch = 4096;

}  // namespace

void QuickGreedyParse(const std::uint8_t* data, std::size_t size, ZopfliLZ77Store* store) {
    std::vector<std::int64_t> head(std::size_t{1} << CHAIN_HASH_BITS, -1);
    std::vector<std::int64_t> previous(kWindow, -1);
    std::size_t inserted = 0;  // positions below this are in the chains
    const auto insertUpTo = [&](std::size_t end) {
        for (; inserted < end && inserted + kMinMatch <= size; ++inserted) {
            const std::uint32_t h = ChainHash(data + inserted);
            previous[inserted % kWindow] = head[h];
            head[h] = static_cast<std::int64_t>(inserted);
        }
    };

    for (std::size_t pos = 0; pos < size;) {
        std::size_t bestLength = 0, bestDistance = 0;
        if (pos + kMinMatch <= size) {
            const std::size_t limit = std::min(kMaxMatch, size - pos);
            std::int64_t candidate = head[ChainHash(data + pos)];
            for (int links = 0; candidate >= 0 && links < kMaxChainLinks; ++links) {
                const std::size_t at = static_cast<std::size_t>(candidate);
                const std::size_t distance = pos - at;
                if (distance > kWindow - 1) break;
                std::size_t length = 0;
                while (length < limit && data[at + length] == data[pos + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit) break;
                }
                candidate = previous[at % kWindow];
            }
        }
        if (bestLength < kMinMatch || (bestLength == kMinMatch && bestDistance > kFarForShortMatch)) {
            ZopfliStoreLitLenDist(data[pos], 0, pos, store);
            insertUpTo(++pos);
        } else {
            ZopfliStoreLitLenDist(static_cast<unsigned short>(bestLength),
                                  static_cast<unsigned short>(bestDistance), pos, store);
            pos += bestLength;
            insertUpTo(pos);
        }
    }
}
