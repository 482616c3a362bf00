// The key-evidence scan: one bounded pass over the constant pool, the
// fields and the methods, then a walk over the bytecode of the key handlers.
#include "classpatch/KeyEvidence.h"

#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Bounded big-endian reads; any read past the end clears `ok` and gives 0.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    std::uint32_t U1(std::size_t offset) { return Get(offset, 1); }
    std::uint32_t U2(std::size_t offset) { return Get(offset, 2); }
    std::uint32_t U4(std::size_t offset) { return Get(offset, 4); }
    std::int32_t S4(std::size_t offset) { return static_cast<std::int32_t>(Get(offset, 4)); }
    std::string_view Text(std::size_t offset, std::size_t count) {
        if (!Has(offset, count)) {
            ok = false;
            return {};
        }
        return {reinterpret_cast<const char*>(data_ + offset), count};
    }
    bool ok = true;

private:
    std::uint32_t Get(std::size_t offset, std::size_t count) {
        if (!Has(offset, count)) {
            ok = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value = value << 8 | data_[offset + i];
        return value;
    }
    const std::uint8_t* data_;
    std::size_t size_;
};

enum PoolTag : std::uint8_t {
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
};

struct PoolEntry {
    std::uint8_t tag = 0;
    std::uint32_t a = 0;  // Utf8: text offset; Integer: value; refs: first index
    std::uint32_t b = 0;  // Utf8: length; refs: second index
};

struct Method {
    std::string_view name;
    std::string_view descriptor;
    bool isStatic = false;
    std::size_t code = 0;  // offset of the bytecode in the file
    std::size_t codeLength = 0;
};

constexpr std::uint16_t ACC_STATIC = 0x0008;

// Package prefixes of the makers' own APIs, and the brand each stands for.
constexpr std::pair<std::string_view, std::string_view> kMakerPackages[] = {
    {"com/nokia/mid/", "Nokia"},          {"com/siemens/mp/", "Siemens"},
    {"com/motorola/", "Motorola"},        {"com/mot/", "Motorola"},
    {"com/samsung/", "Samsung"},          {"com/sonyericsson/", "Sony Ericsson"},
    {"mmpp/", "LG"},                      {"com/lge/", "LG"},
};

// One class file, parsed once: its pool, its name and superclass, and where
// each method's bytecode stands.
class ParsedClass {
public:
    explicit ParsedClass(std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes)), in_(bytes_.data(), bytes_.size()) {}

    bool Parse();

    std::string_view Utf8(std::uint32_t index);
    std::string_view ClassName(std::uint32_t classIndex);
    // Owner, name and descriptor of a field or method reference; false
    // when `refIndex` is no such reference.
    bool MemberRef(std::uint32_t refIndex, std::string_view& owner, std::string_view& name,
                   std::string_view& descriptor);
    const Method* FindMethod(std::string_view name, std::string_view descriptor) const;
    void AddMakerBrands(KeyEvidence& evidence);

    Reader& In() { return in_; }
    const std::vector<PoolEntry>& Pool() const { return pool_; }
    const std::vector<Method>& Methods() const { return methods_; }
    std::string_view Name() const { return thisName_; }
    std::string_view SuperName() const { return superName_; }

private:
    std::vector<std::uint8_t> bytes_;
    Reader in_;
    std::vector<PoolEntry> pool_;
    std::string_view thisName_;
    std::string_view superName_;
    std::vector<Method> methods_;
};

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

