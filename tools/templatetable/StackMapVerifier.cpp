// The type rules follow the JVM's; long and double take two slots, as in
// the CLDC StackMap. Interfaces are treated as java/lang/Object, as the
// CLDC verifier does.
#include "StackMapVerifier.h"

#include <fstream>

#include "Bytecode.h"

namespace stackmap {

using classfile::ClassFile;
using classfile::ReadU2;

namespace {

// LONG2 and DOUBLE2 mark the second word of a long or double, both in locals and on the stack. NUL
// is the type of null. UNINIT_THIS is a constructor's receiver before an <init> is invoked on it,
// and UNINIT is an object made by new and not yet constructed.
enum Kind { TOP, INT, FLOAT, LONG, LONG2, DOUBLE, DOUBLE2, NUL, UNINIT_THIS, UNINIT, REF };

struct Type {
    Kind kind = TOP;
    std::string name;         // REF: internal class name or array descriptor
    std::uint32_t newPc = 0;  // UNINIT: the pc of its new instruction
    // Equality needs kind, name and newPc to match, so uninitialised objects from different new
    // instructions stay distinct.
    bool operator==(const Type& o) const {
        return kind == o.kind && name == o.name && newPc == o.newPc;
    }
};

Type Ref(std::string name) {
    return Type{REF, std::move(name), 0};
}
Type Simple(Kind k) {
    return Type{k, {}, 0};
}

// NUL and both uninitialised kinds count as references, so aload, astore and reference pops accept
// them. Callers that need an initialised object check the kind themselves.
bool IsReference(const Type& t) {
    return t.kind == REF || t.kind == NUL || t.kind == UNINIT_THIS || t.kind == UNINIT;
}

struct Frame {
    std::vector<Type> locals;
    std::vector<Type> stack;
};

// Run decodes the code, reads the frames and builds the entry frame from the descriptor. It then
// walks the instructions in file order, keeps the current frame in f_, and checks it at every
// StackMap frame, branch and handler.
class MethodVerifier {
public:
    MethodVerifier(const ClassFile& cf, const classfile::Member& m, Hierarchy& h,
                   std::vector<std::string>& errors)
        : cf_(cf),
          m_(m),
          h_(h),
          errors_(errors),
          where_(cf.thisClass + "." + m.name + m.descriptor) {}

    void Run();

private:
    const ClassFile& cf_;
    const classfile::Member& m_;
    Hierarchy& h_;
    std::vector<std::string>& errors_;
    std::string where_;
    std::map<std::uint32_t, Frame> maps_;
    Frame f_;
    std::uint32_t pc_ = 0;
    bool failed_ = false;

    // Only the first failure of a method is recorded, tagged with the method and pc_, and later
    // calls just return false. Run's generic "type error" therefore appears only when Execute
    // returned false without calling Fail.
    bool Fail(const std::string& what) {
        if (!failed_) errors_.push_back(where_ + " at " + std::to_string(pc_) + ": " + what);
        failed_ = true;
        return false;
    }

    // Field or method descriptor element at `i` as a type; advances `i`.
    bool ParseType(const std::string& d, std::size_t& i, std::vector<Type>& out) {
        // An array descriptor becomes one REF holding the whole descriptor, while a plain class
        // becomes a REF with the bare internal name. "[[I" gives "[[I", "Ljava/lang/String;" gives
        // "java/lang/String", and "[Ljava/lang/String;" keeps all of it. J and D add two entries,
        // V adds none.
        if (i >= d.size()) return false;
        char c = d[i];
        std::size_t start = i;
        while (c == '[') {
            if (++i >= d.size()) return false;
            c = d[i];
        }
        if (c == 'L') {
            std::size_t semi = d.find(';', i);
            if (semi == std::string::npos) return false;
            if (start == i)
                out.push_back(Ref(d.substr(i + 1, semi - i - 1)));
            else
                out.push_back(Ref(d.substr(start, semi + 1 - start)));
            i = semi + 1;
            return true;
        }
        // A primitive after one or more '[' ends the array descriptor at this point.
        ++i;
        if (start != i - 1) {
            out.push_back(Ref(d.substr(start, i - start)));
            return true;
        }
        switch (c) {
            case 'Z':
            case 'B':
            case 'C':
            case 'S':
            case 'I':
                out.push_back(Simple(INT));
                return true;
            case 'F':
                out.push_back(Simple(FLOAT));
                return true;
            case 'J':
                out.push_back(Simple(LONG));
                out.push_back(Simple(LONG2));
                return true;
            case 'D':
                out.push_back(Simple(DOUBLE));
                out.push_back(Simple(DOUBLE2));
                return true;
            case 'V':
                return true;
            default:
                return false;
        }
    }

