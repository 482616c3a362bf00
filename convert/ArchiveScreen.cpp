// Reads the end-of-central-directory record and every central directory
// header through bounds-checked accessors; nothing is inflated.
#include "convert/ArchiveScreen.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace {

constexpr std::uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr std::uint32_t kDirectoryHeaderSignature = 0x02014b50;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kDirectoryHeaderSize = 46;
constexpr std::size_t kMaxCommentSize = 0xFFFF;

// Little-endian reads that report an overrun instead of making one.
class Bytes {
public:
    explicit Bytes(const std::vector<std::uint8_t>& data) : data_(data) {}
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    std::uint16_t U16(std::size_t at) const { return data_[at] | data_[at + 1] << 8; }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
    }
    std::string_view Text(std::size_t at, std::size_t count) const {
        return {reinterpret_cast<const char*>(data_.data() + at), count};
    }
    std::size_t Size() const { return data_.size(); }

private:
    const std::vector<std::uint8_t>& data_;
};

bool IsUnsafeName(std::string_view name) {
    if (name.empty()) return false;
    if (name.front() == '/' || name.front() == '\\') return true;
    if (name.size() >= 2 && name[1] == ':') return true;  // a drive letter
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

ArchiveScreenResult Refuse(std::string reason) {
    ArchiveScreenResult r;
    r.verdict = ArchiveVerdict::Refused;
    r.reason = std::move(reason);
    return r;
}

}  // namespace

ArchiveScreenResult ScreenArchive(const std::string& path) {
    ArchiveScreenResult result;
    const std::int64_t fileSize = FileSize(path);
    if (fileSize < 0) return result;
    if (static_cast<std::uint64_t>(fileSize) > MAX_UNPACKED_BYTES) {
        return Refuse("拒绝处理：文件过大，不像是手机游戏\r\n");
    }
    std::vector<std::uint8_t> data;
    if (!ReadWholeFile(path, data, MAX_UNPACKED_BYTES)) return result;
    const Bytes bytes(data);
    if (bytes.Size() < kEndOfDirectorySize) return result;

    // The end record is the last thing in the file, before a comment of up to 64 KB.
    std::size_t end = bytes.Size() - kEndOfDirectorySize;
    const std::size_t lowest =
        end > kMaxCommentSize ? end - kMaxCommentSize : 0;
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
    // Bytes in front of the archive (a self-extractor's stub, or a forgery)
    // shift every offset; the unarchiver allows for them, and so must we.
    if (static_cast<std::uint64_t>(directoryOffset) + directorySize > end) return result;
    const std::size_t shift = end - (static_cast<std::size_t>(directoryOffset) + directorySize);
    std::size_t at = directoryOffset + shift;
    for (int i = 0; i < entries; ++i) {
        if (!bytes.Has(at, kDirectoryHeaderSize) || bytes.U32(at) != kDirectoryHeaderSignature) {
            return result;
        }
        const std::uint32_t unpacked = bytes.U32(at + 24);
        const std::size_t nameLength = bytes.U16(at + 28);
        const std::size_t extraLength = bytes.U16(at + 30);
        const std::size_t commentLength = bytes.U16(at + 32);
        const std::uint32_t externalAttributes = bytes.U32(at + 38);
        if (!bytes.Has(at + kDirectoryHeaderSize, nameLength + extraLength + commentLength)) {
            return result;
        }
        const std::string name(bytes.Text(at + kDirectoryHeaderSize, nameLength));
        // Whatever system the entry claims to come from, a link's file type
        // in the upper attribute bits makes the unarchiver create a link.
        const unsigned mode = externalAttributes >> 16;
        if ((mode & 0170000) == 0120000) {
            return Refuse("拒绝处理：压缩包中含有符号链接:\r\n  " + name + "\r\n");
        }
        if (IsUnsafeName(name)) {
            return Refuse("拒绝处理：压缩包中含有指向目录以外的路径:\r\n  " + name + "\r\n");
        }
        if (unpacked == 0xFFFFFFFF) {
            return Refuse("拒绝处理：ZIP64格式的压缩包，不像是手机游戏\r\n");
        }
        result.unpackedBytes += unpacked;
        if (result.unpackedBytes > MAX_UNPACKED_BYTES) {
            return Refuse("拒绝处理：解压后将超过256MB，不像是手机游戏\r\n");
        }
        at += kDirectoryHeaderSize + nameLength + extraLength + commentLength;
        ++result.entryCount;
    }
    result.verdict = ArchiveVerdict::Acceptable;
    return result;
}
