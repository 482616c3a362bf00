// Builds small class files for the tests: a constant pool with exactly the
// entries a case needs, in the order the case needs them, then a class
// header and empty member tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class ClassFileBuilder {
public:
    std::uint16_t Utf8(std::string_view text);
    std::uint16_t ClassOf(std::uint16_t nameIndex);
    std::uint16_t Class(std::string_view name) { return ClassOf(Utf8(name)); }
    std::uint16_t String(std::uint16_t utf8);
    std::uint16_t Integer(std::int32_t value);
    std::uint16_t Long(std::int64_t value);  // takes two slots
    std::uint16_t Double(double value);      // takes two slots
    std::uint16_t NameAndType(std::uint16_t name, std::uint16_t descriptor);
    std::uint16_t Fieldref(std::uint16_t cls, std::uint16_t nameAndType);
    std::uint16_t Methodref(std::uint16_t cls, std::uint16_t nameAndType);
    std::uint16_t InterfaceMethodref(std::uint16_t cls, std::uint16_t nameAndType);
    // Utf8 name and descriptor, a NameAndType and a Methodref on `cls`.
    std::uint16_t MethodCall(std::uint16_t cls, std::string_view name, std::string_view descriptor);
    // Arbitrary entry bytes (tag included) that take `slots` pool indices.
    std::uint16_t Raw(const Bytes& bytes, int slots = 1);

    void SetThis(std::uint16_t cls) { thisClass_ = cls; }
    // 0 gives a class without a superclass (as only java/lang/Object is).
    void SetSuper(std::uint16_t cls) {
        superClass_ = cls;
        superSet_ = true;
    }
    // Writes this count instead of the real one.
    void OverrideCount(std::uint16_t count) {
        countOverride_ = count;
        overrideCount_ = true;
    }
    std::uint16_t NextIndex() const { return next_; }

    // Without SetThis a class "Fixture" is added at the end of the pool;
    // without SetSuper one for java/lang/Object.
    Bytes Build();

private:
    std::uint16_t Add(const Bytes& bytes, int slots);
    Bytes pool_;
    std::uint16_t next_ = 1;
    std::uint16_t thisClass_ = 0;
    std::uint16_t superClass_ = 0;
    bool superSet_ = false;
    bool overrideCount_ = false;
    std::uint16_t countOverride_ = 0;
};

void PutU2(Bytes& out, std::uint32_t value);
std::uint16_t GetU2(const Bytes& in, std::size_t offset);
