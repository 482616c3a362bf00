// Compresses one archive entry as small as its effort allows: libdeflate's
// strongest level for everything, Zopfli (with our block splitter) on top
// where deflate pays at all and Zopfli's work stays in proportion to what
// it can gain, and the bytes stored as they are when neither makes them
// smaller. The result depends on the entry's bytes alone, never on time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr std::uint16_t ZIP_METHOD_STORED = 0;
inline constexpr std::uint16_t ZIP_METHOD_DEFLATED = 8;

struct CompressedData {
    std::uint16_t method = ZIP_METHOD_STORED;
    std::vector<std::uint8_t> bytes;  // empty for a stored entry: the caller keeps the input
};

// How hard to try. Zopfli runs when `zopfliIterations` > 0.
struct CompressionEffort {
    int zopfliIterations = 0;
};

// The effort for an archive of `totalBytes` input, chosen so that the
// packer stays within about three times the time of 7za -mx9.
CompressionEffort ChooseEffort(std::uint64_t totalBytes);

// Not thread-safe per call site: each thread uses its own compressor.
class EntryCompressor {
public:
    EntryCompressor();
    ~EntryCompressor();
    EntryCompressor(const EntryCompressor&) = delete;
    EntryCompressor& operator=(const EntryCompressor&) = delete;

    CompressedData Compress(const std::uint8_t* data, std::size_t size,
                            const CompressionEffort& effort);

private:
    struct libdeflate_compressor* compressor_;
};