    // Arrays of references compare their element types, so "[Ljava/lang/String;" is assignable to
    // "[Ljava/lang/Object;", while arrays of primitives must match by name. Any non-array object
    // is assignable to a class the hierarchy reports as an interface.
    bool Assignable(const Type& from, const Type& to) {
        if (from == to || to.kind == TOP) return true;
        if (to.kind != REF) return false;
        if (from.kind == NUL) return true;
        if (from.kind != REF) return false;
        if (to.name == "java/lang/Object") return true;
        bool fromArray = from.name[0] == '[', toArray = to.name[0] == '[';
        if (toArray) {
            if (!fromArray) return false;
            std::vector<Type> a, b;
            std::size_t i = 1, j = 1;
            if (!ParseType(from.name, i, a) || !ParseType(to.name, j, b)) return false;
            if (a[0].kind != REF || b[0].kind != REF) return from.name == to.name;
            return Assignable(a[0], b[0]);
        }
        if (fromArray) return false;
        bool unknown = false;
        if (h_.IsInterface(to.name, unknown)) return true;
        if (!unknown && h_.IsSubclass(from.name, to.name, unknown)) return true;
        // A class found in none of the hierarchy folders records a failure, since assignability
        // cannot be decided.
        if (unknown) Fail("class hierarchy of " + from.name + " or " + to.name + " not found");
        return false;
    }

    // Stack heights must match. Locals are compared slot by slot, and a TOP in the target accepts
    // any type.
    bool FrameAssignable(const Frame& from, const Frame& to) {
        if (from.stack.size() != to.stack.size()) return false;
        for (std::size_t i = 0; i < from.locals.size(); ++i)
            if (!Assignable(from.locals[i], to.locals[i])) return false;
        for (std::size_t i = 0; i < from.stack.size(); ++i)
            if (!Assignable(from.stack[i], to.stack[i])) return false;
        return true;
    }

    bool Pop(Type& t) {
        if (f_.stack.empty()) return Fail("stack underflow");
        t = f_.stack.back();
        f_.stack.pop_back();
        return true;
    }
    bool PopExpect(const Type& expected) {
        Type t;
        if (!Pop(t)) return false;
        // A long or double is two stack entries: the top one must be the second word and the one
        // below it the first.
        if (expected.kind == LONG || expected.kind == DOUBLE) {
            // The second word was popped first.
            Type first;
            if (t.kind != (expected.kind == LONG ? LONG2 : DOUBLE2) || !Pop(first) ||
                first.kind != expected.kind)
                return Fail("expected a long or double on the stack");
            return true;
        }
        if (!Assignable(t, expected)) return Fail("stack holds the wrong type");
        return true;
    }
    bool PopKind(Kind k) { return PopExpect(Simple(k)); }
    bool PopRef(Type& t) {
        if (!Pop(t)) return false;
        if (!IsReference(t)) return Fail("expected a reference on the stack");
        return true;
    }
    // Pushing a long or double adds its second word here, so callers pass only the first word.
    void Push(const Type& t) {
        f_.stack.push_back(t);
        if (t.kind == LONG) f_.stack.push_back(Simple(LONG2));
        if (t.kind == DOUBLE) f_.stack.push_back(Simple(DOUBLE2));
    }
    // Compares the number of entries, which counts both words of a long or double, with max_stack.
    bool PushChecked(const Type& t) {
        Push(t);
        if (f_.stack.size() > m_.code.maxStack) return Fail("stack deeper than max_stack");
        return true;
    }

    // The slot, and for long or double the next slot, must lie inside max_locals. aload pushes the
    // local's exact type, including null and uninitialised types, while the other loads push the
    // plain kind.
    bool Load(std::uint32_t index, Kind k) {
        std::uint32_t width = (k == LONG || k == DOUBLE) ? 2 : 1;
        if (index + width > f_.locals.size()) return Fail("local out of range");
        const Type& t = f_.locals[index];
        if (k == REF) {
            if (!IsReference(t)) return Fail("aload of a non-reference");
            return PushChecked(t);
        }
        if (t.kind != k) return Fail("load of a local with the wrong type");
        return PushChecked(Simple(k));
    }

    bool Store(std::uint32_t index, Kind k) {
        std::uint32_t width = (k == LONG || k == DOUBLE) ? 2 : 1;
        if (index + width > f_.locals.size()) return Fail("local out of range");
        Type t;
        if (k == REF) {
            if (!PopRef(t)) return false;
        } else {
            if (!PopKind(k)) return false;
            t = Simple(k);
        }
        // Overwriting half of a long or double invalidates the other half.
        if (index > 0 && (f_.locals[index - 1].kind == LONG || f_.locals[index - 1].kind == DOUBLE))
            f_.locals[index - 1] = Simple(TOP);
        // If the new value's last word sits just before the second word of another pair, that pair
        // is broken too. With slots 0..2 holding INT, LONG, LONG2, istore_1 makes slot 1 INT and
        // turns slot 2 into TOP.
        std::uint32_t last = index + width - 1;
        if (last + 1 < f_.locals.size() &&
            (f_.locals[last + 1].kind == LONG2 || f_.locals[last + 1].kind == DOUBLE2))
            f_.locals[last + 1] = Simple(TOP);
        f_.locals[index] = t;
        if (width == 2) f_.locals[index + 1] = Simple(k == LONG ? LONG2 : DOUBLE2);
        return true;
    }

