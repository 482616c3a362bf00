// cobaltrix-kzip: a packer that takes KZIP's command line and writes a ZIP
// that old phones accept, as small as deflate allows. The archive is built
// in memory and renamed into place, so a failure never leaves a truncated
// output; the exit status is 0 only when the archive was written.
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/FileTime.h"
#include "tools/kzip/EntryCompressor.h"
#include "tools/kzip/KzipCommandLine.h"
#include "tools/kzip/PackList.h"
#include "tools/kzip/ZipBuilder.h"

namespace {

// Exit status for a failure after the command line was accepted. Usage errors return 2 instead, so
// the two cases give different statuses.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Entries are at most 4 GiB without ZIP64.
constexpr std::size_t kMaxFileBytes = 0xFFFFFFFFu;

// Holds one file's result from PackFiles, at the same index as its PackItem. ok stays false when
// the file's time or contents could not be read. raw is kept only when the compressor chose
// stored, because then it is the entry's data.
struct PackedFile {
    bool ok = false;
    std::vector<std::uint8_t> raw;
    CompressedData compressed;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::uint32_t dosDateTime = 0;
};

// Starts from zlib's initial CRC value (the call with a null buffer), then runs crc32_z once over
// the whole buffer. crc32_z takes a size_t length, so the buffer needs no chunking.
std::uint32_t Crc32(const std::vector<std::uint8_t>& data) {
    uLong crc = crc32_z(0L, Z_NULL, 0);
    return static_cast<std::uint32_t>(crc32_z(crc, data.data(), data.size()));
}

// Reads and compresses every file, largest first over all threads; results
// stay in list order, so the archive does not depend on the timing.
std::vector<PackedFile> PackFiles(const std::vector<PackItem>& items, unsigned threads) {
    std::vector<PackedFile> packed(items.size());
    std::vector<std::int64_t> sizes(items.size());
    // Sizes are taken before any file is read. A negative size counts as 0, so it neither lowers
    // the total nor sorts ahead of real files.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        sizes[i] = std::max<std::int64_t>(0, FileSize(items[i].path));
        total += static_cast<std::uint64_t>(sizes[i]);
    }
    // One effort level, chosen from the total input size, applies to all files. Every entry is
    // therefore compressed the same way, whichever thread takes it.
    const CompressionEffort effort = ChooseEffort(total);

    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Largest first, so long jobs start early and small ones fill in at the end. stable_sort keeps
    // files of equal size in list order: sizes 5, 9, 5 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });

    // Each fetch_add hands one slot of order to exactly one thread, so no file is packed twice.
    // Each thread writes only the packed entries it took, so packed needs no lock.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // One compressor per thread, reused for every file that thread takes.
        EntryCompressor compressor;
        for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
            const std::size_t i = order[k];
            PackedFile& file = packed[i];
            LocalDateTime time;
            // If the time or the contents cannot be read, the file keeps ok false and the loop
            // moves on. main reports the failure later, in list order.
            if (!GetModificationTime(items[i].path, time) ||
                !ReadWholeFile(items[i].path, file.raw, kMaxFileBytes)) {
                continue;
            }
            file.dosDateTime = ToDosDateTime(time);
            file.size = file.raw.size();
            file.crc = Crc32(file.raw);
            file.compressed = compressor.Compress(file.raw.data(), file.raw.size(), effort);
            // Deflated output replaces the raw bytes, so those are freed at once to keep memory
            // down. Stored entries keep raw, because it is their data.
            if (file.compressed.method != ZIP_METHOD_STORED) {
                file.raw.clear();
                file.raw.shrink_to_fit();
            }
            file.ok = true;
        }
    };
    std::vector<std::thread> pool;
    // Starts threads minus one extra threads, and never more threads than files, because the
    // calling thread also runs work. With 4 threads and 2 files, one extra thread starts; with no
    // files, none start.
    for (unsigned t = 1; t < std::min<std::size_t>(threads, items.size()); ++t)
        pool.emplace_back(work);
    work();
    // Every worker must finish before packed is returned, since they write into it.
    for (auto& thread : pool) thread.join();
    return packed;
}

