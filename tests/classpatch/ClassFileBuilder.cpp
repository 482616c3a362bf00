// Class-file builder for the tests.
#include "classpatch/ClassFileBuilder.h"

#include <cstring>

// Writes the low 16 bits of value big-endian, high byte first, and drops any higher bits; for
// example 0x1234 gives 0x12 then 0x34, and 0x12345 gives 0x23 then 0x45.
void PutU2(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Reads a big-endian u2 at offset. Because it uses at(), an offset whose second byte lies past the
// end throws std::out_of_range instead of reading beyond the vector.
std::uint16_t GetU2(const Bytes& in, std::size_t offset) {
    return static_cast<std::uint16_t>(in.at(offset) << 8 | in.at(offset + 1));
}

namespace {

// One tag byte followed by one u2, three bytes in all, for entries that hold a single index.
Bytes Tagged(std::uint8_t tag, std::uint16_t a) {
    Bytes b{tag};
    PutU2(b, a);
    return b;
}

// Tag byte and two u2 values, five bytes in all, for the entries with two references and for the
// four bytes of an Integer.
Bytes Tagged(std::uint8_t tag, std::uint16_t a, std::uint16_t c) {
    Bytes b = Tagged(tag, a);
    PutU2(b, c);
    return b;
}

// Tag byte followed by the 64 bits big-endian, nine bytes in all: the shift runs 56, 48, and so on
// down to 0.
Bytes Eight(std::uint8_t tag, std::uint64_t bits) {
    Bytes b{tag};
    for (int shift = 56; shift >= 0; shift -= 8)
        b.push_back(static_cast<std::uint8_t>(bits >> shift));
    return b;
}

}  // namespace

// Returns the index the entry starts at, then advances next_ by slots, so a Long or Double added
// at 4 leaves the next entry at 6. The u16 cast wraps next_ past 65535.
std::uint16_t ClassFileBuilder::Add(const Bytes& bytes, int slots) {
    const std::uint16_t index = next_;
    pool_.insert(pool_.end(), bytes.begin(), bytes.end());
    next_ = static_cast<std::uint16_t>(next_ + slots);
    return index;
}

// The length is the byte count of text and the bytes are copied unchanged, with no conversion of
// any kind.
std::uint16_t ClassFileBuilder::Utf8(std::string_view text) {
    Bytes b{1};
    PutU2(b, static_cast<std::uint32_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    return Add(b, 1);
}

std::uint16_t ClassFileBuilder::ClassOf(std::uint16_t nameIndex) {
    return Add(Tagged(7, nameIndex), 1);
}
std::uint16_t ClassFileBuilder::String(std::uint16_t utf8) {
    return Add(Tagged(8, utf8), 1);
}

// Splits the two's-complement bits into two u2 halves, so Tagged writes them big-endian; -1
// becomes FF FF FF FF.
std::uint16_t ClassFileBuilder::Integer(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return Add(Tagged(3, static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits)),
               1);
}

std::uint16_t ClassFileBuilder::Long(std::int64_t value) {
    return Add(Eight(5, static_cast<std::uint64_t>(value)), 2);
}

// memcpy takes the double's bit pattern without a conversion; Eight then writes it high byte
// first.
std::uint16_t ClassFileBuilder::Double(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Add(Eight(6, bits), 2);
}

std::uint16_t ClassFileBuilder::NameAndType(std::uint16_t name, std::uint16_t descriptor) {
    return Add(Tagged(12, name, descriptor), 1);
}
std::uint16_t ClassFileBuilder::Fieldref(std::uint16_t cls, std::uint16_t nat) {
    return Add(Tagged(9, cls, nat), 1);
}
std::uint16_t ClassFileBuilder::Methodref(std::uint16_t cls, std::uint16_t nat) {
    return Add(Tagged(10, cls, nat), 1);
}
std::uint16_t ClassFileBuilder::InterfaceMethodref(std::uint16_t cls, std::uint16_t nat) {
    return Add(Tagged(11, cls, nat), 1);
}

// Adds four entries in this order: the name Utf8, the descriptor Utf8, the NameAndType and the
// Methodref. With next_ at 5 they take 5, 6, 7 and 8, and 8 is returned.
std::uint16_t ClassFileBuilder::MethodCall(std::uint16_t cls, std::string_view name,
                                           std::string_view descriptor) {
    const std::uint16_t n = Utf8(name);
    const std::uint16_t d = Utf8(descriptor);
    return Methodref(cls, NameAndType(n, d));
}

// Nothing checks the tag or that slots matches what the bytes would occupy, which lets a test
// build a malformed pool on purpose.
std::uint16_t ClassFileBuilder::Raw(const Bytes& bytes, int slots) {
    return Add(bytes, slots);
}

Bytes ClassFileBuilder::Build() {
    // The defaults are added before the count is written, so the count includes them. The default
    // class takes two indices: a Utf8 and a Class.
    if (thisClass_ == 0) thisClass_ = Class("Fixture");
    if (!superSet_) SetSuper(Class("java/lang/Object"));
    Bytes out{0xCA, 0xFE, 0xBA, 0xBE, 0x00, 0x00, 0x00, 0x2F};  // version 47.0 (JDK 1.3)
    // next_ is one past the last used index, which is exactly what the format expects as
    // constant_pool_count.
    PutU2(out, overrideCount_ ? countOverride_ : next_);
    out.insert(out.end(), pool_.begin(), pool_.end());
    PutU2(out, 0x0021);  // access_flags: public super
    PutU2(out, thisClass_);
    PutU2(out, superClass_);
    for (int i = 0; i < 4; ++i) PutU2(out, 0);  // interfaces, fields, methods, attributes
    return out;
}