    // Pops the index, then the array. A null array is accepted; otherwise the array must be
    // one-dimensional with an element letter from elements, so baload accepts both "[B" and "[Z".
    bool ArrayLoad(const char* elements, Kind result) {
        Type array;
        if (!PopKind(INT) || !PopRef(array)) return false;
        if (array.kind == NUL) return PushChecked(Simple(result));
        if (array.kind != REF || array.name.size() != 2 || array.name[0] != '[' ||
            std::string(elements).find(array.name[1]) == std::string::npos)
            return Fail("array load from " + array.name);
        return PushChecked(Simple(result));
    }

    // Pops value, index and array in that order, the reverse of how they were pushed.
    bool ArrayStore(const char* elements, Kind value) {
        Type array;
        if (!PopKind(value) || !PopKind(INT) || !PopRef(array)) return false;
        if (array.kind == NUL) return true;
        if (array.kind != REF || array.name.size() != 2 || array.name[0] != '[' ||
            std::string(elements).find(array.name[1]) == std::string::npos)
            return Fail("array store into " + array.name);
        return true;
    }

    // Binary pops both operands as the same kind and pushes one result. Convert pops one kind and
    // pushes another; negation uses it with the same kind on both sides.
    bool Binary(Kind k) { return PopKind(k) && PopKind(k) && PushChecked(Simple(k)); }
    bool Convert(Kind from, Kind to) { return PopKind(from) && PushChecked(Simple(to)); }

    // Replaces an uninitialised type everywhere once its constructor ran.
    void Initialise(const Type& uninit, const Type& done) {
        for (auto& t : f_.locals)
            if (t == uninit) t = done;
        for (auto& t : f_.stack)
            if (t == uninit) t = done;
    }

    const std::string* ClassConstant(std::uint16_t index) {
        return classfile::ClassNameAt(cf_, index);
    }

    Type ClassType(const std::string& name) { return Ref(name); }

    // The Methodref's descriptor must start with '('; its parameters are parsed up to ')', then
    // the return type.
    bool Invoke(std::uint8_t op, std::uint16_t index) {
        std::string owner, name, desc;
        if (!classfile::MemberRefAt(cf_, index, owner, name, desc) || desc.empty() ||
            desc[0] != '(')
            return Fail("bad method reference");
        std::vector<Type> args, ret;
        std::size_t i = 1;
        while (i < desc.size() && desc[i] != ')')
            if (!ParseType(desc, i, args)) return Fail("bad method descriptor");
        ++i;
        if (!ParseType(desc, i, ret)) return Fail("bad method descriptor");
        // Arguments are popped from last to first. The LONG2 and DOUBLE2 entries are skipped
        // because PopExpect on the first word takes both words. For every call except
        // invokestatic, the receiver is popped after the arguments.
        for (std::size_t a = args.size(); a-- > 0;) {
            if (args[a].kind == LONG2 || args[a].kind == DOUBLE2) continue;
            if (!PopExpect(args[a])) return false;
        }
        if (op != bytecode::OP_INVOKESTATIC) {
            Type receiver;
            if (!PopRef(receiver)) return false;
            // An <init> call must be invokespecial on an uninitialised value. UNINIT_THIS becomes
            // this class, and an object from new becomes the class named in the Methodref.
            if (name == "<init>") {
                if (op != bytecode::OP_INVOKESPECIAL)
                    return Fail("<init> called without invokespecial");
                if (receiver.kind == UNINIT_THIS) {
                    Initialise(receiver, Ref(cf_.thisClass));
                } else if (receiver.kind == UNINIT) {
                    Initialise(receiver, Ref(owner));
                } else {
                    return Fail("constructor called on an initialised object");
                }
            } else if (receiver.kind == UNINIT || receiver.kind == UNINIT_THIS) {
                return Fail("method called on an uninitialised object");
            } else if (op != bytecode::OP_INVOKEINTERFACE && !Assignable(receiver, Ref(owner))) {
                return Fail("receiver is not a " + owner);
            }
        }
        // The return type may carry a LONG2 or DOUBLE2, which PushChecked adds by itself.
        for (const Type& t : ret)
            if (t.kind != LONG2 && t.kind != DOUBLE2 && !PushChecked(t)) return false;
        return true;
    }

