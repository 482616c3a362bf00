// A sliding count of the positions per hash value in the window.
#include "tools/kzip/MatchWork.h"

#include <algorithm>
#include <vector>

#include "tools/kzip/ChainHash.h"

namespace {

constexpr std::size_t kWindow = 32768;
constexpr std::uint32_t kMaxChainLinks = 8192;  // Zopfli's ZOPFLI_MAX_CHAIN_HITS

bool IsRun(const std::uint8_t* p) {
    return p[0] == p[1] && p[1] == p[2];
}

}  // namespace

std::uint64_t EstimateMatchWork(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // Counts, per hash value, the non-run positions of the last 32 KiB. That count is the chain a
    // new position would walk.
    std::vector<std::uint32_t> inWindow(std::size_t{1} << CHAIN_HASH_BITS, 0);
    std::uint64_t work = 0;
    for (std::size_t pos = 0; pos + 3 <= size; ++pos) {
        // Removes the position that just left the window, but only if it was counted, since runs
        // are never added.
        if (pos >= kWindow && !IsRun(data + pos - kWindow)) --inWindow[ChainHash(data + pos - kWindow)];
        if (IsRun(data + pos)) continue;
        std::uint32_t& count = inWindow[ChainHash(data + pos)];
        // Each position costs the chain length it meets, capped at 8,192.
        work += std::min(count, kMaxChainLinks);
        ++count;
    }
    return work;
}
