// One class file read for its bytecode: the constant pool, the class and
// superclass names, where each method's code stands, and the decoding of
// single instructions. Read-only, through the engine's bounded ClassImage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classpatch/ClassImage.h"
#include "classpatch/PoolScan.h"

// The scan's own names, apart from the engine's and the tests' pool types.
namespace BytecodeScan {

// Big-endian reads through the engine's bounded image; any read outside it
// clears `ok` and gives 0.
class ClassReader {
public:
    explicit ClassReader(const ClassImage& image) : image_(image) {}

    bool Has(std::size_t offset, std::size_t count) const { return image_.Has(offset, count); }
    std::uint32_t U1(std::size_t offset) {
        std::uint8_t value = 0;
        ok = image_.ReadU1(offset, value) && ok;
        return value;
    }
    std::uint32_t U2(std::size_t offset) {
        std::uint16_t value = 0;
        ok = image_.ReadU2(offset, value) && ok;
        return value;
    }
    std::uint32_t U4(std::size_t offset) {
        std::uint32_t value = 0;
        ok = image_.ReadU4(offset, value) && ok;
        return value;
    }
    std::int32_t S4(std::size_t offset) { return static_cast<std::int32_t>(U4(offset)); }
    std::string_view Text(std::size_t offset, std::size_t count) {
        if (!Has(offset, count)) {
            ok = false;
            return {};
        }
        return {reinterpret_cast<const char*>(image_.Data() + offset), count};
    }
    bool ok = true;

private:
    const ClassImage& image_;
};

// One pool entry as the scan needs it (tags: ConstantTag).
struct PoolEntry {
    std::uint8_t tag = 0;
    std::uint32_t a = 0;  // Utf8: text offset; Integer: value; refs: first index
    std::uint32_t b = 0;  // Utf8: length; refs: second index
};

// A method and where its bytecode stands.
struct MethodCode {
    std::string_view name;
    std::string_view descriptor;
    bool isStatic = false;
    std::size_t code = 0;  // offset of the bytecode in the file
    std::size_t codeLength = 0;
};

// One class file, parsed once: its pool, its name and superclass, and where
// each method's bytecode stands.
class ParsedClass {
public:
    ParsedClass() : in_(image_) {}

    // False when the bytes are no well-formed class file (or cannot be held).
    bool Parse(const std::uint8_t* data, std::size_t size);

    std::string_view Utf8(std::uint32_t index);
    std::string_view ClassName(std::uint32_t classIndex);
    // Owner, name and descriptor of a field or method reference; false
    // when `refIndex` is no such reference.
    bool MemberRef(std::uint32_t refIndex, std::string_view& owner, std::string_view& name,
                   std::string_view& descriptor);
    const MethodCode* FindMethod(std::string_view name, std::string_view descriptor) const;

    ClassReader& In() { return in_; }
    const std::vector<PoolEntry>& Pool() const { return pool_; }
    const std::vector<MethodCode>& Methods() const { return methods_; }
    std::string_view Name() const { return thisName_; }
    std::string_view SuperName() const { return superName_; }

private:
    ClassImage image_;
    ClassReader in_;
    std::vector<PoolEntry> pool_;
    std::string_view thisName_;
    std::string_view superName_;
    std::vector<MethodCode> methods_;
};

// Local slot of a method's last parameter when it is an int; SIZE_MAX
// otherwise. Slot 0 of an instance method is `this`.
std::size_t KeySlotOfLastInt(const MethodCode& method);
// keyPressed, keyReleased or keyRepeated of a canvas, with code.
bool IsKeyHandler(const MethodCode& method);
// Length of the instruction at `pc` of the code at `code`; 0 for an opcode
// no class file holds.
std::size_t InstructionLength(ClassReader& in, std::size_t code, std::size_t pc);
// The int constant the instruction `op` at `at` pushes; false when it
// pushes none.
bool PushedConstant(ParsedClass& c, std::size_t at, std::uint32_t op, std::int32_t& value);
// "owner.name" of the field the instruction at `at` names, when it is an
// int-like field; empty otherwise.
std::string FieldAt(ParsedClass& c, std::size_t at);

}  // namespace BytecodeScan
