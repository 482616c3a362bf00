// libdeflate level 12 first; Zopfli where its match finder's work is in
// proportion to what it can still gain.
#include "tools/kzip/EntryCompressor.h"

#include <libdeflate.h>

#include <algorithm>

#include "tools/kzip/MatchWork.h"
#include "tools/kzip/SplitDeflate.h"

namespace {

// Zopfli pays on files of these sizes. Below, its fixed cost per call (its
// hash tables are cleared for every pass) buys a byte or two per file;
// above, in game archives, are sounds and large images, where on 23 game
// trees it saved 2 bytes in all for a fifth of the packer's time.
constexpr std::size_t kMinZopfliBytes = 512;
constexpr std::size_t kMaxZopfliBytes = 64 * 1024;
// Zopfli's gain is a share of the deflated size, its cost mostly the chain
// links its match finder follows, so it runs where the links per deflated
// byte stay below this. Class files and images of 23 game trees stay under
// 300; classes with long names of 'I' and 'l' reach 500 to 17,000 and gain
// nothing (a second per 50 KB class, for a byte or two either way).
constexpr std::uint64_t kMaxLinksPerDeflatedByte = 400;

}  // namespace

CompressionEffort ChooseEffort(std::uint64_t totalBytes) {
    // Measured on 23 game trees (3.2 MB unpacked): libdeflate alone gives
    // 1,944,476 bytes in all; one round of Zopfli after our block split
    // 1,925,487 (1.0% less, and below advzip -4's 1,931,528) at about 2.2
    // times the processor time of 7za -mx9; a second round saves 0.09%
    // more for a sixth more time, each doubling after it less again.
    CompressionEffort effort;
    effort.zopfliIterations = totalBytes > 0 ? 1 : 0;
    return effort;
}

EntryCompressor::EntryCompressor() : compressor_(libdeflate_alloc_compressor(12)) {}

EntryCompressor::~EntryCompressor() {
    libdeflate_free_compressor(compressor_);
}

CompressedData EntryCompressor::Compress(const std::uint8_t* data, std::size_t size,
                                         const CompressionEffort& effort) {
    CompressedData result;
    if (size == 0 || compressor_ == nullptr) return result;

    std::vector<std::uint8_t> deflated(libdeflate_deflate_compress_bound(compressor_, size));
    const std::size_t n =
        libdeflate_deflate_compress(compressor_, data, size, deflated.data(), deflated.size());
    if (n == 0 || n >= size) return result;  // stored
    deflated.resize(n);

    if (effort.zopfliIterations > 0 && size >= kMinZopfliBytes && size <= kMaxZopfliBytes &&
        EstimateMatchWork(data, size) <= kMaxLinksPerDeflatedByte * n) {
        std::vector<std::uint8_t> zopfli = SplitDeflate(data, size, effort.zopfliIterations);
        if (!zopfli.empty() && zopfli.size() < deflated.size()) deflated = std::move(zopfli);
    }
    result.method = ZIP_METHOD_DEFLATED;
    result.bytes = std::move(deflated);
    return result;
}
