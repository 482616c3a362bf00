// Every class of the real game archives, patched as a conversion patches
// them (walk order, one hierarchy per archive), must match the reference
// reading byte for byte and flag for flag, still parse, be read by javap,
// and stay as it is when patched again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/ConfigRecord.h"
#include "app/ProcessState.h"
#include "classpatch/PatchTestSupport.h"
#include "classpatch/ReferenceReading.h"
#include "convert/FolderWalker.h"
#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

// The environment variable wins over the build-time CLASSPATCH_CORPUS folder.
std::string CorpusFolder() {
    const char* moved = std::getenv("COBALTRIX_CORPUS");
    return moved != nullptr ? moved : CLASSPATCH_CORPUS;
}

// Sorted, so test order and test names are stable. With no archives, a single empty name makes one
// test that skips with a message rather than producing no tests at all.
std::vector<std::string> CorpusArchives() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(CorpusFolder(), error))
        if (entry.path().extension() == ".jar") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    if (names.empty()) names.push_back("");  // one test that reports the missing corpus
    return names;
}

// Where two versions of a class first differ, named by the pool entry that
// holds the offset, so a failure can be read without a hex dump.
std::string FirstDifference(const Bytes& want, const Bytes& got, const ParsedClass& parsed) {
    // at becomes the length of the common prefix; when one file is a prefix of the other, it is
    // the shorter size.
    std::size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    std::string where = "offset " + std::to_string(at) + " (sizes " + std::to_string(want.size()) +
                        " and " + std::to_string(got.size()) + ")";
    // Entries with tag 0 (index 0 and the second slot of a Long or Double) are passed over. An
    // entry that was only partly read has empty raw, so it never matches.
    for (std::size_t i = 1; i < parsed.pool.size(); ++i) {
        const PoolEntry& e = parsed.pool[i];
        if (e.tag != 0 && at >= e.offset && at < e.offset + e.raw.size())
            return where + " in constant #" + std::to_string(i) + " \"" + e.text + "\"";
    }
    // The note is added only when the offset is at or after access_flags.
    return where + (at >= parsed.poolEnd ? " behind the constant pool" : "");
}

// Gathers paths in walk order, which is the order the classes are patched in below.
class ClassCollector : public FolderWalker {
public:
    bool OnFile(const std::string& path) override {
        paths.push_back(path);
        return true;
    }
    std::vector<std::string> paths;
};

struct Settings {
    bool keyConv;
    bool fontReplace;
};

class CorpusArchive : public testing::TestWithParam<std::string> {
protected:
    // The test body changes the globals configRecord and JobFolder, so they are put back here even
    // when an assertion ends the test early.
    void TearDown() override {
        configRecord = saved_;
        JobFolder.clear();
    }
    // Copied when the fixture is built, before the test body changes configRecord.
    ConfigRecord saved_ = configRecord;
};

TEST_P(CorpusArchive, EveryClassMatchesTheReferenceReading) {
    const std::string archive = GetParam();
    // The empty name is the placeholder CorpusArchives adds when no archives are found.
    if (archive.empty()) GTEST_SKIP() << "no game archives in " << CorpusFolder();
    ScratchFolder scratch("corpus-" + archive);

    // Each settings pass unpacks into its own folder, on/ or off/, so the second pass starts from
    // the original classes.
    for (const Settings settings : {Settings{true, true}, Settings{false, false}}) {
        SCOPED_TRACE(settings.keyConv ? "with key conversion and font replacement"
                                      : "without key conversion and font replacement");
        const std::string folder = scratch.Path() + (settings.keyConv ? "on/" : "off/");
        ASSERT_TRUE(CreateFolder(folder));
        const std::string copy = scratch.Path() + archive;
        // The copy made in the first pass may still be there, so an existing copy is also
        // accepted.
        ASSERT_TRUE(CopyFileTo(CorpusFolder() + "/" + archive, copy, false) || PathExists(copy));
        // unzip exit status 1 means warnings only, so it is accepted along with 0.
        ASSERT_LE(
            RunProgram({"unzip", "-qq", "-o", copy, "-d", folder}, "", folder + "../unzip.txt"), 1);

        ClassCollector walker;
        ASSERT_TRUE(walker.SetRoot(folder));
        walker.Walk("*.class");
        ASSERT_FALSE(walker.paths.empty());

        // The settings are set in the globals before any patching. The reference reading gets the
        // same two values passed directly.
        configRecord.keyConvEnabled = settings.keyConv;
        configRecord.fontReplace = settings.fontReplace;
        JobFolder = folder;
        // One hierarchy serves the whole archive in this pass, and the reference keeps its own,
        // fed in the same order, so rows from earlier classes count for later ones on both sides.
        ClassHierarchyTable hierarchy;
        ClassPatcher patcher(hierarchy);
        ReferenceHierarchy reference;
        std::vector<std::string> changed;
        for (const std::string& path : walker.paths) {
            SCOPED_TRACE(path);
            const Bytes original = ReadBytes(path);
            ParsedClass parsed;
            std::string error;
            // Parsed before patching, because PatchClassFile rewrites the file at path and the
            // patched bytes are read back from the same place.
            const bool parses = ParseClassFile(original, parsed, error);
            const ClassFeatureFlags result = patcher.PatchClassFile(path);
            const Bytes patched = ReadBytes(path);
            if (!parses) {  // not a class file a JVM would take: left alone
                EXPECT_EQ(result, 0) << error;
                EXPECT_EQ(patched, original);
                continue;
            }
            const ReferenceResult expected =
                ReadReference(original, parsed, settings.keyConv, settings.fontReplace, reference);
            EXPECT_EQ(result, expected.result);
            EXPECT_TRUE(patched == expected.expected)
                << "differs from the reference reading at "
                << FirstDifference(expected.expected, patched, parsed);
            // The file either keeps its size or grows by exactly 37 bytes.
            EXPECT_TRUE(patched.size() == original.size() ||
                        patched.size() == original.size() + 37);
            ParsedClass after;
            EXPECT_TRUE(ParseClassFile(patched, after, error)) << error;
            // Only changed classes go on to the repatch check and to javap.
            if (patched != original) changed.push_back(path);
        }
        // Compared as vectors, so the pending names must match in order as well as in content.
        EXPECT_EQ(hierarchy.PendingNames(), reference.pending);
        // Converting the converted game again changes nothing.
        ClassHierarchyTable again;
        ClassPatcher second(again);
        for (const std::string& path : changed) {
            const Bytes converted = ReadBytes(path);
            second.PatchClassFile(path);
            EXPECT_TRUE(ReadBytes(path) == converted) << path << " changed when converted again";
        }
        // javap reads the whole class, attributes and code included.
        if (!changed.empty())
            EXPECT_TRUE(JavapReadsAll(changed, folder + "../javap.txt"))
                << "see " << folder << "../javap.txt";
        // Records how many classes changed under each setting as a test property.
        RecordProperty(settings.keyConv ? "changedOn" : "changedOff",
                       static_cast<int>(changed.size()));
    }
}

// Test names come from the archive name with every non-alphanumeric character replaced by an
// underscore, so "My Game-2.jar" becomes My_Game_2_jar; the empty placeholder becomes "none".
INSTANTIATE_TEST_SUITE_P(Games, CorpusArchive, testing::ValuesIn(CorpusArchives()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.empty() ? "none" : info.param;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
