// The ZIP container, little-endian fields as the format defines them.
#include "tools/kzip/ZipBuilder.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
// General-purpose bit 11 marks the name as UTF-8. It is set only when NeedsUtf8Flag accepts the
// name.
constexpr std::uint16_t kUtf8NameFlag = 0x0800;
// "Made by" MS-DOS, format 2.0: readers then take the external attributes
// as DOS attributes (none set) and give files the reader's default mode.
constexpr std::uint16_t kVersionMadeBy = 20;
// The version needed to extract is 2.0 for deflate and 1.0 for stored entries.
constexpr std::uint16_t kVersionDeflate = 20;
constexpr std::uint16_t kVersionStored = 10;
// These limits cover the 32-bit size and offset fields and the 16-bit entry count that apply
// without ZIP64.
constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;
constexpr std::size_t kMaxEntries = 0xFFFF;

// Writes the low byte first: Put16(out, 0x1234) appends 0x34, then 0x12. Bits above 16 are
// dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Writes the low half first, so all four bytes come out least significant first.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::uint16_t Flags(const ZipEntryInfo& info) {
    return NeedsUtf8Flag(info.name) ? kUtf8NameFlag : 0;
}

// Method 0 is stored; any other method is given deflate's version.
std::uint16_t VersionNeeded(const ZipEntryInfo& info) {
    return info.method == 0 ? kVersionStored : kVersionDeflate;
}

}  // namespace

std::uint32_t ToDosDateTime(const LocalDateTime& t) {
    // Years before 1980 cannot be encoded, so the earliest value is used.
    if (t.year < 1980) return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00
    // Years past 2107 (1980 + 127) get the largest value the fields can hold.
    if (t.year > 2107) return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
    const auto clamp = [](int v, int lo, int hi) {
        return static_cast<std::uint32_t>(std::clamp(v, lo, hi));
    };
    // The year offset from 1980 goes in bits 9 to 15, the month in bits 5 to 8 and the day in bits
    // 0 to 4. Out-of-range fields are clamped, not rejected.
    const std::uint32_t date =
        (clamp(t.year - 1980, 0, 127) << 9) | (clamp(t.month, 1, 12) << 5) | clamp(t.day, 1, 31);
    // Seconds are stored halved in 5 bits, so odd seconds round down: 59 becomes 29, which reads
    // back as 58.
    const std::uint32_t time =
        (clamp(t.hour, 0, 23) << 11) | (clamp(t.minute, 0, 59) << 5) | clamp(t.second / 2, 0, 29);
    return date << 16 | time;
}

// Returns true only for a name that has a non-ASCII byte and is valid UTF-8 throughout. Plain
// ASCII and invalid sequences both give false, so the flag is never set on a name that would not
// decode.
bool NeedsUtf8Flag(const std::string& name) {
    bool nonAscii = false;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<std::uint8_t>(name[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        nonAscii = true;
        std::size_t length;
        std::uint32_t cp;
        // 0xC0 and 0xC1 could only start overlong 2-byte forms, so 2-byte leads begin at 0xC2.
        // Leads past 0xF4 would exceed U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the name is invalid.
        if (i + length > name.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<std::uint8_t>(name[i + k]);
            // Continuation bytes must have the form 10xxxxxx. Each one adds six bits to cp.
            if ((cc & 0xC0) != 0x80) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return nonAscii;
}

bool ZipBuilder::Add(const ZipEntryInfo& info, const std::uint8_t* data, std::size_t size,
                     std::string& error) {
    // Every check runs before anything is appended, so a refused entry leaves the archive
    // unchanged.
    if (central_.size() >= kMaxEntries) {
        error = "too many files for a ZIP archive without ZIP64 (at most 65535)";
        return false;
    }
    // The name length must fit the 16-bit field.
    if (info.name.empty() || info.name.size() > 0xFFFF) {
        error = "unusable entry name: " + info.name;
        return false;
    }
    // The local header is 30 fixed bytes plus the name. The entry's data must also end within
    // reach of a 32-bit offset.
    const std::uint64_t headerSize = 30 + info.name.size();
    if (info.uncompressedSize > kMax32 || size > kMax32 ||
        bytes_.size() + headerSize + size > kMax32) {
        error = "the archive would exceed 4 GiB, which needs ZIP64: " + info.name;
        return false;
    }
    // The offset of this local header is kept for the entry's central directory record.
    const auto offset = static_cast<std::uint32_t>(bytes_.size());
    Put32(bytes_, kLocalHeaderSignature);
    Put16(bytes_, VersionNeeded(info));
    Put16(bytes_, Flags(info));
    Put16(bytes_, info.method);
    // The packed value holds the date in its high 16 bits and the time in its low 16 bits.
    Put16(bytes_, info.dosDateTime & 0xFFFF);  // time, then date
    Put16(bytes_, info.dosDateTime >> 16);
    Put32(bytes_, info.crc32);
    Put32(bytes_, static_cast<std::uint32_t>(size));
    Put32(bytes_, static_cast<std::uint32_t>(info.uncompressedSize));
    Put16(bytes_, static_cast<std::uint32_t>(info.name.size()));
    Put16(bytes_, 0);  // no extra field
    bytes_.insert(bytes_.end(), info.name.begin(), info.name.end());
    if (size > 0) bytes_.insert(bytes_.end(), data, data + size);
    // Only the info, compressed size and offset are kept, since the data is already in bytes_.
    central_.push_back({info, static_cast<std::uint32_t>(size), offset});
    return true;
}

bool ZipBuilder::Finish(std::string& error) {
    // The central directory starts right after the last entry's data.
    const std::uint64_t start = bytes_.size();
    for (const auto& record : central_) {
        const ZipEntryInfo& info = record.info;
        Put32(bytes_, kCentralHeaderSignature);
        Put16(bytes_, kVersionMadeBy);
        Put16(bytes_, VersionNeeded(info));
        Put16(bytes_, Flags(info));
        Put16(bytes_, info.method);
        Put16(bytes_, info.dosDateTime & 0xFFFF);
        Put16(bytes_, info.dosDateTime >> 16);
        Put32(bytes_, info.crc32);
        Put32(bytes_, record.compressedSize);
        Put32(bytes_, static_cast<std::uint32_t>(info.uncompressedSize));
        Put16(bytes_, static_cast<std::uint32_t>(info.name.size()));
        Put16(bytes_, 0);  // extra field
        Put16(bytes_, 0);  // comment
        Put16(bytes_, 0);  // disk
        Put16(bytes_, 0);  // internal attributes
        Put32(bytes_, 0);  // external attributes
        Put32(bytes_, record.localOffset);
        bytes_.insert(bytes_.end(), info.name.begin(), info.name.end());
    }
    // size and start are the directory's length and offset, and both go into the end record.
    const std::uint64_t size = bytes_.size() - start;
    // The end record takes 22 bytes when it has no comment.
    if (bytes_.size() + 22 > kMax32) {
        error = "the archive would exceed 4 GiB, which needs ZIP64";
        return false;
    }
    Put32(bytes_, kEndSignature);
    Put16(bytes_, 0);  // this disk
    Put16(bytes_, 0);  // disk of the central directory
    // The entry count on this disk comes first, then the total; with a single disk the two are
    // equal.
    Put16(bytes_, static_cast<std::uint32_t>(central_.size()));
    Put16(bytes_, static_cast<std::uint32_t>(central_.size()));
    Put32(bytes_, static_cast<std::uint32_t>(size));
    Put32(bytes_, static_cast<std::uint32_t>(start));
    Put16(bytes_, 0);  // no comment
    return true;
}
