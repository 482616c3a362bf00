// A class file held whole in memory, and the one bounded reader and writer
// through which the engine touches it. The file's bytes sit behind 60 bytes
// of headroom (room for the one insertion the engine may make in front of
// the class's access_flags) and 4 bytes of slack. Offsets are counted from
// the file's first byte; every access is checked against the image, so no
// input can make the engine read or write outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class ClassImage {
public:
    static constexpr std::size_t kHeadroom = 60;
    static constexpr std::size_t kSlack = 4;

    ClassImage() = default;
    ~ClassImage();
    ClassImage(const ClassImage&) = delete;
    ClassImage& operator=(const ClassImage&) = delete;

    // Makes an image of `size` bytes (contents unset). False when the
    // memory cannot be had; the image is then empty.
    bool Allocate(std::size_t size);
    // Allocate and copy.
    bool Assign(const void* data, std::size_t size);

    std::uint8_t* Data() { return buffer_.data() + start_; }
    const std::uint8_t* Data() const { return buffer_.data() + start_; }
    std::size_t Size() const { return size_; }

    // True when `count` bytes from `offset` lie inside the image.
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }

    // Checked reads: false (and `value` 0) outside the image.
    bool ReadU1(std::size_t offset, std::uint8_t& value) const {
        value = Has(offset, 1) ? Data()[offset] : 0;
        return Has(offset, 1);
    }
    bool ReadU2(std::size_t offset, std::uint16_t& value) const {
        value = Has(offset, 2) ? U2At(offset) : 0;
        return Has(offset, 2);
    }
    bool ReadU4(std::size_t offset, std::uint32_t& value) const {
        value = Has(offset, 4) ? std::uint32_t{U2At(offset)} << 16 | U2At(offset + 2) : 0;
        return Has(offset, 4);
    }
    // Unchecked big-endian read for code that has called Has() first.
    std::uint16_t U2At(std::size_t offset) const {
        const std::uint8_t* p = Data() + offset;
        return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    }

    // Checked writes: nothing is written unless all bytes fit.
    bool WriteU2(std::size_t offset, std::uint16_t value);
    bool WriteBytes(std::size_t offset, std::string_view bytes);

    // True when `text` stands at `offset`; bytes outside the image never match.
    bool Matches(std::size_t offset, std::string_view text) const {
        return Has(offset, text.size()) &&
               std::memcmp(Data() + offset, text.data(), text.size()) == 0;
    }

    // Opens a gap of `gap` bytes at `offset` by moving the bytes in front
    // of it into the headroom: the image starts `gap` bytes earlier, grows
    // by `gap`, and the bytes behind the gap stay where they are in memory.
    // The gap's contents are unset. False when the headroom is too small.
    bool OpenGapInFront(std::size_t offset, std::size_t gap);

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    std::size_t size_ = 0;
};
