// The in-memory class image and its bounded access.
#include "classpatch/ClassImage.h"

#include <new>

// Under AddressSanitizer the headroom and the slack are poisoned, so that a
// stray access just outside the image is reported like one outside the
// buffer; the fuzz target relies on this.
#if defined(__SANITIZE_ADDRESS__)
#define CLASSIMAGE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLASSIMAGE_ASAN 1
#endif
#endif
#ifdef CLASSIMAGE_ASAN
#include <sanitizer/asan_interface.h>
// Without a sanitizer the macros only evaluate their arguments, so every call compiles to nothing.
#define POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

ClassImage::~ClassImage() {
    UNPOISON(buffer_.data(), buffer_.size());
}

bool ClassImage::Allocate(std::size_t size) {
    UNPOISON(buffer_.data(), buffer_.size());
    buffer_.clear();
    start_ = size_ = 0;
    // The image is emptied before any failure return. The guard stops headroom plus size plus
    // slack from wrapping around.
    if (size > SIZE_MAX - kHeadroom - kSlack) return false;
    try {
        // Example: size 1000 gives a zero-filled buffer of 1064 bytes, with the file starting at
        // buffer offset 60.
        buffer_.assign(kHeadroom + size + kSlack, 0);
    } catch (const std::bad_alloc&) {
        buffer_.clear();
        return false;
    }
    start_ = kHeadroom;
    size_ = size;
    POISON(buffer_.data(), start_);
    POISON(buffer_.data() + start_ + size_, kSlack);
    return true;
}

bool ClassImage::Assign(const void* data, std::size_t size) {
    if (!Allocate(size)) return false;
    // A zero size skips memcpy, whose pointers must be valid even when it copies no bytes.
    if (size > 0) std::memcpy(Data(), data, size);
    return true;
}

bool ClassImage::WriteU2(std::size_t offset, std::uint16_t value) {
    if (!Has(offset, 2)) return false;
    Data()[offset] = static_cast<std::uint8_t>(value >> 8);
    Data()[offset + 1] = static_cast<std::uint8_t>(value);
    return true;
}

bool ClassImage::WriteBytes(std::size_t offset, std::string_view bytes) {
    if (!Has(offset, bytes.size())) return false;
    std::memcpy(Data() + offset, bytes.data(), bytes.size());
    return true;
}

// Example: with start_ 60, offset 10 and gap 37, the first 10 bytes move to buffer offset 23,
// start_ becomes 23, and the old byte 10 is now at offset 47. memmove is needed because the two
// regions overlap when offset exceeds gap. Only the gap is unpoisoned, and the remaining headroom
// allows further gaps while it lasts.
bool ClassImage::OpenGapInFront(std::size_t offset, std::size_t gap) {
    if (offset > size_ || gap > start_) return false;
    UNPOISON(buffer_.data() + start_ - gap, gap);
    std::memmove(buffer_.data() + start_ - gap, buffer_.data() + start_, offset);
    start_ -= gap;
    size_ += gap;
    return true;
}