    bool Field(std::uint8_t op, std::uint16_t index) {
        std::string owner, name, desc;
        if (!classfile::MemberRefAt(cf_, index, owner, name, desc))
            return Fail("bad field reference");
        std::vector<Type> type;
        std::size_t i = 0;
        if (!ParseType(desc, i, type) || type.empty()) return Fail("bad field descriptor");
        const Type& t = type[0];
        // The cases are getstatic, putstatic and getfield; the default is putfield, the only other
        // opcode Execute sends here. getfield and putfield need an initialised object assignable
        // to the field's class.
        switch (op) {
            case 0xb2:
                return PushChecked(t);
            case 0xb3:
                return PopExpect(t);
            case 0xb4: {
                Type obj;
                if (!PopRef(obj)) return false;
                if (obj.kind == UNINIT || obj.kind == UNINIT_THIS || !Assignable(obj, Ref(owner)))
                    return Fail("getfield on a wrong object");
                return PushChecked(t);
            }
            default: {
                Type obj;
                if (!PopExpect(t) || !PopRef(obj)) return false;
                // A constructor may set its own fields before calling super().
                if (obj.kind == UNINIT_THIS && owner == cf_.thisClass) return true;
                if (obj.kind == UNINIT || obj.kind == UNINIT_THIS || !Assignable(obj, Ref(owner)))
                    return Fail("putfield on a wrong object");
                return true;
            }
        }
    }

    // ret holds at most one type because Run drops the second word. From ireturn on, the opcodes
    // map in order to int, long, float, double and reference, and the kind must match exactly
    // before the value is popped. A plain return in a constructor fails while the receiver is
    // still uninitialised.
    bool Return(const std::vector<Type>& ret, std::uint8_t op) {
        if (op == bytecode::OP_RETURN) {
            if (!ret.empty()) return Fail("return in a method that returns a value");
            if (m_.name == "<init>")
                for (const auto& t : f_.locals)
                    if (t.kind == UNINIT_THIS) return Fail("constructor returns before super()");
            return true;
        }
        if (ret.empty()) return Fail("value returned from a void method");
        static const Kind byOpcode[5] = {INT, LONG, FLOAT, DOUBLE, REF};
        if (byOpcode[op - bytecode::OP_IRETURN] != ret[0].kind)
            return Fail("return instruction does not match the return type");
        return PopExpect(ret[0]);
    }

