// Class-file parsing with every read checked against the end of the buffer.
#include "ClassFile.h"

#include <fstream>
#include <iterator>

namespace classfile {

// Big-endian, like every multi-byte value in a class file; there is no bounds check, so callers
// must know at + 1 lies inside `b`.
std::uint16_t ReadU2(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}

// The same for four bytes: 00 00 01 02 gives 258.
std::uint32_t ReadU4(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

namespace {

// A cursor over a byte vector held by reference, so the vector must outlive it and must not be
// reallocated meanwhile; every read fails without moving when too few bytes remain.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& b) : b_(b) {}
    // Checks pos_ against the size before subtracting, so an out-of-range pos_ cannot wrap the
    // unsigned difference into a huge count.
    bool Has(std::size_t n) const { return pos_ <= b_.size() && b_.size() - pos_ >= n; }
    bool U1(std::uint8_t& v) {
        if (!Has(1)) return false;
        v = b_[pos_++];
        return true;
    }
    bool U2(std::uint16_t& v) {
        if (!Has(2)) return false;
        v = ReadU2(b_, pos_);
        pos_ += 2;
        return true;
    }
    bool U4(std::uint32_t& v) {
        if (!Has(4)) return false;
        v = ReadU4(b_, pos_);
        pos_ += 4;
        return true;
    }
    bool Skip(std::size_t n) {
        if (!Has(n)) return false;
        pos_ += n;
        return true;
    }
    std::size_t pos() const { return pos_; }

private:
    const std::vector<std::uint8_t>& b_;
    std::size_t pos_ = 0;
};

// Keeps only each attribute's name, the offset of its body and its length; the body is skipped, so
// callers parse it later from those values.
bool ReadAttributes(Reader& r, const ClassFile& cf, std::vector<Attribute>& out) {
    std::uint16_t count;
    if (!r.U2(count)) return false;
    for (int i = 0; i < count; ++i) {
        std::uint16_t nameIndex;
        std::uint32_t length;
        if (!r.U2(nameIndex) || !r.U4(length)) return false;
        const std::string* name = Utf8At(cf, nameIndex);
        // A name index that is not a Utf8 entry makes the whole read fail.
        if (!name) return false;
        Attribute a{*name, r.pos(), length};
        if (!r.Skip(length)) return false;
        out.push_back(a);
    }
    return true;
}

// Reads the Code body, max_stack, max_locals, code length and bytes, exception table and nested
// attributes, with a fresh Reader moved to the body's offset.
bool ParseCode(const ClassFile& cf, const Attribute& a, Code& code) {
    Reader r(cf.bytes);
    if (!r.Skip(a.offset)) return false;
    std::uint32_t length;
    if (!r.U2(code.maxStack) || !r.U2(code.maxLocals) || !r.U4(length)) return false;
    code.offset = r.pos();
    code.length = length;
    // Empty code is rejected along with code that runs past the buffer.
    if (length == 0 || !r.Skip(length)) return false;
    std::uint16_t handlers;
    if (!r.U2(handlers)) return false;
    for (int i = 0; i < handlers; ++i) {
        ExceptionHandler h;
        if (!r.U2(h.startPc) || !r.U2(h.endPc) || !r.U2(h.handlerPc) || !r.U2(h.catchType))
            return false;
        code.handlers.push_back(h);
    }
    if (!ReadAttributes(r, cf, code.attributes)) return false;
    code.present = true;
    // The parts read must fill the declared attribute length exactly; anything short of it or
    // beyond it fails.
    return r.pos() == a.offset + a.length;
}

// Fields and methods share one layout; only methods, with `methods` true, get their Code attribute
// parsed. Some failures leave `error` empty, and Parse then supplies a general message.
bool ReadMembers(Reader& r, ClassFile& cf, std::vector<Member>& out, bool methods,
                 std::string& error) {
    std::uint16_t count;
    if (!r.U2(count)) return false;
    for (int i = 0; i < count; ++i) {
        Member m;
        std::uint16_t nameIndex, descIndex;
        if (!r.U2(m.access) || !r.U2(nameIndex) || !r.U2(descIndex)) return false;
        const std::string* name = Utf8At(cf, nameIndex);
        const std::string* desc = Utf8At(cf, descIndex);
        if (!name || !desc) {
            error = "member name or descriptor is not a Utf8 entry";
            return false;
        }
        m.name = *name;
        m.descriptor = *desc;
        if (!ReadAttributes(r, cf, m.attributes)) return false;
        if (methods) {
            for (const Attribute& a : m.attributes) {
                if (a.name != "Code") continue;
                // A second Code attribute finds code.present already set and is rejected.
                if (m.code.present || !ParseCode(cf, a, m.code)) {
                    error = "bad Code attribute in " + m.name + m.descriptor;
                    return false;
                }
            }
        }
        out.push_back(std::move(m));
    }
    return true;
}

}  // namespace

// Index 0 is never a valid entry, and neither is the second slot of a long or double, whose tag
// stays 0.
const std::string* Utf8At(const ClassFile& cf, std::uint16_t index) {
    if (index == 0 || index >= cf.pool.size() || cf.pool[index].tag != CONSTANT_Utf8)
        return nullptr;
    return &cf.pool[index].text;
}

const std::string* ClassNameAt(const ClassFile& cf, std::uint16_t index) {
    if (index == 0 || index >= cf.pool.size() || cf.pool[index].tag != CONSTANT_Class)
        return nullptr;
    // A Class entry's ref1 is the index of its name's Utf8 entry, such as java/lang/String.
    return Utf8At(cf, cf.pool[index].ref1);
}

// Resolves a Fieldref, Methodref or InterfaceMethodref through its Class (ref1) and NameAndType
// (ref2), whose ref1 and ref2 are the name and descriptor; outputs are written only when every
// link resolves.
bool MemberRefAt(const ClassFile& cf, std::uint16_t index, std::string& owner, std::string& name,
                 std::string& descriptor) {
    if (index == 0 || index >= cf.pool.size()) return false;
    const Constant& c = cf.pool[index];
    if (c.tag != CONSTANT_Fieldref && c.tag != CONSTANT_Methodref &&
        c.tag != CONSTANT_InterfaceMethodref)
        return false;
    const std::string* cls = ClassNameAt(cf, c.ref1);
    if (!cls || c.ref2 == 0 || c.ref2 >= cf.pool.size() ||
        cf.pool[c.ref2].tag != CONSTANT_NameAndType)
        return false;
    const std::string* n = Utf8At(cf, cf.pool[c.ref2].ref1);
    const std::string* d = Utf8At(cf, cf.pool[c.ref2].ref2);
    if (!n || !d) return false;
    owner = *cls;
    name = *n;
    descriptor = *d;
    return true;
}

// Returns the first method whose name and descriptor both match, or null.
const Member* FindMethod(const ClassFile& cf, const std::string& name,
                         const std::string& descriptor) {
    for (const Member& m : cf.methods)
        if (m.name == name && m.descriptor == descriptor) return &m;
    return nullptr;
}

bool Parse(std::vector<std::uint8_t> bytes, ClassFile& cf, std::string& error) {
    // The bytes are moved into cf before the Reader is made, since the Reader and every stored
    // offset refer to cf.bytes.
    cf = ClassFile{};
    cf.bytes = std::move(bytes);
    Reader r(cf.bytes);
    std::uint32_t magic;
    std::uint16_t poolCount;
    if (!r.U4(magic) || magic != 0xCAFEBABE) {
        error = "not a class file";
        return false;
    }
    // A pool count of 0 is rejected because entries run from 1 to count - 1.
    if (!r.U2(cf.minor) || !r.U2(cf.major) || !r.U2(poolCount) || poolCount == 0) {
        error = "truncated header";
        return false;
    }
    cf.pool.resize(poolCount);
    for (std::uint16_t i = 1; i < poolCount; ++i) {
        Constant& c = cf.pool[i];
        c.offset = r.pos();
        if (!r.U1(c.tag)) {
            error = "truncated constant pool";
            return false;
        }
        bool ok = true;
        switch (c.tag) {
            case CONSTANT_Utf8: {
                std::uint16_t len;
                ok = r.U2(len);
                c.textOffset = r.pos();
                ok = ok && r.Skip(len);
                // The text is the entry's raw bytes, not decoded.
                if (ok) c.text.assign(cf.bytes.begin() + c.textOffset, cf.bytes.begin() + r.pos());
                break;
            }
            case CONSTANT_Integer:
            case CONSTANT_Float:
                ok = r.Skip(4);
                break;
            case CONSTANT_Long:
            case CONSTANT_Double:
                ok = r.Skip(8);
                // Skipping the second slot keeps later indexes in line with the pool's numbering.
                ++i;  // takes two slots; the second stays tag 0
                break;
            case CONSTANT_Class:
            case CONSTANT_String:
            case CONSTANT_MethodType:
            case CONSTANT_Module:
            case CONSTANT_Package:
                ok = r.U2(c.ref1);
                break;
            case CONSTANT_Fieldref:
            case CONSTANT_Methodref:
            case CONSTANT_InterfaceMethodref:
            case CONSTANT_NameAndType:
            case CONSTANT_Dynamic:
            case CONSTANT_InvokeDynamic:
                ok = r.U2(c.ref1) && r.U2(c.ref2);
                break;
            case CONSTANT_MethodHandle: {
                std::uint8_t kind = 0;
                ok = r.U1(kind) && r.U2(c.ref2);
                // The kind byte is kept in ref1 and the reference index in ref2.
                c.ref1 = kind;
                break;
            }
            default:
                error = "unknown constant tag " + std::to_string(c.tag);
                return false;
        }
        if (!ok) {
            error = "truncated constant pool";
            return false;
        }
    }
    std::uint16_t thisIndex, superIndex, interfaces;
    // Interface indexes are skipped, two bytes each.
    if (!r.U2(cf.access) || !r.U2(thisIndex) || !r.U2(superIndex) || !r.U2(interfaces) ||
        !r.Skip(2u * interfaces)) {
        error = "truncated class header";
        return false;
    }
    const std::string* thisName = ClassNameAt(cf, thisIndex);
    if (!thisName) {
        error = "this_class is not a Class entry";
        return false;
    }
    cf.thisClass = *thisName;
    // A super_class of 0, or any index that is not a Class entry, leaves superClass empty.
    if (const std::string* s = ClassNameAt(cf, superIndex)) cf.superClass = *s;
    if (!ReadMembers(r, cf, cf.fields, false, error) ||
        !ReadMembers(r, cf, cf.methods, true, error) || !ReadAttributes(r, cf, cf.attributes)) {
        if (error.empty()) error = "truncated members or attributes";
        return false;
    }
    // Bytes after the last class attribute are an error, not ignored.
    if (r.pos() != cf.bytes.size()) {
        error = "bytes after the end of the class";
        return false;
    }
    return true;
}

bool Load(const std::string& path, ClassFile& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // Reads the whole file; the extra parentheses keep this a variable definition rather than a
    // function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return Parse(std::move(bytes), out, error);
}

}  // namespace classfile
