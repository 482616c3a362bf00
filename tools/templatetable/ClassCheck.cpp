// cobaltrix_classcheck: checks the class files a build produced for phones
// (CLDC 1.1, MIDP): the class-file version, a CLDC StackMap in every method
// that branches, with a frame at every branch target, handler and
// instruction after an unconditional jump, and none of the constructs a
// phone's VM rejects (StackMapTable, ldc of a class, StringBuilder,
// invokedynamic and its constants, jsr/ret).
//
// Then every method is type-checked against its StackMap as a phone's
// verifier does it; the class hierarchy comes from the folders checked and
// from the library folders given after --classpath.
//
// Usage: cobaltrix_classcheck MAJOR.MINOR PATH... [--classpath FOLDER...]
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Bytecode.h"
#include "ClassFile.h"
#include "StackMapVerifier.h"

namespace {

using classfile::ClassFile;

// Collects every failure of one class file as "path: message" instead of stopping at the first;
// main prints them all and counts the file once.
struct Checker {
    const ClassFile& cf;
    std::string path;
    std::vector<std::string> errors;

    void Fail(const std::string& what) { errors.push_back(path + ": " + what); }

    void CheckPool() {
        for (std::size_t i = 1; i < cf.pool.size(); ++i) {
            const classfile::Constant& c = cf.pool[i];
            if (c.tag >= classfile::CONSTANT_MethodHandle)
                Fail("constant " + std::to_string(i) + " has tag " + std::to_string(c.tag) +
                     ", which CLDC does not know");
            // Matches any Utf8 text containing the name, so a descriptor mentioning the class is
            // caught as well as its Class constant.
            if (c.tag == classfile::CONSTANT_Utf8 &&
                c.text.find("java/lang/StringBuilder") != std::string::npos)
                Fail("refers to java/lang/StringBuilder, which CLDC does not have");
        }
    }

    // One verification type of a StackMap frame; advances `at`.
    bool ReadType(std::size_t& at, std::size_t end, const std::set<std::uint32_t>& newSites,
                  int& slots, const std::string& where) {
        if (at >= end) {
            Fail(where + ": truncated StackMap");
            return false;
        }
        std::uint8_t tag = cf.bytes[at++];
        // Slots are counted as local variables are: tags 3 and 4, the two-word types, take two, so
        // the totals compare with max_locals and max_stack. Tags 0 to 6 carry no operand.
        slots += (tag == 3 || tag == 4) ? 2 : 1;
        if (tag <= 6) return true;
        if (tag > 8 || end - at < 2) {
            Fail(where + ": bad verification type " + std::to_string(tag));
            return false;
        }
        std::uint16_t v = classfile::ReadU2(cf.bytes, at);
        at += 2;
        // Tag 7 is an object type whose operand is a Class index; tag 8 is an uninitialized type
        // whose operand is the pc of the new instruction that made it.
        if (tag == 7 && !classfile::ClassNameAt(cf, v))
            Fail(where + ": object type is not a Class constant");
        if (tag == 8 && !newSites.count(v))
            Fail(where + ": uninitialized type does not point to a new instruction");
        return true;
    }

