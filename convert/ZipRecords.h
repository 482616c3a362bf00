// The ZIP records that the archive screen and the stand-in names read: their
// signatures and fixed sizes, and a bounds-checked little-endian view of an
// archive's bytes, so neither can read outside the archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::uint32_t kEndOfDirectorySignature = 0x06054b50;
inline constexpr std::uint32_t kDirectoryHeaderSignature = 0x02014b50;
inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
inline constexpr std::size_t kEndOfDirectorySize = 22;
inline constexpr std::size_t kDirectoryHeaderSize = 46;
inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kMaxCommentSize = 0xFFFF;

// Little-endian reads that report an overrun instead of making one: callers
// ask Has() before every read.
class ZipView {
public:
    explicit ZipView(std::span<const std::uint8_t> data) : data_(data) {}
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(data_[at] | data_[at + 1] << 8);
    }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
    }
    std::string_view Text(std::size_t at, std::size_t count) const {
        return {reinterpret_cast<const char*>(data_.data() + at), count};
    }
    std::size_t Size() const { return data_.size(); }

private:
    std::span<const std::uint8_t> data_;
};