// Prints the message on stderr with the program's name and returns the failure status, so callers
// can write return Fail(...).
int Fail(const std::string& message) {
    std::fprintf(stderr, "cobaltrix-kzip: %s\n", message.c_str());
    return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    KzipOptions options;
    std::string error;
    if (!ParseKzipCommandLine(args, options, error)) {
        std::fprintf(stderr, "cobaltrix-kzip: %s\n%s", error.c_str(), KZIP_USAGE);
        // For a bad command line, the error and the usage text go to stderr, with status 2.
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(KZIP_USAGE, stdout);
        return 0;
    }

    // Checked before any work. An existing folder or special file is refused, and an existing file
    // is replaced only with /y.
    const EntryKind outputKind = GetEntryKind(options.output);
    if (outputKind != EntryKind::Missing) {
        if (outputKind != EntryKind::File) return Fail(options.output + " is not a regular file");
        if (!options.overwrite) return Fail(options.output + " exists (use /y to replace it)");
    }

    EntryNameMap names;
    // The name map is read only when /names was given. An empty map renames nothing.
    if (!options.nameMap.empty() && !ReadEntryNameMap(options.nameMap, names, error)) {
        return Fail(error);
    }
    const PackListResult list =
        MakePackList(options.filePatterns, options.recurse, options.output, names);
    for (const auto& skipped : list.skipped) {
        std::fprintf(stderr, "cobaltrix-kzip: skipped (link or special file): %s\n",
                     skipped.c_str());
    }
    // Skipped files are reported even when the list then fails.
    if (!list.error.empty()) return Fail(list.error);

    const unsigned threads =
        options.threads > 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    const std::vector<PackedFile> packed = PackFiles(list.items, threads);
    ZipBuilder zip;
    std::uint64_t rawTotal = 0;
    // Entries are added in list order, not in the order threads finished, so runs give the same
    // archive. The first unreadable file stops the run before anything is written.
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const PackedFile& file = packed[i];
        const PackItem& item = list.items[i];
        if (!file.ok) return Fail("cannot read " + item.path);
        const bool stored = file.compressed.method == ZIP_METHOD_STORED;
        // Stored entries use the raw bytes that PackFiles kept for that case; the others use the
        // deflated stream.
        const std::vector<std::uint8_t>& bytes = stored ? file.raw : file.compressed.bytes;
        ZipEntryInfo info;
        info.name = item.entryName;
        info.method = file.compressed.method;
        info.crc32 = file.crc;
        info.dosDateTime = file.dosDateTime;
        info.uncompressedSize = file.size;
        if (!zip.Add(info, bytes.data(), bytes.size(), error)) return Fail(error);
        rawTotal += info.uncompressedSize;
        if (options.verbose) {
            // Integer division rounds the packed share down. 1000 bytes packed into 250 gives 100
            // - 25 = 75. An empty file shows 0 instead of dividing by zero.
            const int saved =
                info.uncompressedSize == 0
                    ? 0
                    : static_cast<int>(100 - (100 * bytes.size()) / info.uncompressedSize);
            std::printf("  adding: %s (%s %d%%)\n", item.entryName.c_str(),
                        stored ? "stored" : "deflated", saved);
        }
    }
    if (!zip.Finish(error)) return Fail(error);
    // Written only after Finish succeeds, so any earlier failure leaves the output path untouched.
    if (!ReplaceFileContents(options.output, zip.Bytes().data(), zip.Bytes().size())) {
        return Fail("cannot write " + options.output);
    }
    if (options.verbose) {
        std::printf("%zu files, %llu bytes packed into %zu bytes\n", zip.EntryCount(),
                    static_cast<unsigned long long>(rawTotal), zip.Bytes().size());
    }
    return 0;
}
