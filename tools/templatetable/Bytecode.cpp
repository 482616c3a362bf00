// Instruction lengths follow the JVM instruction set; switches are padded to
// a four-byte boundary measured from the start of the code.
#include "Bytecode.h"

#include "ClassFile.h"

namespace bytecode {

namespace {

// Length of each fixed-size opcode; 0 marks switches and wide (computed) and
// -1 opcodes that do not exist.
int FixedLength(std::uint8_t op) {
    // The checks run in ascending opcode order and each `<=` test relies on every lower opcode
    // having been handled above it, so a new range has to go in its place in that order, not at
    // the end.
    if (op <= 0x0f) return 1;
    if (op == 0x10) return 2;
    if (op == 0x11) return 3;
    if (op == 0x12) return 2;
    if (op <= 0x14) return 3;
    if (op <= 0x19) return 2;
    if (op <= 0x35) return 1;
    if (op <= 0x3a) return 2;
    if (op <= 0x83) return 1;
    if (op == 0x84) return 3;
    if (op <= 0x98) return 1;
    if (op <= 0xa8) return 3;
    if (op == 0xa9) return 2;
    // Here and for OP_WIDE below, 0 hands the length to Decode, which works it out from the
    // operands.
    if (op <= 0xab) return 0;
    if (op <= 0xb1) return 1;
    if (op <= 0xb8) return 3;
    if (op <= 0xba) return 5;
    if (op == 0xbb) return 3;
    if (op == 0xbc) return 2;
    if (op == 0xbd) return 3;
    if (op <= 0xbf) return 1;
    if (op <= 0xc1) return 3;
    if (op <= 0xc3) return 1;
    if (op == 0xc4) return 0;
    if (op == 0xc5) return 4;
    if (op <= 0xc7) return 3;
    if (op <= 0xc9) return 5;
    return -1;
}

// Switch defaults, bounds, keys and offsets are signed 32-bit values, so the big-endian unsigned
// read is reinterpreted: bytes FF FF FF FC give -4.
std::int32_t S4(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int32_t>(classfile::ReadU4(b, at));
}

}  // namespace

bool EndsFlow(std::uint8_t op) {
    return op == OP_GOTO || op == OP_GOTO_W || op == OP_TABLESWITCH || op == OP_LOOKUPSWITCH ||
           op == OP_ATHROW || op == OP_RET || (op >= OP_IRETURN && op <= OP_RETURN);
}

bool Decode(const std::vector<std::uint8_t>& file, std::size_t codeOffset, std::uint32_t length,
            std::vector<Instruction>& out, std::string& error) {
    out.clear();
    if (codeOffset > file.size() || file.size() - codeOffset < length) {
        error = "code runs past the end of the file";
        return false;
    }
    std::uint32_t pc = 0;
    while (pc < length) {
        Instruction ins;
        ins.pc = pc;
        ins.opcode = file[codeOffset + pc];
        std::size_t at = codeOffset + pc;
        std::uint32_t left = length - pc;
        int fixed = FixedLength(ins.opcode);
        if (fixed < 0) {
            error = "unknown opcode " + std::to_string(ins.opcode) + " at " + std::to_string(pc);
            return false;
        }
        if (fixed > 0) {
            ins.length = static_cast<std::uint32_t>(fixed);
        } else if (ins.opcode == OP_WIDE) {
            if (left < 2) break;
            // wide before iinc carries a two-byte index and a two-byte constant, 6 bytes in all;
            // before any other opcode it carries only a two-byte index, 4 bytes.
            ins.length = file[at + 1] == 0x84 ? 6 : 4;
        } else {
            // Pad bytes bring the first operand to a multiple of four from the start of the code:
            // a switch at pc 5 gets pad 2 and operands from 8; one at pc 3 gets pad 0.
            std::uint32_t pad = 3 - (pc % 4);
            // head counts the opcode, the padding and the fixed operands: default, low and high
            // for tableswitch; default and npairs for lookupswitch.
            std::uint32_t head = 1 + pad + (ins.opcode == OP_TABLESWITCH ? 12 : 8);
            if (left < head) break;
            std::size_t p = at + 1 + pad;
            ins.targets.push_back(pc + static_cast<std::int64_t>(S4(file, p)));
            if (ins.opcode == OP_TABLESWITCH) {
                std::int64_t low = S4(file, p + 4), high = S4(file, p + 8);
                // Worked in 64 bits so high - low + 1 cannot overflow; low 1 and high 3 need 3
                // offsets, 12 bytes after the head.
                if (high < low || (high - low + 1) * 4 > left - head) break;
                ins.length = head + static_cast<std::uint32_t>((high - low + 1) * 4);
                for (std::int64_t k = 0; k <= high - low; ++k)
                    ins.targets.push_back(pc + static_cast<std::int64_t>(S4(file, p + 12 + 4 * k)));
            } else {
                std::int64_t pairs = S4(file, p + 4);
                // Each pair is a 4-byte key and a 4-byte offset, so keys[k] goes with targets[k +
                // 1], after the default.
                if (pairs < 0 || pairs * 8 > left - head) break;
                ins.length = head + static_cast<std::uint32_t>(pairs * 8);
                for (std::int64_t k = 0; k < pairs; ++k) {
                    ins.keys.push_back(S4(file, p + 8 + 8 * k));
                    ins.targets.push_back(pc + static_cast<std::int64_t>(S4(file, p + 12 + 8 * k)));
                }
            }
        }
        // Catches fixed-length instructions whose operands would run past the end of the code.
        if (ins.length > left) break;
        std::uint8_t op = ins.opcode;
        if ((op >= 0x99 && op <= 0xa8) || op == 0xc6 || op == 0xc7)
            ins.targets.push_back(pc + static_cast<std::int16_t>(classfile::ReadU2(file, at + 1)));
        if (op == OP_GOTO_W || op == OP_JSR_W) ins.targets.push_back(pc + S4(file, at + 1));
        pc += ins.length;
        out.push_back(std::move(ins));
    }
    if (pc != length) {
        error = "instruction at " + std::to_string(pc) + " runs past the end of the code";
        return false;
    }
    return true;
}

// Operand bytes are read without bounds checks, so `ins` must come from a successful Decode over
// the same `file` and `codeOffset`.
bool IntPushValue(const std::vector<std::uint8_t>& file, std::size_t codeOffset,
                  const Instruction& ins, int& value) {
    std::size_t at = codeOffset + ins.pc;
    if (ins.opcode >= OP_ICONST_0 && ins.opcode <= OP_ICONST_5) {
        value = ins.opcode - OP_ICONST_0;
    } else if (ins.opcode == OP_BIPUSH) {
        // bipush sign-extends its byte: 0xFF gives -1.
        value = static_cast<std::int8_t>(file[at + 1]);
    } else if (ins.opcode == OP_SIPUSH) {
        value = static_cast<std::int16_t>(classfile::ReadU2(file, at + 1));
    } else {
        return false;
    }
    return true;
}

}  // namespace bytecode
