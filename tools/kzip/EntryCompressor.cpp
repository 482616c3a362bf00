// libdeflate level 12 first; Zopfli when the data compresses at all.
#include "tools/kzip/EntryCompressor.h"

#include <libdeflate.h>

#include <algorithm>

#include "tools/kzip/SplitDeflate.h"

namespace {

// Data that libdeflate shrinks by less than this fraction is already
// compressed (PNG, JPEG, MIDI with compressed chunks); Zopfli saves a few
// bytes there at most, at full cost.
constexpr double kWorthZopfliRatio = 0.97;
// Below this size Zopfli's fixed cost per call (its hash tables are cleared
// for every pass) buys a byte or two per file at most.
constexpr std::size_t kWorthZopfliBytes = 512;

}  // namespace

CompressionEffort ChooseEffort(std::uint64_t totalBytes) {
    // Measured on 23 game trees (3.2 MB unpacked): one round of Zopfli after
    // our block split saves 1.0% over libdeflate alone at about 2.6 times the
    // processor time of 7za -mx9; every further round saves under 0.1% for as
    // much time again. One round keeps the packer within three times 7za's
    // time whatever the size of the game.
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

    if (effort.zopfliIterations > 0 && size >= kWorthZopfliBytes &&
        static_cast<double>(n) < kWorthZopfliRatio * static_cast<double>(size)) {
        std::vector<std::uint8_t> zopfli = SplitDeflate(data, size, effort.zopfliIterations);
        if (!zopfli.empty() && zopfli.size() < deflated.size()) deflated = std::move(zopfli);
    }
    result.method = ZIP_METHOD_DEFLATED;
    result.bytes = std::move(deflated);
    return result;
}
