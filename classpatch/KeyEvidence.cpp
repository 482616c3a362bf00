// The key-evidence scan: the makers' packages each class names, then a walk
// over the bytecode from the key handlers, following the key code through
// locals, calls and fields across the archive's classes.
#include "classpatch/KeyEvidence.h"

#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "classpatch/ParsedClass.h"

using namespace BytecodeScan;

namespace {

// Package prefixes of the makers' own APIs, and the brand each stands for.
constexpr std::pair<std::string_view, std::string_view> kMakerPackages[] = {
    {"com/nokia/mid/", "Nokia"},
    {"com/siemens/mp/", "Siemens"},
    {"com/motorola/", "Motorola"},
    {"com/mot/", "Motorola"},
    {"com/samsung/", "Samsung"},
    {"com/sonyericsson/", "Sony Ericsson"},
    {"mmpp/", "LG"},
    {"com/lge/", "LG"},
};

void AddMakerBrands(ParsedClass& c, KeyEvidence& evidence) {
    for (std::size_t i = 1; i < c.Pool().size(); ++i) {
        if (c.Pool()[i].tag != CONSTANT_Utf8) continue;
        const std::string_view text = c.Utf8(static_cast<std::uint32_t>(i));
        for (const auto& [package, brand] : kMakerPackages) {
            const std::size_t at = text.find(package);
            if (at == 0 || (at != std::string_view::npos && text[at - 1] == 'L')) {
                evidence.makerBrands.insert(std::string(brand));
            }
        }
    }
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
    std::set<std::tuple<const MethodCode*, std::uint32_t>> seen;  // (method, key slot) walked
    KeyEvidence evidence;

    // The method a call names, in the named class or the nearest ancestor
    // of the archive that has it.
    std::pair<ParsedClass*, const MethodCode*> Resolve(std::string_view owner,
                                                       std::string_view name,
                                                       std::string_view descriptor) {
        for (int level = 0; level < 16; ++level) {
            const auto found = byName.find(owner);
            if (found == byName.end()) break;
            if (const MethodCode* m = found->second->FindMethod(name, descriptor))
                return {found->second, m};
            owner = found->second->SuperName();
        }
        return {nullptr, nullptr};
    }

    void CollectFieldConstants(ParsedClass& c, const MethodCode& method);
    void ScanMethod(ParsedClass& c, const MethodCode& method, std::set<std::uint32_t> keySlots,
                    bool handlerReach, int depth);
};

void KeyEvidenceScan::Archive::CollectFieldConstants(ParsedClass& c, const MethodCode& method) {
    ClassReader& in = c.In();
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
                if (!constantLast || (!added && known->second != value))
                    variableFields.insert(field);
            }
            constantLast = false;
        }
        pc += length;
    }
}

void KeyEvidenceScan::Archive::ScanMethod(ParsedClass& c, const MethodCode& method,
                                          std::set<std::uint32_t> keySlots, bool handlerReach,
                                          int depth) {
    ClassReader& in = c.In();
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
        if (op == 0x15) local = in.U1(code + pc + 1);     // iload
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
            if (last.kind == Push::Key)
                keySlots.insert(op == 0x36 ? in.U1(code + pc + 1) : op - 0x3B);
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

bool KeyEvidenceScan::AddClass(const std::uint8_t* data, std::size_t size) {
    auto parsed = std::make_unique<ParsedClass>();
    if (!parsed->Parse(data, size)) return false;
    archive_->byName.emplace(parsed->Name(), parsed.get());
    archive_->classes.push_back(std::move(parsed));
    return true;
}

KeyEvidence KeyEvidenceScan::Finish() {
    Archive& a = *archive_;
    for (auto& c : a.classes) {
        AddMakerBrands(*c, a.evidence);
        for (const MethodCode& m : c->Methods()) a.CollectFieldConstants(*c, m);
    }
    // The handlers first: they name the fields the key code is kept in.
    for (auto& c : a.classes)
        for (const MethodCode& m : c->Methods())
            if (IsKeyHandler(m) && a.seen.insert({&m, 1}).second) a.ScanMethod(*c, m, {1}, true, 0);
    // Then every other method that reads such a field; a field found there
    // may name another, so a few rounds.
    for (std::size_t round = 0, known = 0; round < 3 && a.keyFields.size() != known; ++round) {
        known = a.keyFields.size();
        for (auto& c : a.classes)
            for (const MethodCode& m : c->Methods())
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
    if (!scan.AddClass(data, size)) return false;
    evidence.Merge(scan.Finish());
    return true;
}
