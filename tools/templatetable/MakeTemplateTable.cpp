// cobaltrix_templatetable: finds the patch points of the two built helper
// canvas templates and writes them, with the template lengths, as C++ data
// for the injection step. Every point is found by its instruction shape and
// placeholder value, and a template that does not have exactly the expected
// shapes fails the build, so the table can never disagree with the classes.
//
// Usage: cobaltrix_templatetable MIDP1_TEMPLATE MIDP2_TEMPLATE OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Bytecode.h"
#include "ClassFile.h"

namespace {

using bytecode::Instruction;
using classfile::ClassFile;
using classfile::Member;

// Each key table holds exactly this many elements, and each slot's placeholder is the base value
// plus the slot number, so slot 3 of mapfrom must be pushed as sipush 7940.
constexpr int kSlots = 25;
constexpr int kMapFromPlaceholder = 7937;  // 0x1F01 + slot
constexpr int kMapToPlaceholder = 7681;    // 0x1E01 + slot

// Every offset is an absolute position in the template file's bytes. Finder::Run fills these
// fields and WriteTable prints them.
struct PatchPoints {
    std::size_t templateLength = 0;
    std::size_t setFullScreen = 0, autoScreenSize = 0, noKeyCodeConv = 0;
    std::size_t screenW = 0, screenH = 0;
    std::size_t getWidthName = 0, getHeightName = 0;
    std::size_t mapfrom[kSlots] = {}, mapto[kSlots] = {};
    std::size_t fontStyleMask = 0, fontFaceMask = 0;
    std::size_t fontSizeMedium = 0, fontSizeSmall = 0, fontSizeLarge = 0;
};

// DecodeMethod replaces ins_ and codeOffset_, and Value and IsPutfield read operands through that
// offset. Each step must therefore finish with one method before the next step decodes another.
class Finder {
public:
    Finder(const ClassFile& cf, std::string label) : cf_(cf), label_(std::move(label)) {}

    // Prints the reason under the template's label and returns false, so callers can write return
    // Fail(...) and the failure passes up through the && chains.
    bool Fail(const std::string& what) {
        std::fprintf(stderr, "cobaltrix_templatetable: %s: %s\n", label_.c_str(), what.c_str());
        return false;
    }

    // templateLength is the size of the whole file. The three steps run in order and stop at the
    // first failure; Init and Font each decode their own method before searching it.
    bool Run(const std::string& initName, PatchPoints& out) {
        out.templateLength = cf_.bytes.size();
        if (cf_.thisClass != "com/zidodevudurududu/CanvasPlus")
            return Fail("is " + cf_.thisClass + ", not the helper canvas");
        return Init(initName, out) && Names(out) && Font(out);
    }

private:
    const ClassFile& cf_;
    std::string label_;
    // File offset of the first bytecode of the method decoded last. Instruction pcs are relative
    // to it, so an absolute offset is codeOffset_ + pc.
    std::size_t codeOffset_ = 0;
    std::vector<Instruction> ins_;

    bool DecodeMethod(const std::string& name, const std::string& descriptor) {
        const Member* m = classfile::FindMethod(cf_, name, descriptor);
        if (!m || !m->code.present) return Fail("no code for " + name + descriptor);
        std::string error;
        if (!bytecode::Decode(cf_.bytes, m->code.offset, m->code.length, ins_, error))
            return Fail(name + ": " + error);
        codeOffset_ = m->code.offset;
        return true;
    }

    // Returns the constant an int push puts on the stack. When the instruction is not such a push
    // it returns -1000000, which equals none of the values this tool compares against.
    int Value(const Instruction& i) const {
        int v = 0;
        return bytecode::IntPushValue(cf_.bytes, codeOffset_, i, v) ? v : -1000000;
    }

    bool IsPutfield(const Instruction& i, const std::string& field, const std::string& type) const {
        if (i.opcode != bytecode::OP_PUTFIELD) return false;
        std::string owner, name, desc;
        // The two bytes after the putfield opcode are the pool index of its Fieldref. Only a store
        // into this class's own field with the exact descriptor counts.
        std::uint16_t index = classfile::ReadU2(cf_.bytes, codeOffset_ + i.pc + 1);
        return classfile::MemberRefAt(cf_, index, owner, name, desc) && owner == cf_.thisClass &&
               name == field && desc == type;
    }

