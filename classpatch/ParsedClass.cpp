// Reading one class file for its bytecode.
#include "classpatch/ParsedClass.h"

namespace BytecodeScan {

namespace {
// A static method has no `this`, so its parameters start at local slot 0.
constexpr std::uint16_t ACC_STATIC = 0x0008;
}  // namespace

// `a` and `b` of a Utf8 entry hold the text's offset and length in the image. The view therefore
// points into the image's bytes. Index 0, an index past the pool, or a different tag gives an
// empty view.
std::string_view ParsedClass::Utf8(std::uint32_t index) {
    if (index == 0 || index >= pool_.size() || pool_[index].tag != CONSTANT_Utf8) return {};
    return in_.Text(pool_[index].a, pool_[index].b);
}

std::string_view ParsedClass::ClassName(std::uint32_t classIndex) {
    if (classIndex == 0 || classIndex >= pool_.size() || pool_[classIndex].tag != CONSTANT_Class) {
        return {};
    }
    return Utf8(pool_[classIndex].a);
}

// `a` of a reference is its class_index and `b` its name_and_type_index. An empty owner or name
// also gives false, but an empty descriptor does not.
bool ParsedClass::MemberRef(std::uint32_t refIndex, std::string_view& owner, std::string_view& name,
                            std::string_view& descriptor) {
    if (refIndex == 0 || refIndex >= pool_.size()) return false;
    const PoolEntry& ref = pool_[refIndex];
    if (ref.tag != CONSTANT_Fieldref && ref.tag != CONSTANT_Methodref &&
        ref.tag != CONSTANT_InterfaceMethodref) {
        return false;
    }
    if (ref.b >= pool_.size() || pool_[ref.b].tag != CONSTANT_NameAndType) return false;
    owner = ClassName(ref.a);
    name = Utf8(pool_[ref.b].a);
    descriptor = Utf8(pool_[ref.b].b);
    return !owner.empty() && !name.empty();
}

// The first method with this name and descriptor that has bytecode wins; methods without a Code
// attribute are passed over.
const MethodCode* ParsedClass::FindMethod(std::string_view name,
                                          std::string_view descriptor) const {
    for (const MethodCode& m : methods_)
        if (m.name == name && m.descriptor == descriptor && m.codeLength > 0) return &m;
    return nullptr;
}

// Every read goes through `in_`, whose `ok` turns false at the first read outside the image. That
// ends each loop early and fails the final check.
bool ParsedClass::Parse(const std::uint8_t* data, std::size_t size) {
    if (!image_.Assign(data, size) || in_.U4(0) != 0xCAFEBABE) return false;
    const std::uint32_t count = in_.U2(8);
    if (!in_.ok || count < 2) return false;
    // The pool is sized by count so that pool_[i] is pool index i. Slot 0 stays an empty entry
    // with tag 0.
    pool_.assign(count, PoolEntry{});
    std::size_t pos = 10;
    for (std::uint32_t i = 1; i < count && in_.ok; ++i) {
        PoolEntry& e = pool_[i];
        e.tag = static_cast<std::uint8_t>(in_.U1(pos));
        switch (e.tag) {
            case CONSTANT_Utf8:
                e.b = in_.U2(pos + 1);
                // The text starts after the tag byte and the u2 length.
                e.a = static_cast<std::uint32_t>(pos + 3);
                pos += 3 + e.b;
                if (!in_.Has(e.a, e.b)) return false;
                break;
            case CONSTANT_Integer:
            case CONSTANT_Float:
                e.a = in_.U4(pos + 1);
                pos += 5;
                break;
            case CONSTANT_Long:
            case CONSTANT_Double:
                // The skipped second slot keeps tag 0, so Utf8, ClassName and MemberRef reject any
                // reference to it.
                pos += 9;
                ++i;  // the second slot has no entry
                break;
            case CONSTANT_Class:
            case CONSTANT_String:
                e.a = in_.U2(pos + 1);
                pos += 3;
                break;
            case CONSTANT_Fieldref:
            case CONSTANT_Methodref:
            case CONSTANT_InterfaceMethodref:
            case CONSTANT_NameAndType:
                e.a = in_.U2(pos + 1);
                e.b = in_.U2(pos + 3);
                pos += 5;
                break;
            default:
                return false;  // tags MIDP classes never use
        }
    }
    // After the pool, pos stands at access_flags; this_class follows at +2 and super_class at +4.
    // A super_class of 0 gives an empty SuperName.
    thisName_ = ClassName(in_.U2(pos + 2));
    superName_ = ClassName(in_.U2(pos + 4));
    pos += 6;
    pos += 2 + 2 * std::size_t{in_.U2(pos)};  // interfaces
    // Fields: only their attributes need skipping.
    for (std::uint32_t n = in_.U2(pos), f = (pos += 2, 0); f < n && in_.ok; ++f) {
        pos += 6;
        for (std::uint32_t attrs = in_.U2(pos), a = (pos += 2, 0); a < attrs && in_.ok; ++a) {
            pos += 6 + std::size_t{in_.U4(pos + 2)};
        }
    }
    for (std::uint32_t n = in_.U2(pos), m = (pos += 2, 0); m < n && in_.ok; ++m) {
        MethodCode method;
        method.isStatic = (in_.U2(pos) & ACC_STATIC) != 0;
        method.name = Utf8(in_.U2(pos + 2));
        method.descriptor = Utf8(in_.U2(pos + 4));
        pos += 6;
        for (std::uint32_t attrs = in_.U2(pos), a = (pos += 2, 0); a < attrs && in_.ok; ++a) {
            const std::size_t length = in_.U4(pos + 2);
            // Inside Code, max_stack and max_locals come first. code_length follows at +10 and the
            // bytecode at +14; length >= 8 ensures these header fields lie inside the attribute.
            if (Utf8(in_.U2(pos)) == "Code" && length >= 8) {
                method.codeLength = in_.U4(pos + 10);
                method.code = pos + 14;
                if (!in_.Has(method.code, method.codeLength)) return false;
            }
            pos += 6 + length;
        }
        // Methods without code are kept too, with codeLength 0.
        methods_.push_back(method);
    }
    return in_.ok && !thisName_.empty();
}

// Walks every parameter except the final 'I', adding 2 slots for J and D and 1 otherwise; an array
// counts 1 whatever its element. For example, instance "(JLjava/lang/String;I)V" gives 1 + 2 + 1 =
// 4.
std::size_t KeySlotOfLastInt(const MethodCode& method) {
    const std::string_view d = method.descriptor;
    const std::size_t close = d.find(')');
    // close < 2 means there are no parameters, as in "()I".
    if (close == std::string_view::npos || close < 2 || d[close - 1] != 'I') return SIZE_MAX;
    std::size_t slot = method.isStatic ? 0 : 1;
    for (std::size_t i = 1; i < close - 1;) {
        const char c = d[i];
        slot += (c == 'J' || c == 'D') ? 2 : 1;
        while (d[i] == '[') ++i;
        if (d[i] == 'L') {
            const std::size_t end = d.find(';', i);
            if (end == std::string_view::npos) return SIZE_MAX;
            i = end + 1;
        } else {
            ++i;
        }
    }
    return slot;
}

bool IsKeyHandler(const MethodCode& m) {
    return !m.isStatic && m.descriptor == "(I)V" && m.codeLength > 0 &&
           (m.name == "keyPressed" || m.name == "keyReleased" || m.name == "keyRepeated");
}

// The switches pad to the next multiple of 4 counted from the code's start. For example, a
// tableswitch at pc 5 has base 8, and with low 0 and high 3 its length is 3 + 12 + 16 = 31. More
// than 0xFFFF entries gives 0.
std::size_t InstructionLength(ClassReader& in, std::size_t code, std::size_t pc) {
    const std::uint32_t op = in.U1(code + pc);
    if (op == 0xAA || op == 0xAB) {  // tableswitch, lookupswitch
        const std::size_t base = (pc + 4) & ~std::size_t{3};
        if (op == 0xAA) {
            const std::int64_t low = in.S4(code + base + 4), high = in.S4(code + base + 8);
            if (high < low || high - low > 0xFFFF) return 0;
            return base - pc + 12 + 4 * static_cast<std::size_t>(high - low + 1);
        }
        const std::uint32_t pairs = in.U4(code + base + 4);
        if (pairs > 0xFFFF) return 0;
        return base - pc + 8 + 8 * std::size_t{pairs};
    }
    // A wide iinc carries a 2-byte index and a 2-byte constant; every other wide form carries only
    // the index.
    if (op == 0xC4) return in.U1(code + pc + 1) == 0x84 ? 6 : 4;  // wide
    // Two bytes: bipush, ldc, the indexed loads and stores, ret and newarray.
    if (op == 0x10 || op == 0x12 || (op >= 0x15 && op <= 0x19) || (op >= 0x36 && op <= 0x3A) ||
        op == 0xA9 || op == 0xBC) {
        return 2;
    }
    // Three bytes: sipush, ldc_w, ldc2_w, iinc, the 16-bit branches, field access and the invokes
    // up to invokestatic, new, anewarray, checkcast, instanceof, ifnull and ifnonnull.
    if (op == 0x11 || op == 0x13 || op == 0x14 || op == 0x84 || (op >= 0x99 && op <= 0xA8) ||
        (op >= 0xB2 && op <= 0xB8) || op == 0xBB || op == 0xBD || op == 0xC0 || op == 0xC1 ||
        op == 0xC6 || op == 0xC7) {
        return 3;
    }
    if (op == 0xC5) return 4;
    // Five bytes: invokeinterface, invokedynamic, goto_w and jsr_w.
    if (op == 0xB9 || op == 0xBA || op == 0xC8 || op == 0xC9) return 5;
    return op <= 0xC3 ? 1 : 0;
}

bool PushedConstant(ParsedClass& c, std::size_t at, std::uint32_t op, std::int32_t& value) {
    ClassReader& in = c.In();
    // iconst_m1 is 0x02, so op - 3 maps the seven opcodes onto -1 to 5.
    if (op >= 0x02 && op <= 0x08) {  // iconst_m1 .. iconst_5
        value = static_cast<std::int32_t>(op) - 3;
    } else if (op == 0x10) {  // bipush
        // bipush and sipush operands are signed, so bipush 0xF9 pushes -7.
        value = static_cast<std::int8_t>(in.U1(at + 1));
    } else if (op == 0x11) {  // sipush
        value = static_cast<std::int16_t>(in.U2(at + 1));
    } else if (op == 0x12 || op == 0x13) {  // ldc, ldc_w of an Integer
        // ldc carries a one-byte pool index and ldc_w a two-byte one. Only Integer entries count,
        // not Float or String.
        const std::uint32_t index = op == 0x12 ? in.U1(at + 1) : in.U2(at + 1);
        if (index >= c.Pool().size() || c.Pool()[index].tag != CONSTANT_Integer) return false;
        value = static_cast<std::int32_t>(c.Pool()[index].a);
    } else {
        return false;
    }
    return true;
}

std::string FieldAt(ParsedClass& c, std::size_t at) {
    std::string_view owner, name, descriptor;
    if (!c.MemberRef(c.In().U2(at + 1), owner, name, descriptor)) return {};
    // Only int, short and byte fields count, so a char or reference field yields an empty string.
    if (descriptor != "I" && descriptor != "S" && descriptor != "B") return {};
    return std::string(owner) + '.' + std::string(name);
}

}  // namespace BytecodeScan