    bool Execute(const bytecode::Instruction& ins, const std::vector<Type>& ret);
    bool ReadFrame(std::size_t& at, std::size_t end, std::uint16_t count, std::vector<Type>& out);
    bool ReadStackMap();
};

// Reads count verification types with the StackMap tags: 0 top, 1 int, 2 float, 3 double, 4 long,
// 5 null, 6 uninitialised this, 7 a class by pool index, 8 an uninitialised object by the pc of
// its new. Long and double expand to two words, so out can grow beyond count.
bool MethodVerifier::ReadFrame(std::size_t& at, std::size_t end, std::uint16_t count,
                               std::vector<Type>& out) {
    const auto& b = cf_.bytes;
    for (int i = 0; i < count; ++i) {
        if (at >= end) return Fail("truncated StackMap");
        std::uint8_t tag = b[at++];
        switch (tag) {
            case 0:
                out.push_back(Simple(TOP));
                break;
            case 1:
                out.push_back(Simple(INT));
                break;
            case 2:
                out.push_back(Simple(FLOAT));
                break;
            case 3:
                out.push_back(Simple(DOUBLE));
                out.push_back(Simple(DOUBLE2));
                break;
            case 4:
                out.push_back(Simple(LONG));
                out.push_back(Simple(LONG2));
                break;
            case 5:
                out.push_back(Simple(NUL));
                break;
            case 6:
                out.push_back(Simple(UNINIT_THIS));
                break;
            case 7:
            case 8: {
                if (end - at < 2) return Fail("truncated StackMap");
                std::uint16_t v = ReadU2(b, at);
                at += 2;
                if (tag == 8) {
                    out.push_back(Type{UNINIT, {}, v});
                } else {
                    const std::string* n = ClassConstant(v);
                    if (!n) return Fail("StackMap object type is not a class");
                    out.push_back(Ref(*n));
                }
                break;
            }
            default:
                return Fail("bad StackMap type");
        }
    }
    return true;
}

// Every StackMap attribute of the code is read. Frames are stored by pc, and a later frame for the
// same pc replaces the earlier one.
bool MethodVerifier::ReadStackMap() {
    for (const auto& a : m_.code.attributes) {
        if (a.name != "StackMap") continue;
        std::size_t at = a.offset, end = a.offset + a.length;
        if (end - at < 2) return Fail("truncated StackMap");
        std::uint16_t count = ReadU2(cf_.bytes, at);
        at += 2;
        for (int i = 0; i < count; ++i) {
            if (end - at < 4) return Fail("truncated StackMap");
            std::uint16_t pc = ReadU2(cf_.bytes, at);
            std::uint16_t nLocals = ReadU2(cf_.bytes, at + 2);
            at += 4;
            Frame fr;
            if (!ReadFrame(at, end, nLocals, fr.locals)) return false;
            // The count in the attribute is of entries, not words, so the check comes after long
            // and double have been expanded.
            if (fr.locals.size() > m_.code.maxLocals)
                return Fail("StackMap locals beyond max_locals");
            // Padding the locals with TOP up to max_locals lets the frame be compared with f_ slot
            // by slot.
            fr.locals.resize(m_.code.maxLocals, Simple(TOP));
            if (end - at < 2) return Fail("truncated StackMap");
            std::uint16_t nStack = ReadU2(cf_.bytes, at);
            at += 2;
            if (!ReadFrame(at, end, nStack, fr.stack)) return false;
            if (fr.stack.size() > m_.code.maxStack) return Fail("StackMap stack beyond max_stack");
            maps_[pc] = std::move(fr);
        }
    }
    return true;
}

// Operands are read from the file at the instruction's position. The opcode ranges are tested in
// ascending order, so each op <= N test covers only the opcodes above the previous test.
bool MethodVerifier::Execute(const bytecode::Instruction& ins, const std::vector<Type>& ret) {
    const auto& b = cf_.bytes;
    const std::size_t at = m_.code.offset + ins.pc;
    const std::uint8_t op = ins.opcode;
    auto u1 = [&] { return b[at + 1]; };
    auto u2 = [&] { return ReadU2(b, at + 1); };
    static const Kind kinds[5] = {INT, LONG, FLOAT, DOUBLE, REF};
    if (op == 0x00) return true;
    if (op == 0x01) return PushChecked(Simple(NUL));
    // iconst_m1 to iconst_5. The next tests cover lconst, fconst and dconst, then bipush and
    // sipush, which push an int.
    if (op >= 0x02 && op <= 0x08) return PushChecked(Simple(INT));
    if (op <= 0x0a) return PushChecked(Simple(LONG));
    if (op <= 0x0d) return PushChecked(Simple(FLOAT));
    if (op <= 0x0f) return PushChecked(Simple(DOUBLE));
    if (op <= 0x11) return PushChecked(Simple(INT));
    if (op <= 0x14) {
        // ldc takes a one-byte index, ldc_w and ldc2_w a two-byte index. ldc2_w must name a long
        // or double and the others must not; a mismatch returns false without calling Fail.
        std::uint16_t index = op == 0x12 ? u1() : u2();
        if (index == 0 || index >= cf_.pool.size()) return Fail("bad constant index");
        switch (cf_.pool[index].tag) {
            case classfile::CONSTANT_Integer:
                return op != 0x14 && PushChecked(Simple(INT));
            case classfile::CONSTANT_Float:
                return op != 0x14 && PushChecked(Simple(FLOAT));
            case classfile::CONSTANT_String:
                return op != 0x14 && PushChecked(Ref("java/lang/String"));
            case classfile::CONSTANT_Long:
                return op == 0x14 && PushChecked(Simple(LONG));
            case classfile::CONSTANT_Double:
                return op == 0x14 && PushChecked(Simple(DOUBLE));
            default:
                return Fail("ldc of a constant CLDC cannot load");
        }
    }
    if (op <= 0x19) return Load(u1(), kinds[op - 0x15]);
    // The short forms come in groups of four: the slot is the position in the group and the kind
    // is the group. aload_2 is 0x2c, and 0x2c - 0x1a = 18 gives slot 18 % 4 = 2 and kind index 18
    // / 4 = 4, a reference.
    if (op <= 0x2d) return Load((op - 0x1a) % 4, kinds[(op - 0x1a) / 4]);
    switch (op) {
        case 0x2e:
            return ArrayLoad("I", INT);
        case 0x2f:
            return ArrayLoad("J", LONG);
        case 0x30:
            return ArrayLoad("F", FLOAT);
        case 0x31:
            return ArrayLoad("D", DOUBLE);
        // aaload needs an array of objects or of arrays. It pushes the element type that ParseType
        // derives from the array name, or null for a null array.
        case 0x32: {
            Type array;
            if (!PopKind(INT) || !PopRef(array)) return false;
            if (array.kind == NUL) return PushChecked(Simple(NUL));
            if (array.kind != REF || array.name.size() < 2 || array.name[0] != '[' ||
                (array.name[1] != 'L' && array.name[1] != '['))
                return Fail("aaload from " + array.name);
            std::vector<Type> element;
            std::size_t i = 1;
            if (!ParseType(array.name, i, element)) return Fail("bad array type");
            return PushChecked(element[0]);
        }
        case 0x33:
            return ArrayLoad("BZ", INT);
        case 0x34:
            return ArrayLoad("C", INT);
        case 0x35:
            return ArrayLoad("S", INT);
        default:
            break;
    }
    if (op <= 0x3a) return Store(u1(), kinds[op - 0x36]);
    // Same layout as the loads: astore_1 is 0x4c, and 0x4c - 0x3b = 17 gives slot 1 and kind index
    // 4.
    if (op <= 0x4e) return Store((op - 0x3b) % 4, kinds[(op - 0x3b) / 4]);
    switch (op) {
        case 0x4f:
            return ArrayStore("I", INT);
        case 0x50:
            return ArrayStore("J", LONG);
        case 0x51:
            return ArrayStore("F", FLOAT);
        case 0x52:
            return ArrayStore("D", DOUBLE);
        case 0x53: {
            Type value, array;
            if (!PopRef(value) || !PopKind(INT) || !PopRef(array)) return false;
            if (array.kind == NUL) return true;
            if (array.kind != REF || array.name.size() < 2 || array.name[0] != '[' ||
                (array.name[1] != 'L' && array.name[1] != '['))
                return Fail("aastore into " + array.name);
            return true;  // the element type is checked at run time
        }
        case 0x54:
            return ArrayStore("BZ", INT);
        case 0x55:
            return ArrayStore("C", INT);
        case 0x56:
            return ArrayStore("S", INT);
        default:
            break;
    }
    if (op >= 0x57 && op <= 0x5f) {
        // Stack words in groups, from the top: each group is one word of
        // category 1 or two words (a long or double, or two of category 1);
        // no group may cut a long or double in half.
        static const int groups[9][2] = {{1, 0}, {2, 0}, {1, 0}, {1, 1}, {1, 2},
                                         {2, 0}, {2, 1}, {2, 2}, {1, 1}};
        auto& s = f_.stack;
        const int* g = groups[op - 0x57];
        std::size_t need = g[0] + g[1];
        if (s.size() < need) return Fail("stack underflow");
        auto wide = [](const Type& t) {
            return t.kind == LONG || t.kind == LONG2 || t.kind == DOUBLE || t.kind == DOUBLE2;
        };
        std::size_t top = s.size();
        for (int k = 0; k < 2 && g[k]; ++k) {
            if (g[k] == 1) {
                if (wide(s[top - 1])) return Fail("one-word stack operation on a long or double");
            } else {
                const Type& upper = s[top - 1];
                const Type& lower = s[top - 2];
                // A two-word group is split when its top word starts a long or double or its
                // bottom word ends one.
                if (upper.kind == LONG || upper.kind == DOUBLE || lower.kind == LONG2 ||
                    lower.kind == DOUBLE2)
                    return Fail("stack operation splits a long or double");
            }
            top -= g[k];
        }
        std::vector<Type> w(s.end() - need, s.end());  // bottom to top
        s.resize(s.size() - need);
        switch (op) {
            case 0x57:
            case 0x58:
                break;  // pop, pop2
            case 0x59:
                s.insert(s.end(), {w[0], w[0]});
                break;  // dup
            case 0x5a:
                s.insert(s.end(), {w[1], w[0], w[1]});
                break;  // dup_x1
            case 0x5b:
                s.insert(s.end(), {w[2], w[0], w[1], w[2]});
                break;  // dup_x2
            case 0x5c:
                s.insert(s.end(), {w[0], w[1], w[0], w[1]});
                break;  // dup2
            case 0x5d:
                s.insert(s.end(), {w[1], w[2], w[0], w[1], w[2]});
                break;  // dup2_x1
            case 0x5e:
                s.insert(s.end(), {w[2], w[3], w[0], w[1], w[2], w[3]});
                break;  // dup2_x2
            case 0x5f:
                s.insert(s.end(), {w[1], w[0]});
                break;  // swap
        }
        if (s.size() > m_.code.maxStack) return Fail("stack deeper than max_stack");
        return true;
    }
    // Arithmetic opcodes come in groups of int, long, float and double: dadd is 0x63, and (0x63 -
    // 0x60) % 4 = 3 gives double.
    if (op >= 0x60 && op <= 0x73) return Binary(kinds[(op - 0x60) % 4]);
    if (op >= 0x74 && op <= 0x77) return Convert(kinds[op - 0x74], kinds[op - 0x74]);
    if (op >= 0x78 && op <= 0x7d) {
        // A shift pops an int shift count above the value. Even opcodes are the int shifts and odd
        // ones the long shifts.
        Kind k = (op % 2 == 0) ? INT : LONG;
        return PopKind(INT) && PopKind(k) && PushChecked(Simple(k));
    }
    // and, or and xor alternate between int and long in the same way.
    if (op >= 0x7e && op <= 0x83) return Binary((op % 2 == 0) ? INT : LONG);
    if (op == 0x84) {
        std::uint8_t index = u1();
        if (index >= f_.locals.size() || f_.locals[index].kind != INT)
            return Fail("iinc of a non-int");
        return true;
    }
    // Rows follow the conversion opcodes from 0x85 on. The last three are the narrowing int
    // conversions, which stay int.
    static const Kind conv[15][2] = {
        {INT, LONG},    {INT, FLOAT},    {INT, DOUBLE}, {LONG, INT},     {LONG, FLOAT},
        {LONG, DOUBLE}, {FLOAT, INT},    {FLOAT, LONG}, {FLOAT, DOUBLE}, {DOUBLE, INT},
        {DOUBLE, LONG}, {DOUBLE, FLOAT}, {INT, INT},    {INT, INT},      {INT, INT}};
    if (op >= 0x85 && op <= 0x93) return Convert(conv[op - 0x85][0], conv[op - 0x85][1]);
    if (op == 0x94) return PopKind(LONG) && PopKind(LONG) && PushChecked(Simple(INT));
    if (op == 0x95 || op == 0x96)
        return PopKind(FLOAT) && PopKind(FLOAT) && PushChecked(Simple(INT));
    if (op == 0x97 || op == 0x98)
        return PopKind(DOUBLE) && PopKind(DOUBLE) && PushChecked(Simple(INT));
    if (op >= 0x99 && op <= 0x9e) return PopKind(INT);
    if (op >= 0x9f && op <= 0xa4) return PopKind(INT) && PopKind(INT);
    Type t, u;
    switch (op) {
        case 0xa5:
        case 0xa6:
            return PopRef(t) && PopRef(u);
        case 0xa7:
        case 0xc8:
            return true;
        case 0xa8:
        case 0xa9:
        case 0xc9:
            return Fail("jsr/ret");
        case 0xaa:
        case 0xab:
            return PopKind(INT);
        case 0xac:
        case 0xad:
        case 0xae:
        case 0xaf:
        case 0xb0:
        case 0xb1:
            return Return(ret, op);
        case 0xb2:
        case 0xb3:
        case 0xb4:
        case 0xb5:
            return Field(op, u2());
        case 0xb6:
        case 0xb7:
        case 0xb8:
        case 0xb9:
            return Invoke(op, u2());
        case 0xba:
            return Fail("invokedynamic");
        case 0xbb: {
            const std::string* n = ClassConstant(u2());
            if (!n || (*n)[0] == '[') return Fail("new of a non-class");
            // The UNINIT records this instruction's pc, so it matches a StackMap entry of tag 8
            // carrying the same pc.
            return PushChecked(Type{UNINIT, {}, ins.pc});
        }
        case 0xbc: {
            // newarray codes 4 to 11 index this string, so code 10 gives "[I".
            static const char* arrays = "ZCFDBSIJ";
            std::uint8_t atype = u1();
            if (atype < 4 || atype > 11) return Fail("bad newarray type");
            return PopKind(INT) && PushChecked(Ref(std::string("[") + arrays[atype - 4]));
        }
        case 0xbd: {
            const std::string* n = ClassConstant(u2());
            if (!n) return Fail("anewarray of a non-class");
            // A class entry that names an array is already a descriptor and gets one more '['. A
            // plain class name is wrapped as "[L...;".
            return PopKind(INT) && PushChecked(Ref((*n)[0] == '[' ? "[" + *n : "[L" + *n + ";"));
        }
        case 0xbe:
            if (!PopRef(t)) return false;
            if (t.kind != NUL && (t.kind != REF || t.name[0] != '['))
                return Fail("arraylength of a non-array");
            return PushChecked(Simple(INT));
        case 0xbf:
            return PopRef(t);
        case 0xc0: {
            const std::string* n = ClassConstant(u2());
            if (!n) return Fail("checkcast to a non-class");
            // checkcast accepts any reference and replaces it with the named type.
            return PopRef(t) && PushChecked(Ref(*n));
        }
        case 0xc1:
            return ClassConstant(u2()) ? PopRef(t) && PushChecked(Simple(INT))
                                       : Fail("bad instanceof");
        case 0xc2:
        case 0xc3:
            return PopRef(t);
        case 0xc4: {
            // wide: the modified opcode follows, then a two-byte local index.
            std::uint8_t inner = b[at + 1];
            std::uint16_t index = ReadU2(b, at + 2);
            if (inner >= 0x15 && inner <= 0x19) return Load(index, kinds[inner - 0x15]);
            if (inner >= 0x36 && inner <= 0x3a) return Store(index, kinds[inner - 0x36]);
            if (inner == 0x84) {
                if (index >= f_.locals.size() || f_.locals[index].kind != INT)
                    return Fail("iinc of a non-int");
                return true;
            }
            return Fail("bad wide instruction");
        }
        case 0xc5: {
            const std::string* n = ClassConstant(u2());
            // The dimension count follows the two-byte class index. That many int sizes are
            // popped, and the named array type is pushed.
            std::uint8_t dims = b[at + 3];
            if (!n || dims == 0) return Fail("bad multianewarray");
            for (int i = 0; i < dims; ++i)
                if (!PopKind(INT)) return false;
            return PushChecked(Ref(*n));
        }
        case 0xc6:
        case 0xc7:
            return PopRef(t);
        default:
            return Fail("unknown opcode");
    }
}

void MethodVerifier::Run() {
    const classfile::Code& code = m_.code;
    std::vector<bytecode::Instruction> ins;
    std::string error;
    // A decoding or StackMap failure ends the method before any instruction is checked.
    if (!bytecode::Decode(cf_.bytes, code.offset, code.length, ins, error)) {
        Fail(error);
        return;
    }
    if (!ReadStackMap()) return;

    // The frame on entry, from the descriptor.
    f_.locals.assign(code.maxLocals, Simple(TOP));
    std::vector<Type> params, ret;
    std::size_t i = 1, slot = 0;
    // When the static flag 0x0008 is clear, the receiver goes in slot 0. In a constructor of any
    // class except java/lang/Object the receiver is UNINIT_THIS until an <init> is invoked on it.
    if (!(m_.access & 0x0008)) {
        if (slot >= f_.locals.size()) {
            Fail("max_locals too small for the arguments");
            return;
        }
        bool uninit = m_.name == "<init>" && cf_.thisClass != "java/lang/Object";
        f_.locals[slot++] = uninit ? Simple(UNINIT_THIS) : Ref(cf_.thisClass);
    }
    while (i < m_.descriptor.size() && m_.descriptor[i] != ')')
        if (!ParseType(m_.descriptor, i, params)) {
            Fail("bad descriptor");
            return;
        }
    ++i;
    if (!ParseType(m_.descriptor, i, ret)) {
        Fail("bad descriptor");
        return;
    }
    // A long or double return type yields two entries. Only the first is kept, since Return
    // compares kinds and PopExpect takes both words.
    if (ret.size() == 2) ret.pop_back();
    for (const Type& t : params) {
        if (slot >= f_.locals.size()) {
            Fail("max_locals too small for the arguments");
            return;
        }
        f_.locals[slot++] = t;
    }

    // reachable is false only right after an instruction for which EndsFlow holds. The next
    // instruction must then have a StackMap frame, because no fall-through state exists for it.
    bool reachable = true;
    for (const auto& in : ins) {
        pc_ = in.pc;
        auto map = maps_.find(in.pc);
        if (map != maps_.end()) {
            // When the frame is reached by fall-through, the current state must fit it. The
            // recorded frame then replaces f_, so later checks start from the declared types.
            if (reachable && !FrameAssignable(f_, map->second)) {
                Fail("falls through into a StackMap frame it does not match");
                return;
            }
            f_ = map->second;
        } else if (!reachable) {
            Fail("no StackMap frame after an unconditional jump");
            return;
        }
        reachable = true;
        // Each handler covering this pc needs a frame that accepts the locals as they are before
        // this instruction runs. Its stack must be the single caught type, or java/lang/Throwable
        // for a catch-all.
        for (const auto& h : code.handlers) {
            if (in.pc < h.startPc || in.pc >= h.endPc) continue;
            auto target = maps_.find(h.handlerPc);
            if (target == maps_.end()) {
                Fail("no StackMap frame at an exception handler");
                return;
            }
            const std::string* caught = h.catchType ? ClassConstant(h.catchType) : nullptr;
            if (h.catchType && !caught) {
                Fail("bad catch type");
                return;
            }
            Frame thrown{f_.locals, {Ref(caught ? *caught : "java/lang/Throwable")}};
            if (!FrameAssignable(thrown, target->second)) {
                Fail("handler frame does not match the protected code");
                return;
            }
        }
        if (!Execute(in, ret)) {
            Fail("type error");
            return;
        }
        // Branch and switch targets are checked against the state after the instruction, with the
        // branch operands already popped.
        for (std::int64_t t : in.targets) {
            auto target = maps_.find(static_cast<std::uint32_t>(t));
            if (target == maps_.end()) {
                Fail("no StackMap frame at branch target " + std::to_string(t));
                return;
            }
            if (!FrameAssignable(f_, target->second)) {
                Fail("branch to " + std::to_string(t) + " does not match its StackMap frame");
                return;
            }
        }
        if (bytecode::EndsFlow(in.opcode)) reachable = false;
    }
    // If the last instruction can still fall through, the method fails.
    if (reachable) Fail("execution falls off the end of the code");
}

}  // namespace

// Each name is looked up once and misses are cached as well. Folders are searched in order, and a
// file that exists but fails to load is skipped so later folders are tried.
const Hierarchy::Entry& Hierarchy::Lookup(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    Entry e;
    for (const std::string& folder : folders_) {
        classfile::ClassFile cf;
        std::string error;
        std::ifstream probe(folder + "/" + name + ".class");
        if (!probe) continue;
        probe.close();
        if (!classfile::Load(folder + "/" + name + ".class", cf, error)) continue;
        e.found = true;
        // 0x0200 is the class file's interface flag.
        e.isInterface = cf.access & 0x0200;
        e.superClass = cf.superClass;
        break;
    }
    return cache_[name] = e;
}

bool Hierarchy::IsInterface(const std::string& name, bool& unknown) {
    const Entry& e = Lookup(name);
    if (!e.found) unknown = true;
    return e.isInterface;
}

// Walks the superclass chain from from for at most 64 steps. A class with an empty superclass name
// ends the walk with false, and a class missing from the folders sets unknown.
bool Hierarchy::IsSubclass(const std::string& from, const std::string& to, bool& unknown) {
    std::string current = from;
    for (int depth = 0; depth < 64 && !current.empty(); ++depth) {
        if (current == to) return true;
        const Entry& e = Lookup(current);
        if (!e.found) {
            unknown = true;
            return false;
        }
        current = e.superClass;
    }
    return false;
}

// Each method with code gets its own verifier. Errors from all methods collect in errors, at most
// one per method.
void VerifyClass(const ClassFile& cf, Hierarchy& hierarchy, std::vector<std::string>& errors) {
    for (const auto& m : cf.methods)
        if (m.code.present) MethodVerifier(cf, m, hierarchy, errors).Run();
}

}  // namespace stackmap