    // The single `putfield field` of the method, preceded by aload_0 and a
    // push of `opcode` with `value`; returns the index of the push.
    bool FindInitialiser(const std::string& field, const std::string& type, std::uint8_t opcode,
                         int value, std::size_t& index) {
        // Every matching putfield is counted, not only the first, so a second store of the field
        // fails. index then names the instruction before the putfield, which must push the value.
        // The scan starts at 2 so that index - 1 always exists.
        int found = 0;
        for (std::size_t k = 2; k < ins_.size(); ++k) {
            if (!IsPutfield(ins_[k], field, type)) continue;
            ++found;
            index = k - 1;
        }
        if (found != 1) return Fail("expected one store of " + field);
        const Instruction& push = ins_[index];
        if (push.opcode != opcode || Value(push) != value ||
            ins_[index - 1].opcode != bytecode::OP_ALOAD_0)
            return Fail(field + " is not initialised by the expected instruction");
        return true;
    }

    bool Init(const std::string& initName, PatchPoints& out) {
        if (!DecodeMethod(initName, "()V")) return false;
        std::size_t k[5];
        if (!FindInitialiser("setFullScreen", "Z", bytecode::OP_ICONST_1, 1, k[0]) ||
            !FindInitialiser("autoScreenSize", "Z", bytecode::OP_ICONST_1, 1, k[1]) ||
            !FindInitialiser("noKeyCodeConv", "Z", bytecode::OP_ICONST_0, 0, k[2]) ||
            !FindInitialiser("screenW", "I", bytecode::OP_SIPUSH, 128, k[3]) ||
            !FindInitialiser("screenH", "I", bytecode::OP_SIPUSH, 128, k[4]))
            return false;
        // Requiring strictly increasing positions makes a constructor with its stores in another
        // order fail the build.
        for (int i = 1; i < 5; ++i)
            if (k[i] <= k[i - 1]) return Fail("initialisers are not in the expected order");
        // The boolean offsets point at the iconst opcode itself, since iconst_1 and iconst_0 carry
        // no operand. The screen sizes point at the two-byte sipush operand at pc + 1.
        out.setFullScreen = codeOffset_ + ins_[k[0]].pc;
        out.autoScreenSize = codeOffset_ + ins_[k[1]].pc;
        out.noKeyCodeConv = codeOffset_ + ins_[k[2]].pc;
        out.screenW = codeOffset_ + ins_[k[3]].pc + 1;
        out.screenH = codeOffset_ + ins_[k[4]].pc + 1;
        // Both key tables are searched in the same decoded init method, after the field
        // initialisers.
        return KeyTable("mapfrom", kMapFromPlaceholder, out.mapfrom) &&
               KeyTable("mapto", kMapToPlaceholder, out.mapto);
    }

    // Each element is `dup, index push, sipush placeholder, iastore`; the
    // table is stored into `field` right after its last element. The
    // injection may also walk the operands: from one operand the next is 7
    // bytes on when the next index push is a bipush, else 6.
    bool KeyTable(const std::string& field, int placeholder, std::size_t (&offsets)[kSlots]) {
        // For each slot, exactly one sipush must push the placeholder, with room for dup and the
        // index push before it and iastore after it. The index push must be iconst_<slot> for
        // slots 0 to 5 and bipush slot from 6 on.
        std::size_t last = 0;
        for (int slot = 0; slot < kSlots; ++slot) {
            int found = 0;
            std::size_t at = 0;
            for (std::size_t k = 0; k < ins_.size(); ++k)
                if (ins_[k].opcode == bytecode::OP_SIPUSH && Value(ins_[k]) == placeholder + slot) {
                    ++found;
                    at = k;
                }
            if (found != 1 || at < 2 || at + 1 >= ins_.size())
                return Fail(field + " slot " + std::to_string(slot) +
                            ": placeholder not found once");
            const Instruction& index = ins_[at - 1];
            bool indexOk = slot <= 5 ? index.opcode == bytecode::OP_ICONST_0 + slot
                                     : index.opcode == bytecode::OP_BIPUSH && Value(index) == slot;
            if (!indexOk || ins_[at - 2].opcode != bytecode::OP_DUP ||
                ins_[at + 1].opcode != bytecode::OP_IASTORE)
                return Fail(field + " slot " + std::to_string(slot) + ": unexpected element shape");
            // Records the sipush operand. From an operand at p, the operand spans p and p+1,
            // iastore is at p+2, the next dup at p+3 and the next index push at p+4. A bipush
            // index puts the next operand at p+7, an iconst index at p+6.
            offsets[slot] = codeOffset_ + ins_[at].pc + 1;
            if (slot > 0) {
                std::size_t p = offsets[slot - 1];
                std::size_t step = cf_.bytes[p + 4] == bytecode::OP_BIPUSH ? 7 : 6;
                if (p + step != offsets[slot])
                    return Fail(field + " slot " + std::to_string(slot) + ": not in sequence");
            }
            last = at;
        }
        if (last + 2 >= ins_.size() || !IsPutfield(ins_[last + 2], field, "[I"))
            return Fail(field + " is not stored right after its last element");
        return true;
    }

