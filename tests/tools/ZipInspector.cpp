// A bounds-checked ZIP reader for tests; inflates with zlib.
#include "tools/ZipInspector.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Refers to a byte vector without copying it, so the vector must outlive the Reader. U16 and U32
// read little-endian values with no bounds check, so each read is preceded by a Has check on its
// range.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    // Tests offset first so bytes_.size() - offset cannot wrap, and never forms offset + size.
    // With 100 bytes, Has(90, 20) compares 20 with 10 and fails, while Has(100, 0) succeeds.
    bool Has(std::size_t offset, std::size_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    std::uint16_t U16(std::size_t offset) const {
        return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
    }
    std::uint32_t U32(std::size_t offset) const {
        return static_cast<std::uint32_t>(U16(offset)) | static_cast<std::uint32_t>(U16(offset + 2))
                                                             << 16;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
};

// Decodes a raw deflate stream (window bits -15, no zlib header) into exactly expected bytes in
// one call. It succeeds only if the stream ends, fills the buffer exactly and uses up every input
// byte, so output that is too long or too short fails, and so do bytes trailing the stream.
bool Inflate(const std::uint8_t* data, std::size_t size, std::uint32_t expected,
             std::vector<std::uint8_t>& out) {
    out.assign(expected, 0);
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::uint8_t spare = 0;
    // With nothing expected the vector has no storage, so zlib gets a one-byte spare pointer that
    // an avail_out of 0 leaves unwritten.
    stream.next_out = expected > 0 ? out.data() : &spare;
    stream.avail_out = expected;
    const int rc = inflate(&stream, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && stream.total_out == expected && stream.avail_in == 0;
    inflateEnd(&stream);
    return ok;
}

}  // namespace

InspectedArchive InspectZip(const std::vector<std::uint8_t>& bytes) {
    InspectedArchive archive;
    const Reader r(bytes);
    if (bytes.size() < 22) {
        archive.error = "too short";
        return archive;
    }
    // Scans backwards from the last place an end record can start. Its trailing comment is at most
    // 0xFFFF bytes, so the search gives up once the candidate lies more than 22 + 0xFFFF bytes
    // from the end.
    std::size_t end = bytes.size() - 22;
    for (;; --end) {
        if (r.U32(end) == 0x06054b50) break;
        if (end == 0 || bytes.size() - end > 22 + 0xFFFF) {
            archive.error = "no end record";
            return archive;
        }
    }
    const std::uint16_t count = r.U16(end + 10);
    const std::uint32_t cdSize = r.U32(end + 12);
    const std::uint32_t cdOffset = r.U32(end + 16);
    archive.commentLength = r.U16(end + 20);
    // The central directory must fit in the file and end exactly where the end record begins. The
    // sum is widened to size_t so that a 32-bit offset plus size cannot wrap.
    if (!r.Has(cdOffset, cdSize) || cdOffset + static_cast<std::size_t>(cdSize) != end) {
        archive.error = "central directory out of place";
        return archive;
    }
    std::size_t pos = cdOffset;
    // Where the next local header must start if entries lie back to back: 0 for the first entry,
    // then the end of the previous entry's data.
    std::size_t expectedLocal = 0;
    archive.dataFollowsHeadersExactly = true;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (!r.Has(pos, 46) || r.U32(pos) != 0x02014b50) {
            archive.error = "bad central header";
            return archive;
        }
        InspectedEntry e;
        e.versionMadeBy = r.U16(pos + 4);
        e.versionNeeded = r.U16(pos + 6);
        e.flags = r.U16(pos + 8);
        e.method = r.U16(pos + 10);
        e.dosTime = r.U16(pos + 12);
        e.dosDate = r.U16(pos + 14);
        e.crc32 = r.U32(pos + 16);
        e.compressedSize = r.U32(pos + 20);
        e.uncompressedSize = r.U32(pos + 24);
        const std::uint16_t nameLength = r.U16(pos + 28);
        e.centralExtraLength = r.U16(pos + 30);
        e.commentLength = r.U16(pos + 32);
        const std::uint32_t local = r.U32(pos + 42);
        // 46 fixed bytes plus the name, extra field and comment; the whole record is checked
        // before the name is copied out of it.
        const std::size_t recordSize = 46u + nameLength + e.centralExtraLength + e.commentLength;
        if (!r.Has(pos, recordSize)) {
            archive.error = "central header cut short";
            return archive;
        }
        e.name.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos + 46),
                      bytes.begin() + static_cast<std::ptrdiff_t>(pos + 46 + nameLength));
        pos += recordSize;

        if (local != expectedLocal) archive.dataFollowsHeadersExactly = false;
        if (r.Has(local, 30) && r.U32(local) == 0x04034b50) {
            const std::uint16_t localNameLength = r.U16(local + 26);
            e.localExtraLength = r.U16(local + 28);
            const std::size_t dataStart = local + 30u + localNameLength + e.localExtraLength;
            // Relies on && short-circuiting, so memcmp runs only after Has confirms the local name
            // lies inside the file. versionMadeBy is not compared because it is read from the
            // central header only.
            e.localMatchesCentral =
                r.U16(local + 4) == e.versionNeeded && r.U16(local + 6) == e.flags &&
                r.U16(local + 8) == e.method && r.U16(local + 10) == e.dosTime &&
                r.U16(local + 12) == e.dosDate && r.U32(local + 14) == e.crc32 &&
                r.U32(local + 18) == e.compressedSize && r.U32(local + 22) == e.uncompressedSize &&
                localNameLength == nameLength && r.Has(local + 30, nameLength) &&
                std::memcmp(e.name.data(), bytes.data() + local + 30, nameLength) == 0;
            if (r.Has(dataStart, e.compressedSize)) {
                const std::uint8_t* data = bytes.data() + dataStart;
                bool read = false;
                // Stored data is taken only when both sizes agree. Any method other than 0 and 8
                // leaves read, and so contentOk, false.
                if (e.method == 0 && e.compressedSize == e.uncompressedSize) {
                    e.content.assign(data, data + e.compressedSize);
                    read = true;
                } else if (e.method == 8) {
                    read = Inflate(data, e.compressedSize, e.uncompressedSize, e.content);
                }
                e.contentOk = read && crc32_z(0, e.content.data(), e.content.size()) == e.crc32;
                // Example: an entry at 0 named "a" with 5 stored bytes has its data at 31..35, so
                // the next local header is expected at 36.
                expectedLocal = dataStart + e.compressedSize;
            }
        }
        archive.entries.push_back(std::move(e));
    }
    if (expectedLocal != cdOffset) archive.dataFollowsHeadersExactly = false;
    // ok reports only that the directory was walked; broken entry contents show up per entry in
    // contentOk.
    archive.ok = true;
    return archive;
}

InspectedArchive InspectZipFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InspectedArchive archive;
        archive.error = "cannot open " + path;
        return archive;
    }
    // The extra parentheses make this a variable rather than a function declaration, and {} is the
    // end-of-stream iterator, so the whole file is read.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return InspectZip(bytes);
}
