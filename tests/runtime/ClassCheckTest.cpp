// The build's class check against damaged copies of a built template: each
// fault that a phone's verifier rejects must fail the check, and the
// undamaged class must pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Bytecode.h"
#include "ClassFile.h"
#include "TempFolder.h"
#include "platform/Process.h"
#include "resources/Resources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns a fresh, writable copy of the embedded template, so each case can damage its own bytes.
Bytes Template() {
    auto r = LoadResourceData(RT_BINDATA, IDR_CANVASPLUS_MIDP2);
    return Bytes(r.begin(), r.end());
}

// Throws instead of returning null, so a damage case that names a missing method fails loudly
// rather than dereferencing nothing.
const classfile::Member& Method(const classfile::ClassFile& cf, const char* name,
                                const char* desc) {
    const classfile::Member* m = classfile::FindMethod(cf, name, desc);
    if (!m) throw std::runtime_error(std::string("no method ") + name);
    return *m;
}

// Runs the check on `bytes` as the helper canvas; returns its exit code and
// its messages.
int Check(const Bytes& bytes, const char* version, std::string& messages) {
    // The class is written under its package path inside a fresh folder, so the tool sees it
    // exactly where the class path expects it.
    TempFolder work;
    std::filesystem::create_directories(work / "classes/com/zidodevudurududu");
    std::ofstream(work / "classes/com/zidodevudurududu/CanvasPlus.class", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ChildProcess child;
    // Returns -1 if the tool cannot be started or has not exited when the wait ends. That value
    // matches neither the 0 for a pass nor the 1 for a rejection.
    if (!StartProcess(
            {CLASS_CHECK_TOOL, version, work / "classes", "--classpath", CLASS_CHECK_STUBS}, "",
            work / "out.txt", child) ||
        WaitForChild(child, 60000) != WaitStatus::Exited)
        return -1;
    CloseChild(child);
    std::ifstream in(work / "out.txt");
    messages.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The exit code is read only after the tool has exited, and the messages come from the file
    // that received its output.
    return child.exitCode;
}

TEST(ClassCheck, PassesTheBuiltTemplate) {
    std::string messages;
    // The undamaged template must pass as version 45.3, the version every damage case except
    // WrongVersion also passes in.
    EXPECT_EQ(Check(Template(), "45.3", messages), 0) << messages;
}

// One fault case: its test name, the class version the tool is told to expect, the change made to
// the parsed template's bytes, and a fragment the tool's messages must contain.
struct Damage {
    const char* name;
    const char* expectedVersion;
    void (*apply)(Bytes&, const classfile::ClassFile&);
    const char* message;
};

class ClassCheckRejects : public ::testing::TestWithParam<Damage> {};

TEST_P(ClassCheckRejects, DamagedClass) {
    Bytes bytes = Template();
    classfile::ClassFile cf;
    std::string error;
    ASSERT_TRUE(classfile::Parse(bytes, cf, error)) << error;
    // The parse offsets come from the undamaged bytes, and each damage only overwrites bytes in
    // place, so those offsets stay valid for the damaged copy.
    GetParam().apply(bytes, cf);
    std::string messages;
    EXPECT_EQ(Check(bytes, GetParam().expectedVersion, messages), 1);
    EXPECT_NE(messages.find(GetParam().message), std::string::npos) << messages;
}

// Names the case in test output instead of dumping its fields.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ClassCheckRejects,
    ::testing::Values(Damage{"WrongVersion", "47.0", [](Bytes&, const classfile::ClassFile&) {},
                             "expected 47.0"},
                      Damage{"StackMapMissing", "45.3",
                             [](Bytes& b, const classfile::ClassFile& cf) {
                                 // Changing the eighth character of the name turns "StackMap" into
                                 // "StackMaq", so no attribute is recognised as a StackMap while
                                 // the code still branches.
                                 for (const auto& c : cf.pool)
                                     if (c.tag == classfile::CONSTANT_Utf8 && c.text == "StackMap")
                                         b[c.textOffset + 7] = 'q';
                             },
                             "branches but has no StackMap"},
                      // keyCodeConvert's first frame says its int argument is a float.
                      Damage{"FrameTypeWrong", "45.3",
                             [](Bytes& b, const classfile::ClassFile& cf) {
                                 const auto& m = Method(cf, "keyCodeConvert", "(I)I");
                                 for (const auto& a : m.code.attributes) {
                                     if (a.name != "StackMap") continue;
                                     // The first frame's entries follow the 6-byte attribute
                                     // header and the fields that the comment names.
                                     std::size_t at = a.offset + 6;  // count, pc, number of locals
                                     // A leading Object entry (tag 7) carries a two-byte class
                                     // index, so it takes 3 bytes; any other leading tag takes 1.
                                     at += b[at] == 7 ? 3 : 1;       // this
                                     ASSERT_EQ(b[at], 1);            // the int argument
                                     // Tag 1 (integer) becomes tag 2 (float), so the frame no
                                     // longer matches the method's int argument.
                                     b[at] = 2;
                                 }
                             },
                             "does not match its StackMap frame"},
                      // keyCodeConvert's first conditional branch now lands where no frame is.
                      Damage{"BranchWithoutFrame", "45.3",
                             [](Bytes& b, const classfile::ClassFile& cf) {
                                 const auto& m = Method(cf, "keyCodeConvert", "(I)I");
                                 std::vector<bytecode::Instruction> ins;
                                 std::string error;
                                 ASSERT_TRUE(bytecode::Decode(cf.bytes, m.code.offset,
                                                              m.code.length, ins, error));
                                 // Opcodes 0x99 to 0xa6 are the JVM's two-byte-offset conditional
                                 // branches; only the first one found is changed.
                                 for (const auto& i : ins)
                                     if (i.opcode >= 0x99 && i.opcode <= 0xa6) {
                                         // Setting the offset to 3 sends the branch to pc+3, the
                                         // instruction right after this 3-byte one, where the
                                         // template puts no frame.
                                         b[m.code.offset + i.pc + 1] = 0;
                                         b[m.code.offset + i.pc + 2] = 3;
                                         break;
                                     }
                             },
                             "no StackMap frame at"},
                      // getWidth returns its int field as a reference.
                      Damage{"ReturnTypeWrong", "45.3",
                             [](Bytes& b, const classfile::ClassFile& cf) {
                                 const auto& m = Method(cf, "getWidth", "()I");
                                 // The method's last byte must be ireturn (0xac); it becomes
                                 // areturn (0xb0), a reference return in a method declared to
                                 // return int.
                                 ASSERT_EQ(b[m.code.offset + m.code.length - 1], 0xac);
                                 b[m.code.offset + m.code.length - 1] = 0xb0;
                             },
                             "return instruction does not match the return type"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