    // The fourth byte of a method name that the injection may overwrite so
    // that the method stops overriding the platform's; nothing may call it.
    bool NameByte(const std::string& text, std::size_t& out) {
        // The search starts at entry 1 because entry 0 is unused. Exactly one Utf8 with this text
        // may exist, and no NameAndType may use it as a name, since that would be a reference to
        // the method. FindMethod then confirms a method of that name with descriptor ()I.
        int found = 0;
        std::size_t index = 0;
        for (std::size_t i = 1; i < cf_.pool.size(); ++i)
            if (cf_.pool[i].tag == classfile::CONSTANT_Utf8 && cf_.pool[i].text == text) {
                ++found;
                index = i;
            }
        if (found != 1) return Fail("expected one Utf8 text " + text);
        for (const auto& c : cf_.pool)
            if (c.tag == classfile::CONSTANT_NameAndType && c.ref1 == index)
                return Fail(text + " is also called, so it cannot be renamed");
        if (!classfile::FindMethod(cf_, text, "()I")) return Fail("no method " + text);
        // textOffset is the first byte of the name, so + 3 is its fourth byte.
        out = cf_.pool[index].textOffset + 3;
        return true;
    }

    bool Names(PatchPoints& out) {
        return NameByte("getWidth", out.getWidthName) && NameByte("getHeight", out.getHeightName);
    }

