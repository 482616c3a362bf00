// The second descriptor's name, and which descriptors remain with the two
// descriptor settings.
#include "ManifestTestSupport.h"
#include "convert/Descriptors.h"
#include "convert/Manifest.h"

namespace manifest_test {
namespace {

// Each row fills a job and checks the path SecondDescriptorPath builds and its changed flag. The
// rows show bracketed parts placed before the "_new" suffix, in the order game name, source name,
// tags. The game name is dropped when it matches the output base name ignoring case. The source
// name appears only when nameChanged is set, and a source equal to the game name appears once.
// changed is false exactly when the path equals the main descriptor's.
TEST(DescriptorName, SecondDescriptorPath) {
    const struct {
        const char* what;
        const char* output;
        const char* midletName;
        const char* source;
        const char* outputBase;
        bool nameChanged;
        const char* tags;
        const char* expected;
        bool changed;
    } cases[] = {
        {"game, source equal to game, tags", "/d/MFWG_new.jar", "魔法王国", "魔法王国", "MFWG",
         true, "ArFn", "/d/MFWG[魔法王国][ArFn]_new.jad", true},
        {"nothing to add", "/d/game_new.jar", "", "game", "game", false, "", "/d/game_new.jad",
         false},
        {"game equal to the output ignoring case", "/d/MFWG_new.jar", "mfwg", "魔法王国", "MFWG",
         true, "", "/d/MFWG[魔法王国]_new.jad", true},
        {"game and source differ", "/d/MF_new.jar", "Magic", "魔法", "MF", true, "T",
         "/d/MF[Magic][魔法][T]_new.jad", true},
        {"source only when renamed", "/d/game_new.jar", "", "other", "game", false, "",
         "/d/game_new.jad", false},
        {"renamed to the same letters", "/d/abc_new.jar", "", "ABC", "abc", true, "",
         "/d/abc_new.jad", false},
        {"file name characters of the game", "/d/g_new.jar", "A/B:C*?\"<>|D", "g", "g", false, "",
         "/d/g[A B C D]_new.jad", true},
        {"underscore and dot in the game", "/d/x_new.jar", "Super_Game v1.0", "x", "x", false, "K",
         "/d/x[Super_Game v1.0][K]_new.jad", true},
        {"underscore and dot in the folder", "/my_dir.d/x_new.jar", "", "x", "x", false, "K",
         "/my_dir.d/x[K]_new.jad", true},
        {"file name chars only", "/d/g_new.jar", "///", "g", "g", false, "", "/d/g_new.jad", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DescriptorJob job;
        job.outputPath = c.output;
        job.sourceBaseName = c.source;
        job.outputBaseName = c.outputBase;
        job.nameChanged = c.nameChanged;
        job.jobTags = c.tags;
        // The MIDlet name is passed beside the job, not inside it. In the file-name row, each run
        // of / : * ? " < > | becomes one space. A name made only of such characters ("///") adds
        // no bracket and leaves changed false.
        const SecondDescriptorName name = SecondDescriptorPath(job, c.midletName);
        EXPECT_EQ(name.path, c.expected);
        EXPECT_EQ(name.changed, c.changed);
    }
}

// Only the file name's extension is swapped: the dot in the folder "a.b" is ignored, and a name
// with no extension gets ".jad" appended.
TEST(DescriptorName, DescriptorPathFor) {
    EXPECT_EQ(DescriptorPathFor("/a.b/game_new.jar"), "/a.b/game_new.jad");
    EXPECT_EQ(DescriptorPathFor("/a.b/game"), "/a.b/game.jad");
}

// What one RunDescriptors call leaves: the output folder's file names, sorted, and the captured
// log with the output folder's path cut out.
struct Outcome {
    std::vector<std::string> files;
    std::string log;
};

// Converts a manifest naming the game "Magic" (so the second descriptor's
// name differs unless `sameName`) and lists what the output folder holds.
Outcome RunDescriptors(int mainJad, int secondJad, bool sameName, bool leftover = false) {
    ScratchFolder scratch;
    const std::string manifest = scratch.Path() + "job/" + std::string(MANIFEST_PATH);
    // With sameName the game name equals the output base name "game", so the second descriptor's
    // name adds nothing and coincides with the main one.
    WriteFileText(manifest,
                  std::string("MIDlet-1: ") + (sameName ? "game" : "Magic") + ", , M\r\n");
    const std::string out = scratch.Path() + "out/";
    WriteFileText(out + "game_new.jar", "jar");
    // The leftover sits under the name this run would give the second descriptor, so a row can
    // show it being removed.
    if (leftover) WriteFileText(out + "game[Magic]_new.jad", "old");

    ConfigRecord settings = DefaultSettings();
    settings.writeMainJad = mainJad;
    settings.writeSecondJad = secondJad;
    CapturedLog log;
    auto table = NewTable();
    EXPECT_TRUE(ProcessManifest(manifest, "game.jar", settings, *table));
    DescriptorJob job;
    job.outputPath = out + "game_new.jar";
    job.outputSize = 3;
    job.sourceBaseName = table->sourceBaseName;
    job.outputBaseName = "game";
    EXPECT_TRUE(WriteDescriptors(job, settings, *table));

    Outcome outcome;
    for (const auto& entry : fs::directory_iterator(out)) {
        outcome.files.push_back(entry.path().filename().string());
    }
    std::sort(outcome.files.begin(), outcome.files.end());
    // '[' sorts before '_', so "game[Magic]_new.jad" comes before "game_new.jad". With three
    // files, the first two are therefore the descriptors and the jar is last.
    if (outcome.files.size() == 3) {
        EXPECT_EQ(ReadFileText(out + outcome.files[0]), ReadFileText(out + outcome.files[1]))
            << "the second descriptor is a copy of the main one";
    }
    std::string text = log.Text();
    // Each pass cuts the first remaining occurrence of the output path, leaving bare file names so
    // the expected logs need no scratch path.
    for (std::size_t at; (at = text.find(out)) != std::string::npos;)
        text.replace(at, out.size(), "");
    outcome.log = text;
    return outcome;
}

TEST(DescriptorFiles, WhichDescriptorsRemain) {
    EnsurePinyinTable();
    const std::string mainLog = "已生成jad文件.\r\n";
    const std::string secondLog = "已生成第二jad文件:\r\n  game[Magic]_new.jad\r\n";
    // When the second name equals the main one, the main descriptor stays even with both settings
    // off. Asking for the second only keeps the main descriptor and logs its name as the second.
    const struct {
        const char* what;
        int mainJad, secondJad;
        bool sameName, leftover;
        std::vector<std::string> files;
        std::string log;
    } cases[] = {
        {"both",
         1,
         1,
         false,
         false,
         {"game[Magic]_new.jad", "game_new.jad", "game_new.jar"},
         mainLog + secondLog},
        {"second only", 0, 1, false, false, {"game[Magic]_new.jad", "game_new.jar"}, secondLog},
        {"main only, leftover copy removed",
         1,
         0,
         false,
         true,
         {"game_new.jad", "game_new.jar"},
         mainLog},
        {"neither, something added", 0, 0, false, false, {"game_new.jar"}, ""},
        {"neither, nothing added", 0, 0, true, false, {"game_new.jad", "game_new.jar"}, ""},
        {"second only, nothing added: the main one is named",
         0,
         1,
         true,
         false,
         {"game_new.jad", "game_new.jar"},
         "已生成第二jad文件:\r\n  game_new.jad\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = RunDescriptors(c.mainJad, c.secondJad, c.sameName, c.leftover);
        EXPECT_EQ(outcome.files, c.files);
        EXPECT_EQ(outcome.log, c.log);
    }
}

// The output folder does not exist, so the main descriptor cannot be written: WriteDescriptors
// returns false and logs nothing.
TEST(DescriptorFiles, MainDescriptorThatCannotBeCreated) {
    ScratchFolder scratch;
    auto table = NewTable();
    PrepareAttributeTable("game.jar", DefaultSettings(), *table);
    DescriptorJob job;
    job.outputPath = scratch.Path() + "no such folder/game_new.jar";
    job.outputBaseName = "game";
    CapturedLog log;
    EXPECT_FALSE(WriteDescriptors(job, DefaultSettings(), *table));
    EXPECT_EQ(log.Text(), "");
}

// Tags "Ar" name the second descriptor game[Ar]_new.jad, and a folder in that place makes the copy
// fail. WriteDescriptors still returns true, keeps the main descriptor, and logs the main line
// followed by the failure line with the full path.
TEST(DescriptorFiles, SecondDescriptorThatCannotBeCopied) {
    ScratchFolder scratch;
    auto table = NewTable();
    PrepareAttributeTable("game.jar", DefaultSettings(), *table);
    DescriptorJob job;
    job.outputPath = scratch.Path() + "game_new.jar";
    job.outputBaseName = "game";
    job.jobTags = "Ar";
    // A folder where the copy should go.
    fs::create_directories(scratch.Path() + "game[Ar]_new.jad");
    CapturedLog log;
    EXPECT_TRUE(WriteDescriptors(job, DefaultSettings(), *table));
    EXPECT_EQ(log.Text(), "已生成jad文件.\r\n无法创建第二jad文件:\r\n  " + scratch.Path() +
                              "game[Ar]_new.jad\r\n");
    EXPECT_TRUE(fs::exists(scratch.Path() + "game_new.jad"));

    // Asked for the second only: the main one stays rather than neither.
    ConfigRecord secondOnly = DefaultSettings();
    secondOnly.writeMainJad = 0;
    EXPECT_TRUE(WriteDescriptors(job, secondOnly, *table));
    EXPECT_TRUE(fs::exists(scratch.Path() + "game_new.jad"));
}

}  // namespace
}  // namespace manifest_test
