// Class files from strangers: every defect of the header, the pool or a
// reference leaves the file untouched, gives 0 and one log line saying why.
#include <gtest/gtest.h>

#include <functional>

#include "app/ProcessState.h"
#include "classpatch/PatchTestSupport.h"
#include "platform/FileSystem.h"

namespace {

// Every spoiled class carries this canvas name, so the file would be rewritten if it passed the
// checks.
constexpr const char* kCanvas = "javax/microedition/lcdui/Canvas";

Bytes Raw(std::initializer_list<std::uint8_t> bytes) {
    return Bytes(bytes);
}

// A class with a canvas entry (so a sound file would be rewritten) and the
// defect that `spoil` adds.
Bytes CanvasClassWith(const std::function<void(ClassFileBuilder&)>& spoil) {
    ClassFileBuilder b;
    b.Class(kCanvas);
    // Class(kCanvas) takes #1 (its Utf8) and #2 (the Class), so the first constant that `spoil`
    // adds is #3, the number most of the expected log lines name.
    spoil(b);
    return b.Build();
}

// One defect: `defect` becomes the test instance name, `make` builds the bytes, and `logLine` is
// the complete log the patch must write, with nothing before or after it.
struct MalformedCase {
    const char* defect;
    std::function<Bytes()> make;
    const char* logLine;
};

const MalformedCase kMalformed[] = {
    {"EmptyFile", [] { return Bytes{}; }, "Incorrect magic, not a class file?\r\n"},
    {"ShorterThanMagic",
     [] {
         // Three bytes end before the four-byte magic is complete, so the magic check rejects them
         // just as it rejects an empty or text file.
         return Raw({0xCA, 0xFE, 0xBA});
     },
     "Incorrect magic, not a class file?\r\n"},
    {"TextFile",
     [] {
         const std::string text = "javax/microedition/lcdui/Canvas is not a class\n";
         return Bytes(text.begin(), text.end());
     },
     "Incorrect magic, not a class file?\r\n"},
    {"HeaderCutShort",
     [] {
         // The magic and the two version words are whole, but only one byte of the two-byte
         // constant_pool_count follows them.
         return Raw({0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 0x2F, 0});
     },
     "Malformed class file (the file ends inside the class header), left unchanged.\r\n"},
    {"PoolCountZero",
     [] {
         return Raw({0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 0x2F, 0, 0});
     },
     "Malformed class file (constant_pool_count is 0), left unchanged.\r\n"},
    {"PoolCountOne",
     [] {
         // A count of 1 means an empty pool; the header after it (access flags, then this_class 0
         // and super_class 0) is complete, so only the count is to blame.
         return Raw({0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 0x2F, 0, 1, 0, 0x21, 0, 0, 0, 0});
     },
     "Malformed class file (constant_pool_count is 1), left unchanged.\r\n"},
    {"UnknownTag", [] { return CanvasClassWith([](auto& b) {
                            // Tag 2 is not a constant tag, so the walk cannot tell how long entry
                            // #3 is and stops there.
                            b.Raw({2, 0, 0});
                        }); },
     "Malformed class file (constant #3 has the unknown tag 2), left unchanged.\r\n"},
    {"MethodHandleTag", [] { return CanvasClassWith([](auto& b) {
                                 // Tag 15 gets the same message as an undefined tag, because the
                                 // reader's set of tags does not include it.
                                 b.Raw({15, 6, 0, 1});
                             }); },
     "Malformed class file (constant #3 has the unknown tag 15), left unchanged.\r\n"},
    {"Utf8PastEnd",
     [] {
         ClassFileBuilder b;
         b.Utf8(kCanvas);
         // The second Utf8 declares a length of 0xFFF0, far more bytes than the file holds.
         b.Raw({1, 0xFF, 0xF0, 'x'});
         Bytes file = b.Build();
         file.resize(file.size() - 14);  // the entry is the last thing in the file
         return file;
     },
     "Malformed class file (constant #2 runs past the end of the file), left unchanged.\r\n"},
    {"CountBeyondEntries",
     [] {
         ClassFileBuilder b;
         b.Utf8(kCanvas);
         // The pool holds #1 and the builder's own four entries (#2 to #5). With a count of 200,
         // the walk reads #6 from the bytes after the pool, and the first of those is 0.
         b.OverrideCount(200);
         return b.Build();
     },
     "Malformed class file (constant #6 has the unknown tag 0), left unchanged.\r\n"},
    {"PoolRunsToTheEnd",
     [] {
         ClassFileBuilder b;
         b.Utf8(kCanvas);
         // Count 7 promises entries #1 to #6. With the 14-byte tail cut off, the pool is the last
         // thing in the file, so #6 would start exactly at its end.
         b.OverrideCount(7);  // one entry more than the pool holds
         Bytes file = b.Build();
         file.resize(file.size() - 14);
         return file;
     },
     "Malformed class file (constant #6 lies past the end of the file), left unchanged.\r\n"},
    {"NoThisAndSuper",
     [] {
         ClassFileBuilder b;
         b.Class(kCanvas);
         b.SetThis(2);
         b.SetSuper(0);
         // The builder's tail is 14 bytes, so cutting 12 keeps the two bytes of access_flags and
         // nothing after them.
         Bytes file = b.Build();
         file.resize(file.size() - 12);  // only access_flags is left
         return file;
     },
     "Malformed class file (the file ends before this_class and super_class), left "
     "unchanged.\r\n"},
    {"ClassNamesIndexZero", [] { return CanvasClassWith([](auto& b) { b.ClassOf(0); }); },
     "Malformed class file (constant #3 refers to #0, which is not a Utf8 constant), left "
     "unchanged.\r\n"},
    {"ClassNamesOutsidePool", [] { return CanvasClassWith([](auto& b) { b.ClassOf(999); }); },
     "Malformed class file (constant #3 refers to #999, which is not a Utf8 constant), left "
     "unchanged.\r\n"},
    {"StringNamesInteger", [] { return CanvasClassWith([](auto& b) { b.String(b.Integer(5)); }); },
     "Malformed class file (constant #4 refers to #3, which is not a Utf8 constant), left "
     "unchanged.\r\n"},
    {"MethodrefClassIsUtf8",
     [] {
         return CanvasClassWith([](auto& b) {
             const auto name = b.Utf8("getWidth");
             // Entries #3 "getWidth", #4 "()I" and #5 NameAndType are written first, so the
             // Methodref is #6, and its class slot points at the Utf8 #3.
             b.Methodref(name, b.NameAndType(name, b.Utf8("()I")));
         });
     },
     "Malformed class file (constant #6 refers to #3, which is not a Class constant), left "
     "unchanged.\r\n"},
    {"MethodrefNameAndTypeIsClass",
     [] { return CanvasClassWith([](auto& b) { b.Methodref(2, 2); }); },
     "Malformed class file (constant #3 refers to #2, which is not a NameAndType constant), "
     "left unchanged.\r\n"},
    {"FieldrefClassOutsidePool",
     [] {
         return CanvasClassWith([](auto& b) {
             const auto name = b.Utf8("x");
             // 0x7FFF is 32767, far past the last index, so the Fieldref's class cannot resolve.
             b.Fieldref(0x7FFF, b.NameAndType(name, b.Utf8("I")));
         });
     },
     "Malformed class file (constant #6 refers to #32767, which is not a Class constant), left "
     "unchanged.\r\n"},
    {"NameAndTypeDescriptorIsClass",
     [] { return CanvasClassWith([](auto& b) { b.NameAndType(1, 2); }); },
     "Malformed class file (constant #3 refers to #2, which is not a Utf8 constant), left "
     "unchanged.\r\n"},
    {"ReferenceToSecondSlotOfLong",
     [] {
         return CanvasClassWith([](auto& b) {
             const auto value = b.Long(1);
             // A Long fills two slots, #3 and #4. #4 holds no entry of its own, so the Class at #5
             // that points there is rejected as not naming a Utf8.
             b.ClassOf(static_cast<std::uint16_t>(value + 1));
         });
     },
     "Malformed class file (constant #5 refers to #4, which is not a Utf8 constant), left "
     "unchanged.\r\n"},
    {"ThisClassIsUtf8", [] { return CanvasClassWith([](auto& b) { b.SetThis(1); }); },
     "Malformed class file (this_class #1 is not a Class constant), left unchanged.\r\n"},
    {"SuperClassOutsidePool", [] { return CanvasClassWith([](auto& b) { b.SetSuper(300); }); },
     "Malformed class file (super_class #300 is not a Class constant), left unchanged.\r\n"},
};

class MalformedClass : public testing::TestWithParam<MalformedCase> {};

// Besides the single log line and the zero result, a rejected file must add no row to the
// hierarchy table.
TEST_P(MalformedClass, IsLeftUntouchedWithOneLine) {
    const MalformedCase& c = GetParam();
    const Bytes input = c.make();
    ClassHierarchyTable hierarchy;
    // Both options are passed as true, so neither rewrite is switched off by the options.
    const InMemoryPatch patch = PatchInMemory(input, PatchOptions{true, true}, &hierarchy);
    EXPECT_FALSE(patch.outcome.ok);
    EXPECT_EQ(patch.outcome.result, 0);
    EXPECT_EQ(patch.log, c.logLine);
    EXPECT_TRUE(hierarchy.Rows().empty());
}

// Instances are named after `defect`, so each defect name must be a valid test name made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Defects, MalformedClass, testing::ValuesIn(kMalformed),
                         [](const testing::TestParamInfo<MalformedCase>& info) {
                             return std::string(info.param.defect);
                         });

// On disk: a canvas class whose last reference is bad keeps every byte,
// although the walk had already rewritten its canvas entry in memory.
TEST(MalformedClassFile, KeepsItsBytesOnDisk) {
    ScratchFolder folder("malformed");
    // The spoiled reference is the last constant, so the canvas entry #2 comes before it in the
    // walk.
    const Bytes input = CanvasClassWith([](auto& b) { b.ClassOf(999); });
    const std::string path = folder.Path() + "Bad.class";
    ASSERT_TRUE(WriteBytes(path, input));
    JobFolder = folder.Path();
    ClassHierarchyTable hierarchy;
    ClassPatcher patcher(hierarchy);
    LogCapture log;
    EXPECT_EQ(patcher.PatchClassFile(path), 0);
    // Byte-for-byte equal to what was written: the rejected file is not touched.
    EXPECT_EQ(ReadBytes(path), input);
    // Two lines about the file come first, then the single defect line.
    EXPECT_EQ(log.Text(),
              "目标文件: Bad.class\r\n分析中...\r\nMalformed class file (constant #3 refers to "
              "#999, which is not a Utf8 constant), left unchanged.\r\n");
}

}  // namespace