    bool Font(PatchPoints& out) {
        if (!DecodeMethod("getFont", "(III)Ljavax/microedition/lcdui/Font;")) return false;
        // styleMask = sipush 255; istore; faceMask = sipush 239.
        bool masks = false;
        // Takes the first sipush 255 that is directly followed by an int store and then sipush
        // 239. The recorded offsets are pc + 2, the low byte of each sipush operand.
        for (std::size_t k = 0; k + 2 < ins_.size() && !masks; ++k) {
            std::uint8_t store = ins_[k + 1].opcode;
            if (ins_[k].opcode == bytecode::OP_SIPUSH && Value(ins_[k]) == 255 &&
                (store == bytecode::OP_ISTORE ||
                 (store >= bytecode::OP_ISTORE_0 && store <= bytecode::OP_ISTORE_3)) &&
                ins_[k + 2].opcode == bytecode::OP_SIPUSH && Value(ins_[k + 2]) == 239) {
                masks = true;
                out.fontStyleMask = codeOffset_ + ins_[k].pc + 2;
                out.fontFaceMask = codeOffset_ + ins_[k + 2].pc + 2;
            }
        }
        if (!masks) return Fail("getFont has no sipush 255 and sipush 239 masks");

        // Any tableswitch fails. When there are several lookupswitches the last one is kept, and
        // it must have exactly the keys 0, 8 and 16.
        const Instruction* sw = nullptr;
        for (const auto& i : ins_) {
            if (i.opcode == bytecode::OP_TABLESWITCH) return Fail("getFont uses a tableswitch");
            if (i.opcode == bytecode::OP_LOOKUPSWITCH) sw = &i;
        }
        if (!sw || sw->keys != std::vector<std::int32_t>{0, 8, 16})
            return Fail("getFont has no lookupswitch on 0, 8, 16");
        // Pairs each non-default target with an output field: key 0 with medium, 8 with small and
        // 16 with large. Each arm must start after the one before and begin with bipush 16, 17 and
        // 18 in turn; the offset recorded is the bipush operand.
        std::size_t* sizes[3] = {&out.fontSizeMedium, &out.fontSizeSmall, &out.fontSizeLarge};
        for (int arm = 0; arm < 3; ++arm) {
            std::int64_t target = sw->targets[arm + 1];  // targets[0] is the default
            if (arm > 0 && target <= sw->targets[arm]) return Fail("getFont arms out of order");
            const Instruction* first = nullptr;
            for (const auto& i : ins_)
                if (i.pc == target) first = &i;
            if (!first || first->opcode != bytecode::OP_BIPUSH || Value(*first) != 16 + arm)
                return Fail("getFont arm " + std::to_string(arm) + " is not bipush " +
                            std::to_string(16 + arm));
            *sizes[arm] = codeOffset_ + first->pc + 1;
        }
        return true;
    }
};

// Writes one table as a C++ definition with designated initialisers in the order of PatchPoints'
// members. list prints the 25 offsets of a key table as a braced, comma-separated list.
void WriteTable(std::ostream& os, const char* name, const PatchPoints& p) {
    auto list = [&](const std::size_t(&v)[kSlots]) {
        os << "{";
        for (int i = 0; i < kSlots; ++i) os << (i ? ", " : "") << v[i];
        os << "}";
    };
    os << "const TemplatePatchTable " << name << " = {\n"
       << "    .templateLength = " << p.templateLength << ",\n"
       << "    .setFullScreenOffset = " << p.setFullScreen << ",\n"
       << "    .autoScreenSizeOffset = " << p.autoScreenSize << ",\n"
       << "    .noKeyCodeConvOffset = " << p.noKeyCodeConv << ",\n"
       << "    .screenWOffset = " << p.screenW << ",\n"
       << "    .screenHOffset = " << p.screenH << ",\n"
       << "    .getWidthNameOffset = " << p.getWidthName << ",\n"
       << "    .getHeightNameOffset = " << p.getHeightName << ",\n"
       << "    .mapfromOffsets = ";
    list(p.mapfrom);
    os << ",\n    .maptoOffsets = ";
    list(p.mapto);
    os << ",\n"
       << "    .fontStyleMaskOffset = " << p.fontStyleMask << ",\n"
       << "    .fontFaceMaskOffset = " << p.fontFaceMask << ",\n"
       << "    .fontSizeMediumOffset = " << p.fontSizeMedium << ",\n"
       << "    .fontSizeSmallOffset = " << p.fontSizeSmall << ",\n"
       << "    .fontSizeLargeOffset = " << p.fontSizeLarge << ",\n"
       << "};\n";
}

}  // namespace

// Exits with 2 for wrong usage and with 1 when a template cannot be loaded, does not match, or the
// output cannot be written; otherwise it exits with 0.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: cobaltrix_templatetable MIDP1_TEMPLATE MIDP2_TEMPLATE OUT.cpp\n");
        return 2;
    }
    PatchPoints points[2];
    // The first template sets its fields in its constructor, the second in a method named
    // CanvasPlusInit with descriptor ()V.
    const char* inits[2] = {"<init>", "CanvasPlusInit"};
    for (int t = 0; t < 2; ++t) {
        ClassFile cf;
        std::string error;
        if (!classfile::Load(argv[1 + t], cf, error)) {
            std::fprintf(stderr, "cobaltrix_templatetable: %s: %s\n", argv[1 + t], error.c_str());
            return 1;
        }
        if (!Finder(cf, argv[1 + t]).Run(inits[t], points[t])) return 1;
    }
    // The whole text is built in memory and written in one go, so no output file is opened when a
    // template fails.
    std::ostringstream os;
    os << "// Generated by cobaltrix_templatetable from the built helper canvas templates.\n"
       << "#include \"classpatch/TemplatePatchTable.h\"\n\n";
    WriteTable(os, "templatePatchTableMidp1", points[0]);
    os << "\n";
    WriteTable(os, "templatePatchTableMidp2", points[1]);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << os.str();
    return out.good() ? 0 : 1;
}