bool ParsedClass::MemberRef(std::uint32_t refIndex, std::string_view& owner,
                            std::string_view& name, std::string_view& descriptor) {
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

const Method* ParsedClass::FindMethod(std::string_view name, std::string_view descriptor) const {
    for (const Method& m : methods_)
        if (m.name == name && m.descriptor == descriptor && m.codeLength > 0) return &m;
    return nullptr;
}

void ParsedClass::AddMakerBrands(KeyEvidence& evidence) {
    for (std::size_t i = 1; i < pool_.size(); ++i) {
        if (pool_[i].tag != CONSTANT_Utf8) continue;
        const std::string_view text = Utf8(static_cast<std::uint32_t>(i));
        for (const auto& [package, brand] : kMakerPackages) {
            const std::size_t at = text.find(package);
            if (at == 0 || (at != std::string_view::npos && text[at - 1] == 'L')) {
                evidence.makerBrands.insert(std::string(brand));
            }
        }
    }
}

bool ParsedClass::Parse() {
    if (in_.U4(0) != 0xCAFEBABE) return false;
    const std::uint32_t count = in_.U2(8);
    if (!in_.ok || count < 2) return false;
    pool_.assign(count, PoolEntry{});
    std::size_t pos = 10;
    for (std::uint32_t i = 1; i < count && in_.ok; ++i) {
        PoolEntry& e = pool_[i];
        e.tag = static_cast<std::uint8_t>(in_.U1(pos));
        switch (e.tag) {
            case CONSTANT_Utf8:
                e.b = in_.U2(pos + 1);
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
        Method method;
        method.isStatic = (in_.U2(pos) & ACC_STATIC) != 0;
        method.name = Utf8(in_.U2(pos + 2));
        method.descriptor = Utf8(in_.U2(pos + 4));
        pos += 6;
        for (std::uint32_t attrs = in_.U2(pos), a = (pos += 2, 0); a < attrs && in_.ok; ++a) {
            const std::size_t length = in_.U4(pos + 2);
            if (Utf8(in_.U2(pos)) == "Code" && length >= 8) {
                method.codeLength = in_.U4(pos + 10);
                method.code = pos + 14;
                if (!in_.Has(method.code, method.codeLength)) return false;
            }
            pos += 6 + length;
        }
        methods_.push_back(method);
    }
    return in_.ok && !thisName_.empty();
}

// Local slot of a method's last parameter when it is an int; SIZE_MAX
// otherwise. Slot 0 of an instance method is `this`.
std::size_t KeySlotOfLastInt(const Method& method) {
    const std::string_view d = method.descriptor;
    const std::size_t close = d.find(')');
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

bool IsKeyHandler(const Method& m) {
    return !m.isStatic && m.descriptor == "(I)V" && m.codeLength > 0 &&
           (m.name == "keyPressed" || m.name == "keyReleased" || m.name == "keyRepeated");
}

// Length of the instruction at `pc`; 0 for an opcode no class file holds.
std::size_t InstructionLength(Reader& in, std::size_t code, std::size_t pc) {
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
    if (op == 0xC4) return in.U1(code + pc + 1) == 0x84 ? 6 : 4;  // wide
    if (op == 0x10 || op == 0x12 || (op >= 0x15 && op <= 0x19) || (op >= 0x36 && op <= 0x3A) ||
        op == 0xA9 || op == 0xBC) {
        return 2;
    }
    if (op == 0x11 || op == 0x13 || op == 0x14 || op == 0x84 || (op >= 0x99 && op <= 0xA8) ||
        (op >= 0xB2 && op <= 0xB8) || op == 0xBB || op == 0xBD || op == 0xC0 || op == 0xC1 ||
        op == 0xC6 || op == 0xC7) {
        return 3;
    }
    if (op == 0xC5) return 4;
    if (op == 0xB9 || op == 0xBA || op == 0xC8 || op == 0xC9) return 5;
    return op <= 0xC3 ? 1 : 0;
}

// The int constant the instruction `op` at `at` pushes; false when it
// pushes none.
bool PushedConstant(ParsedClass& c, std::size_t at, std::uint32_t op, std::int32_t& value) {
    Reader& in = c.In();
    if (op >= 0x02 && op <= 0x08) {  // iconst_m1 .. iconst_5
        value = static_cast<std::int32_t>(op) - 3;
    } else if (op == 0x10) {  // bipush
        value = static_cast<std::int8_t>(in.U1(at + 1));
    } else if (op == 0x11) {  // sipush
        value = static_cast<std::int16_t>(in.U2(at + 1));
    } else if (op == 0x12 || op == 0x13) {  // ldc, ldc_w of an Integer
        const std::uint32_t index = op == 0x12 ? in.U1(at + 1) : in.U2(at + 1);
        if (index >= c.Pool().size() || c.Pool()[index].tag != CONSTANT_Integer) return false;
        value = static_cast<std::int32_t>(c.Pool()[index].a);
    } else {
        return false;
    }
    return true;
}

// "owner.name" of the field an instruction at `at` names, when it is an
// int-like field; empty otherwise.
std::string FieldAt(ParsedClass& c, std::size_t at) {
    std::string_view owner, name, descriptor;
    if (!c.MemberRef(c.In().U2(at + 1), owner, name, descriptor)) return {};
    if (descriptor != "I" && descriptor != "S" && descriptor != "B") return {};
    return std::string(owner) + '.' + std::string(name);
}

// How deep a key code is followed into the methods it is handed to.
constexpr int kMaxCallDepth = 4;

}  // namespace

struct KeyEvidenceScan::Archive {
    enum class Push { Other, Key, Constant };
    struct Value {
        Push kind = Push::Other;
        std::int32_t constant = 0;
    };

    std::vector<std::unique_ptr<ParsedClass>> classes;
    std::map<std::string_view, ParsedClass*> byName;
    std::set<std::string> keyFields;  // "owner.name" of fields that hold a key code
    // Fields given one constant only, wherever they are assigned: games
    // keep their key codes in such fields as well as in final constants.
    std::map<std::string, std::int32_t> constantFields;
    std::set<std::string> variableFields;
    std::set<std::tuple<const Method*, std::uint32_t>> seen;  // (method, key slot) walked
    KeyEvidence evidence;

    // The method a call names, in the named class or the nearest ancestor
    // of the archive that has it.
    std::pair<ParsedClass*, const Method*> Resolve(std::string_view owner, std::string_view name,
                                                   std::string_view descriptor) {
        for (int level = 0; level < 16; ++level) {
            const auto found = byName.find(owner);
            if (found == byName.end()) break;
            if (const Method* m = found->second->FindMethod(name, descriptor))
                return {found->second, m};
            owner = found->second->SuperName();
        }
        return {nullptr, nullptr};
    }

    void CollectFieldConstants(ParsedClass& c, const Method& method);
    void ScanMethod(ParsedClass& c, const Method& method, std::set<std::uint32_t> keySlots,
                    bool handlerReach, int depth);
};

void KeyEvidenceScan::Archive::CollectFieldConstants(ParsedClass& c, const Method& method) {
    Reader& in = c.In();
    bool constantLast = false;
    std::int32_t value = 0;
    for (std::size_t pc = 0; pc < method.codeLength;) {
        const std::size_t length = InstructionLength(in, method.code, pc);
        if (length == 0 || pc + length > method.codeLength || !in.ok) return;
        const std::uint32_t op = in.U1(method.code + pc);
        std::int32_t pushed = 0;
        if (PushedConstant(c, method.code + pc, op, pushed)) {
            constantLast = true;
            value = pushed;
        } else {
            if (op == 0xB3 || op == 0xB5) {  // putstatic, putfield
                const std::string field = FieldAt(c, method.code + pc);
                const auto [known, added] = constantFields.emplace(field, value);
                if (!constantLast || (!added && known->second != value)) variableFields.insert(field);
            }
            constantLast = false;
        }
        pc += length;
    }
}

void KeyEvidenceScan::Archive::ScanMethod(ParsedClass& c, const Method& method,
                                          std::set<std::uint32_t> keySlots, bool handlerReach,
                                          int depth) {
    Reader& in = c.In();
    Value last, beforeLast;
    auto push = [&](Value v) {
        beforeLast = last;
        last = v;
    };
    auto compared = [&](const Value& v, const Value& other) {
        if (v.kind != Push::Constant) return;
        if (other.kind == Push::Key) evidence.comparedCodes.insert(v.constant);
        if (handlerReach && v.constant < 0) evidence.handlerNegatives.insert(v.constant);
    };
    const std::size_t code = method.code;
    for (std::size_t pc = 0; pc < method.codeLength;) {
        const std::size_t length = InstructionLength(in, code, pc);
        if (length == 0 || pc + length > method.codeLength || !in.ok) return;
        const std::uint32_t op = in.U1(code + pc);
        std::uint32_t local = UINT32_MAX;
        if (op >= 0x1A && op <= 0x1D) local = op - 0x1A;  // iload_n
        if (op == 0x15) local = in.U1(code + pc + 1);      // iload
        if (op == 0xC4 && in.U1(code + pc + 1) == 0x15) local = in.U2(code + pc + 2);

        std::int32_t constant = 0;
        if (local != UINT32_MAX) {
            push({keySlots.count(local) ? Push::Key : Push::Other, 0});
        } else if (PushedConstant(c, code + pc, op, constant)) {
            push({Push::Constant, constant});
        } else if (op >= 0x9F && op <= 0xA4) {  // if_icmp<cond>
            compared(last, beforeLast);
            compared(beforeLast, last);
            push({});
        } else if (op == 0xAA || op == 0xAB) {
            const std::size_t base = code + ((pc + 4) & ~std::size_t{3});
            std::vector<std::int32_t> keys;
            if (op == 0xAA) {
                // A dense table lists every value in its range; only those
                // that jump elsewhere than the default are cases.
                const std::int32_t fallback = in.S4(base);
                const std::int64_t low = in.S4(base + 4), high = in.S4(base + 8);
                for (std::int64_t k = low; k <= high; ++k) {
                    const std::size_t at = base + 12 + 4 * static_cast<std::size_t>(k - low);
                    if (in.S4(at) != fallback) keys.push_back(static_cast<std::int32_t>(k));
                }
            } else {
                for (std::uint32_t i = 0, n = in.U4(base + 4); i < n; ++i) {
                    keys.push_back(in.S4(base + 8 + 8 * std::size_t{i}));
                }
            }
            for (std::int32_t k : keys) compared({Push::Constant, k}, last);
            push({});
        } else if (op == 0x36 || (op >= 0x3B && op <= 0x3E)) {  // istore: a copy of the key
            if (last.kind == Push::Key) keySlots.insert(op == 0x36 ? in.U1(code + pc + 1) : op - 0x3B);
            push({});
        } else if (op >= 0xB2 && op <= 0xB5) {  // getstatic, putstatic, getfield, putfield
            const std::string field = FieldAt(c, code + pc);
            if (op == 0xB3 || op == 0xB5) {
                if (!field.empty() && last.kind == Push::Key) keyFields.insert(field);
                push({});
            } else if (!field.empty() && keyFields.count(field)) {
                push({Push::Key, 0});
            } else if (const auto known = constantFields.find(field);
                       known != constantFields.end() && !variableFields.count(field)) {
                push({Push::Constant, known->second});
            } else {
                push({});
            }
        } else if (op >= 0xB6 && op <= 0xB9) {  // a call that may hand the key code on
            std::string_view owner, name, descriptor;
            if (last.kind == Push::Key && depth < kMaxCallDepth &&
                c.MemberRef(in.U2(code + pc + 1), owner, name, descriptor)) {
                const auto [callee, target] = Resolve(owner, name, descriptor);
                const std::size_t slot = target ? KeySlotOfLastInt(*target) : SIZE_MAX;
                if (slot != SIZE_MAX &&
                    seen.insert({target, static_cast<std::uint32_t>(slot)}).second) {
                    ScanMethod(*callee, *target, {static_cast<std::uint32_t>(slot)}, handlerReach,
                               depth + 1);
                }
            }
            push({});
        } else {
            push({});
        }
        pc += length;
    }
}

KeyEvidenceScan::KeyEvidenceScan() : archive_(std::make_unique<Archive>()) {}
KeyEvidenceScan::~KeyEvidenceScan() = default;

bool KeyEvidenceScan::AddClass(std::vector<std::uint8_t> bytes) {
    auto parsed = std::make_unique<ParsedClass>(std::move(bytes));
    if (!parsed->Parse()) return false;
    archive_->byName.emplace(parsed->Name(), parsed.get());
    archive_->classes.push_back(std::move(parsed));
    return true;
}

KeyEvidence KeyEvidenceScan::Finish() {
    Archive& a = *archive_;
    for (auto& c : a.classes) {
        c->AddMakerBrands(a.evidence);
        for (const Method& m : c->Methods()) a.CollectFieldConstants(*c, m);
    }
    // The handlers first: they name the fields the key code is kept in.
    for (auto& c : a.classes)
        for (const Method& m : c->Methods())
            if (IsKeyHandler(m) && a.seen.insert({&m, 1}).second) a.ScanMethod(*c, m, {1}, true, 0);
    // Then every other method that reads such a field; a field found there
    // may name another, so a few rounds.
    for (std::size_t round = 0, known = 0; round < 3 && a.keyFields.size() != known; ++round) {
        known = a.keyFields.size();
        for (auto& c : a.classes)
            for (const Method& m : c->Methods())
                if (!IsKeyHandler(m) && m.codeLength > 0) a.ScanMethod(*c, m, {}, false, 0);
    }
    return a.evidence;
}

void KeyEvidence::Merge(const KeyEvidence& other) {
    comparedCodes.insert(other.comparedCodes.begin(), other.comparedCodes.end());
    handlerNegatives.insert(other.handlerNegatives.begin(), other.handlerNegatives.end());
    makerBrands.insert(other.makerBrands.begin(), other.makerBrands.end());
}

bool CollectKeyEvidence(const std::uint8_t* data, std::size_t size, KeyEvidence& evidence) {
    KeyEvidenceScan scan;
    if (!scan.AddClass(std::vector<std::uint8_t>(data, data + size))) return false;
    evidence.Merge(scan.Finish());
    return true;
}
