// A bounds-checked reader for Java class files, enough for the build-time
// checks of the helper classes: the constant pool with the file offset of
// every entry, and each method's code with its attributes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace classfile {

enum ConstantTag : std::uint8_t {
    CONSTANT_Utf8 = 1,
    CONSTANT_Integer = 3,
    CONSTANT_Float = 4,
    CONSTANT_Long = 5,
    CONSTANT_Double = 6,
    CONSTANT_Class = 7,
    CONSTANT_String = 8,
    CONSTANT_Fieldref = 9,
    CONSTANT_Methodref = 10,
    CONSTANT_InterfaceMethodref = 11,
    CONSTANT_NameAndType = 12,
    CONSTANT_MethodHandle = 15,
    CONSTANT_MethodType = 16,
    CONSTANT_Dynamic = 17,
    CONSTANT_InvokeDynamic = 18,
    CONSTANT_Module = 19,
    CONSTANT_Package = 20,
};

struct Constant {
    std::uint8_t tag = 0;        // 0 for index 0 and the second slot of a long or double
    std::size_t offset = 0;      // file offset of the tag byte
    std::uint16_t ref1 = 0;      // first index (class name, name, class, ...)
    std::uint16_t ref2 = 0;      // second index (descriptor, name-and-type)
    std::string text;            // Utf8 bytes as stored
    std::size_t textOffset = 0;  // file offset of the first Utf8 byte
};

struct Attribute {
    std::string name;
    std::size_t offset = 0;  // file offset of the attribute's data (after the length)
    std::uint32_t length = 0;
};

struct ExceptionHandler {
    std::uint16_t startPc, endPc, handlerPc, catchType;
};

struct Code {
    bool present = false;
    std::uint16_t maxStack = 0;
    std::uint16_t maxLocals = 0;
    std::size_t offset = 0;  // file offset of the first bytecode
    std::uint32_t length = 0;
    std::vector<ExceptionHandler> handlers;
    std::vector<Attribute> attributes;
};

struct Member {
    std::uint16_t access = 0;
    std::string name;
    std::string descriptor;
    std::vector<Attribute> attributes;
    Code code;  // methods only
};

struct ClassFile {
    std::vector<std::uint8_t> bytes;
    std::uint16_t minor = 0;
    std::uint16_t major = 0;
    std::uint16_t access = 0;    // the class's access flags
    std::vector<Constant> pool;  // indexed as in the file; entry 0 unused
    std::string thisClass;
    std::string superClass;
    std::vector<Member> fields;
    std::vector<Member> methods;
    std::vector<Attribute> attributes;
};

// Parses `bytes`; on failure returns false with a reason in `error`.
bool Parse(std::vector<std::uint8_t> bytes, ClassFile& out, std::string& error);

// Reads a file and parses it.
bool Load(const std::string& path, ClassFile& out, std::string& error);

// The Utf8 text at `index`, or nullptr when the index is not a Utf8 entry.
const std::string* Utf8At(const ClassFile& cf, std::uint16_t index);

// The name of the Class entry at `index`, or nullptr.
const std::string* ClassNameAt(const ClassFile& cf, std::uint16_t index);

// Resolves a Fieldref/Methodref/InterfaceMethodref entry into its class,
// name and descriptor; false when `index` is not such an entry.
bool MemberRefAt(const ClassFile& cf, std::uint16_t index, std::string& owner, std::string& name,
                 std::string& descriptor);

// The method with this name and descriptor, or nullptr.
const Member* FindMethod(const ClassFile& cf, const std::string& name,
                         const std::string& descriptor);

std::uint16_t ReadU2(const std::vector<std::uint8_t>& b, std::size_t at);
std::uint32_t ReadU4(const std::vector<std::uint8_t>& b, std::size_t at);

}  // namespace classfile