    void CheckMethod(const classfile::Member& m) {
        // Name and descriptor together, such as main([Ljava/lang/String;)V, prefix each message so
        // overloads can be told apart.
        const std::string where = m.name + m.descriptor;
        const classfile::Code& code = m.code;
        if (!code.present) return;
        std::vector<bytecode::Instruction> ins;
        std::string error;
        if (!bytecode::Decode(cf.bytes, code.offset, code.length, ins, error)) {
            Fail(where + ": " + error);
            return;
        }
        // starts holds every instruction pc so targets and frames can be checked to land on one;
        // newSites holds the pcs of new; needFrame gathers each pc the StackMap must cover.
        std::set<std::uint32_t> starts, newSites, needFrame;
        for (const auto& i : ins) {
            starts.insert(i.pc);
            if (i.opcode == bytecode::OP_NEW) newSites.insert(i.pc);
        }
        for (std::size_t k = 0; k < ins.size(); ++k) {
            const auto& i = ins[k];
            std::uint8_t op = i.opcode;
            if (op == bytecode::OP_INVOKEDYNAMIC) Fail(where + ": invokedynamic");
            if (op == bytecode::OP_JSR || op == bytecode::OP_JSR_W || op == bytecode::OP_RET)
                Fail(where + ": jsr/ret, which the CLDC verifier rejects");
            if (op == bytecode::OP_LDC || op == bytecode::OP_LDC_W) {
                // ldc has a one-byte pool index and ldc_w a two-byte one; the index is checked
                // against the pool size before use.
                std::size_t at = code.offset + i.pc + 1;
                std::uint16_t index =
                    op == bytecode::OP_LDC ? cf.bytes[at] : classfile::ReadU2(cf.bytes, at);
                if (index < cf.pool.size() && cf.pool[index].tag == classfile::CONSTANT_Class)
                    Fail(where + ": ldc of a class constant");
            }
            for (std::int64_t t : i.targets) {
                // Negative targets and targets inside an instruction or past the code fail here,
                // since only decoded start pcs are in starts.
                if (t < 0 || !starts.count(static_cast<std::uint32_t>(t)))
                    Fail(where + ": branch at " + std::to_string(i.pc) + " to a bad target");
                else
                    needFrame.insert(static_cast<std::uint32_t>(t));
            }
            // The instruction after an unconditional jump, return or throw can only be reached by
            // a jump, so it needs a frame; a flow-ending last instruction adds nothing.
            if (bytecode::EndsFlow(op) && k + 1 < ins.size()) needFrame.insert(ins[k + 1].pc);
        }
        for (const auto& h : code.handlers) needFrame.insert(h.handlerPc);

        const classfile::Attribute* stackMap = nullptr;
        for (const auto& a : code.attributes) {
            // All attributes are scanned first so a StackMapTable is reported even in a method
            // that needs no frames.
            if (a.name == "StackMapTable") Fail(where + ": has a StackMapTable");
            if (a.name == "StackMap") {
                if (stackMap) Fail(where + ": two StackMap attributes");
                stackMap = &a;
            }
        }
        // A method with no branches, no handlers and no instruction after an unconditional jump
        // needs no StackMap.
        if (needFrame.empty()) return;
        if (!stackMap) {
            Fail(where + ": branches but has no StackMap");
            return;
        }
        std::size_t at = stackMap->offset, end = stackMap->offset + stackMap->length;
        if (end - at < 2) {
            Fail(where + ": empty StackMap");
            return;
        }
        std::uint16_t count = classfile::ReadU2(cf.bytes, at);
        at += 2;
        std::set<std::uint32_t> frames;
        // A long starting at -1 lets a first frame at pc 0 pass the strictly increasing test; a
        // repeated pc is reported as out of order.
        long previous = -1;
        for (int f = 0; f < count; ++f) {
            if (end - at < 4) {
                Fail(where + ": truncated StackMap");
                return;
            }
            std::uint16_t pc = classfile::ReadU2(cf.bytes, at);
            std::uint16_t locals = classfile::ReadU2(cf.bytes, at + 2);
            at += 4;
            const std::string frame = where + " frame at " + std::to_string(pc);
            if (static_cast<long>(pc) <= previous) Fail(frame + ": frames out of order");
            if (!starts.count(pc)) Fail(frame + ": not at an instruction");
            previous = pc;
            frames.insert(pc);
            int slots = 0;
            for (int l = 0; l < locals; ++l)
                if (!ReadType(at, end, newSites, slots, frame)) return;
            if (slots > code.maxLocals) Fail(frame + ": more locals than max_locals");
            if (end - at < 2) {
                Fail(where + ": truncated StackMap");
                return;
            }
            std::uint16_t stack = classfile::ReadU2(cf.bytes, at);
            at += 2;
            slots = 0;
            for (int s = 0; s < stack; ++s)
                if (!ReadType(at, end, newSites, slots, frame)) return;
            if (slots > code.maxStack) Fail(frame + ": deeper than max_stack");
        }
        // Each frame read leaves `at` on the next, so leftover or missing bytes show up as this
        // mismatch.
        if (at != end) Fail(where + ": StackMap length does not match its frames");
        for (std::uint32_t pc : needFrame)
            if (!frames.count(pc)) Fail(where + ": no StackMap frame at " + std::to_string(pc));
    }
};

}  // namespace

int main(int argc, char** argv) {
    unsigned major = 0, minor = 0;
    // MAJOR.MINOR must parse as two unsigned numbers, and both must match each class file exactly.
    if (argc < 3 || std::sscanf(argv[1], "%u.%u", &major, &minor) != 2) {
        std::fprintf(stderr,
                     "usage: cobaltrix_classcheck MAJOR.MINOR PATH... [--classpath FOLDER...]\n");
        return 2;
    }
    std::vector<std::string> files, folders;
    bool libraries = false;
    // Paths before --classpath are to be checked: folders are searched recursively for .class
    // files, other paths are taken as class files. Paths after it are library folders that only
    // feed the hierarchy.
    for (int a = 2; a < argc; ++a) {
        std::filesystem::path p(argv[a]);
        if (std::string(argv[a]) == "--classpath") {
            libraries = true;
        } else if (libraries) {
            folders.push_back(p.string());
        } else if (std::filesystem::is_directory(p)) {
            // Checked folders go to the front, ahead of the library folders in the list given to
            // the hierarchy.
            folders.insert(folders.begin(), p.string());
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file() && e.path().extension() == ".class")
                    files.push_back(e.path().string());
        } else {
            files.push_back(p.string());
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "cobaltrix_classcheck: no class files given\n");
        return 1;
    }
    stackmap::Hierarchy hierarchy(folders);
    int failures = 0;
    for (const std::string& path : files) {
        ClassFile cf;
        std::string error;
        if (!classfile::Load(path, cf, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            ++failures;
            continue;
        }
        Checker c{cf, path, {}};
        if (cf.major != major || cf.minor != minor)
            c.Fail("version " + std::to_string(cf.major) + "." + std::to_string(cf.minor) +
                   ", expected " + std::to_string(major) + "." + std::to_string(minor));
        c.CheckPool();
        for (const auto& m : cf.methods) c.CheckMethod(m);
        // Type-checking runs only on a class that passed the structural checks, since it walks the
        // StackMap frames and code those checks validated.
        if (c.errors.empty()) stackmap::VerifyClass(cf, hierarchy, c.errors);
        for (const std::string& e : c.errors) std::fprintf(stderr, "%s\n", e.c_str());
        // Counts files, not messages; the exit status is 1 when any file failed to load or check,
        // and 2 for bad usage.
        failures += c.errors.empty() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
