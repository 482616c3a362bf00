// Reads the end-of-central-directory record and every central directory
// header through bounds-checked accessors; nothing is inflated. Where the
// unarchiver is lenient (bytes in front of the archive, an entry count that
// wrapped at 16 bits), the screen follows it step for step.
#include "convert/ArchiveScreen.h"

#include <array>
#include <string_view>

#include "convert/TextHelpers.h"
#include "convert/ZipRecords.h"
#include "platform/FileSystem.h"

namespace {

constexpr std::uint16_t kUnicodePathField = 0x7075;
// General purpose flags: traditional and strong encryption.
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kMethodAesEncrypted = 99;

std::uint32_t Crc32(std::string_view text) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : text) {
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

enum class NameProblem { None, Outside, TooDeep };

NameProblem CheckName(std::string_view name) {
    if (name.empty()) return NameProblem::None;
    if (name.front() == '/' || name.front() == '\\') return NameProblem::Outside;
    if (name.size() >= 2 && name[1] == ':') return NameProblem::Outside;  // a drive letter
    int depth = 0;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") return NameProblem::Outside;
        if (!part.empty() && ++depth > MAX_ENTRY_DEPTH) return NameProblem::TooDeep;
        start = end + 1;
    }
    return NameProblem::None;
}

ArchiveScreenResult Refuse(std::string reason) {
    ArchiveScreenResult r;
    r.verdict = ArchiveVerdict::Refused;
    r.reason = std::move(reason);
    return r;
}

// A name for a log line: escaped, and cut when it is very long.
std::string Shown(std::string_view name) {
    constexpr std::size_t kShownBytes = 200;
    if (name.size() <= kShownBytes) return PrintableText(name);
    std::size_t cut = kShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return PrintableText(name.substr(0, cut)) + "...";
}

// The UTF-8 name of a Unicode path extra field, when the entry has one.
// `matches` tells whether its check value fits the header's name, which is
// when the unarchiver uses it instead.
bool FindUnicodePath(const ZipView& bytes, std::size_t at, std::size_t length,
                     std::string_view headerName, std::string& name, bool& matches) {
    const std::size_t end = at + length;
    while (at + 4 <= end) {
        const std::uint16_t id = bytes.U16(at);
        const std::size_t size = bytes.U16(at + 2);
        at += 4;
        if (size > end - at) break;
        if (id == kUnicodePathField && size >= 5) {
            name = std::string(bytes.Text(at + 5, size - 5));
            matches = bytes.Text(at, 1)[0] == 1 && bytes.U32(at + 1) == Crc32(headerName);
            return true;
        }
        at += size;
    }
    return false;
}

// Checks one name the unarchiver may use; an empty string when it is fine.
std::string NameRefusal(std::string_view name) {
    if (name.size() > MAX_ENTRY_NAME_BYTES) {
        return "拒绝处理：压缩包中的文件名过长（" + std::to_string(name.size()) + "字节）:\r\n  " +
               Shown(name) + "\r\n";
    }
    if (name.find('\0') != std::string_view::npos) {
        // The unarchiver would stop reading the name there and unpack it
        // under a name nobody looked at.
        return "拒绝处理：压缩包中的文件名含有空字符:\r\n  " + Shown(name) + "\r\n";
    }
    switch (CheckName(name)) {
        case NameProblem::Outside:
            return "拒绝处理：压缩包中含有指向目录以外的路径:\r\n  " + Shown(name) + "\r\n";
        case NameProblem::TooDeep:
            return "拒绝处理：压缩包中的文件夹嵌套过深:\r\n  " + Shown(name) + "\r\n";
        case NameProblem::None:
            break;
    }
    return {};
}

// Where the unarchiver looks for the directory: shifted by the bytes in
// front of the archive first, then at the offset as written. An archive
// without entries has no directory to find, and nothing to unpack either.
bool FindDirectoryStart(const ZipView& bytes, std::size_t endRecord, std::uint32_t offset,
                        std::uint32_t size, std::size_t& start) {
    auto isHeader = [&](std::size_t at) {
        return at < endRecord && bytes.Has(at, 4) && bytes.U32(at) == kDirectoryHeaderSignature;
    };
    // Missing bytes: the unarchiver guesses on; a game archive is never cut so.
    if (static_cast<std::uint64_t>(offset) + size > endRecord) return false;
    const std::size_t shifted = endRecord - size;
    if (isHeader(shifted)) {
        start = shifted;
        return true;
    }
    if (isHeader(offset)) {
        start = offset;
        return true;
    }
    return false;
}

}  // namespace

