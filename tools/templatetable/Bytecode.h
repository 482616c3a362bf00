// Decoding of a method's bytecode into instructions, with branch targets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bytecode {

enum Opcode : std::uint8_t {
    OP_ICONST_0 = 0x03,
    OP_ICONST_1 = 0x04,
    OP_ICONST_5 = 0x08,
    OP_BIPUSH = 0x10,
    OP_SIPUSH = 0x11,
    OP_LDC = 0x12,
    OP_LDC_W = 0x13,
    OP_ISTORE = 0x36,
    OP_ISTORE_0 = 0x3b,
    OP_ISTORE_3 = 0x3e,
    OP_IASTORE = 0x4f,
    OP_DUP = 0x59,
    OP_GOTO = 0xa7,
    OP_JSR = 0xa8,
    OP_RET = 0xa9,
    OP_TABLESWITCH = 0xaa,
    OP_LOOKUPSWITCH = 0xab,
    OP_IRETURN = 0xac,
    OP_RETURN = 0xb1,
    OP_PUTFIELD = 0xb5,
    OP_INVOKEVIRTUAL = 0xb6,
    OP_INVOKESPECIAL = 0xb7,
    OP_INVOKESTATIC = 0xb8,
    OP_INVOKEINTERFACE = 0xb9,
    OP_INVOKEDYNAMIC = 0xba,
    OP_NEW = 0xbb,
    OP_NEWARRAY = 0xbc,
    OP_ATHROW = 0xbf,
    OP_WIDE = 0xc4,
    OP_GOTO_W = 0xc8,
    OP_JSR_W = 0xc9,
    OP_ALOAD_0 = 0x2a,
};

struct Instruction {
    std::uint32_t pc = 0;
    std::uint8_t opcode = 0;
    std::uint32_t length = 0;
    std::vector<std::int64_t> targets;  // branch and switch targets (absolute pcs)
    std::vector<std::int32_t> keys;     // lookupswitch keys, in file order
};

// Decodes `code` completely; false (with a reason) on an unknown opcode or
// an instruction that runs past the end.
bool Decode(const std::vector<std::uint8_t>& file, std::size_t codeOffset, std::uint32_t length,
            std::vector<Instruction>& out, std::string& error);

// True for instructions after which control never falls through.
bool EndsFlow(std::uint8_t opcode);

// The signed operand of iconst_0..5, bipush or sipush; false for others.
bool IntPushValue(const std::vector<std::uint8_t>& file, std::size_t codeOffset,
                  const Instruction& ins, int& value);

}  // namespace bytecode