ArchiveScreenResult ScreenArchiveBytes(std::span<const std::uint8_t> data) {
    ArchiveScreenResult result;
    const ZipView bytes(data);
    if (bytes.Size() < kEndOfDirectorySize) return result;

    // The end record is the last thing in the file, before a comment of up to 64 KB.
    std::size_t end = bytes.Size() - kEndOfDirectorySize;
    const std::size_t lowest = end > kMaxCommentSize ? end - kMaxCommentSize : 0;
    bool found = false;
    for (std::size_t at = end + 1; at-- > lowest;) {
        if (bytes.U32(at) == kEndOfDirectorySignature) {
            end = at;
            found = true;
            break;
        }
    }
    if (!found) return result;

    const std::uint16_t entries = bytes.U16(end + 10);
    const std::uint32_t directorySize = bytes.U32(end + 12);
    const std::uint32_t directoryOffset = bytes.U32(end + 16);
    if (entries == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        return Refuse("拒绝处理：ZIP64格式的压缩包，不像是手机游戏\r\n");
    }
    std::size_t at = 0;
    if (!FindDirectoryStart(bytes, end, directoryOffset, directorySize, at)) return result;

    // The unarchiver reads headers for as long as they follow one another,
    // whatever the count says: so does the screen.
    std::size_t count = 0;
    while (at < end && bytes.Has(at, 4) && bytes.U32(at) == kDirectoryHeaderSignature) {
        // A header cut short: the unarchiver would give up on the directory.
        if (!bytes.Has(at, kDirectoryHeaderSize)) return {};
        const std::uint16_t flags = bytes.U16(at + 8);
        const std::uint16_t method = bytes.U16(at + 10);
        const std::uint32_t unpacked = bytes.U32(at + 24);
        const std::size_t nameLength = bytes.U16(at + 28);
        const std::size_t extraLength = bytes.U16(at + 30);
        const std::size_t commentLength = bytes.U16(at + 32);
        const std::uint32_t externalAttributes = bytes.U32(at + 38);
        if (!bytes.Has(at + kDirectoryHeaderSize, nameLength + extraLength + commentLength)) {
            return {};
        }
        const std::string_view headerName = bytes.Text(at + kDirectoryHeaderSize, nameLength);
        std::string unicodeName;
        bool unicodeUsed = false;
        const bool hasUnicode = FindUnicodePath(bytes, at + kDirectoryHeaderSize + nameLength,
                                                extraLength, headerName, unicodeName, unicodeUsed);
        // Whichever name the unarchiver settles on, both must be safe.
        if (std::string why = NameRefusal(headerName); !why.empty()) return Refuse(std::move(why));
        if (hasUnicode) {
            if (std::string why = NameRefusal(unicodeName); !why.empty()) {
                return Refuse(std::move(why));
            }
        }
        const std::string name = unicodeUsed ? unicodeName : std::string(headerName);
        // Whatever system the entry claims to come from, a link's file type
        // in the upper attribute bits makes the unarchiver create a link.
        const unsigned mode = externalAttributes >> 16;
        if ((mode & 0170000) == 0120000) {
            return Refuse("拒绝处理：压缩包中含有符号链接:\r\n  " + Shown(name) + "\r\n");
        }
        // The unarchiver would ask for a password on the terminal.
        if ((flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0 ||
            method == kMethodAesEncrypted) {
            return Refuse("拒绝处理：压缩包已加密，无法解压:\r\n  " + Shown(name) + "\r\n");
        }
        if (unpacked == 0xFFFFFFFF) {
            return Refuse("拒绝处理：ZIP64格式的压缩包，不像是手机游戏\r\n");
        }
        result.unpackedBytes += unpacked;
        if (result.unpackedBytes > MAX_UNPACKED_BYTES) {
            return Refuse("拒绝处理：解压后将超过256MB，不像是手机游戏\r\n");
        }
        result.entries.push_back({name, unpacked});
        at += kDirectoryHeaderSize + nameLength + extraLength + commentLength;
        ++count;
    }
    // Only a count that wrapped at 16 bits may differ from the entries found.
    if (count % 0x10000 != entries) {
        return Refuse("拒绝处理：压缩包目录的条目数(" + std::to_string(entries) + ")与实际条目数(" +
                      std::to_string(count) + ")不符\r\n");
    }
    result.verdict = ArchiveVerdict::Acceptable;
    return result;
}

ArchiveScreenResult ScreenArchive(const std::string& path) {
    const std::int64_t fileSize = FileSize(path);
    if (fileSize >= 0 && static_cast<std::uint64_t>(fileSize) > MAX_UNPACKED_BYTES) {
        return Refuse("拒绝处理：文件过大，不像是手机游戏\r\n");
    }
    std::vector<std::uint8_t> data;
    if (!ReadWholeFile(path, data, MAX_UNPACKED_BYTES)) return {};
    return ScreenArchiveBytes(data);
}
