// Games as a phone gets them, converted by the class-file engine and started
// on the JDK's JVM, whose verifier plays the phone's: a Nokia game on a
// phone with its own Nokia UI API and on one without, in both helper
// packages' modes; a game whose size handler fails when called too early.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RuntimeScenario.h"
#include "TempFolder.h"
#include "TemplatePatching.h"
#include "app/ConfigRecord.h"
#include "app/ProcessState.h"
#include "classpatch/ClassPatcher.h"
#include "platform/Process.h"
#include "resources/Resources.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class ConvertedGame : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = configRecord;
        configRecord.keyConvEnabled = 1;
        configRecord.fontReplace = 1;
        game_ = work_ / "game/";
        fs::copy(RUNTIME_TEST_ORIGINAL, game_, fs::copy_options::recursive);
        JobFolder = game_;
    }
    void TearDown() override {
        configRecord = saved_;
        JobFolder.clear();
    }

    // Patches every class of the game as one archive; the OR of the flags.
    ClassFeatureFlags Convert() {
        ClassHierarchyTable hierarchy;
        ClassPatcher patcher(hierarchy);
        ClassFeatureFlags flags = 0;
        for (const auto& e : fs::recursive_directory_iterator(game_))
            if (e.path().extension() == ".class")
                flags |= patcher.PatchClassFile(e.path().string());
        return flags;
    }
    std::vector<std::vector<std::uint8_t>> Classes() const {
        std::vector<std::vector<std::uint8_t>> all;
        for (const auto& e : fs::recursive_directory_iterator(game_))
            if (e.path().extension() == ".class") all.push_back(ReadFileBytes(e.path().string()));
        return all;
    }
    // The helper canvas with the default settings, the Nokia package and
    // the converted game, in the archive's load order.
    std::vector<std::string> Archive(bool midp1) {
        const std::string classes = work_ / "classes/";
        WriteBytes(
            classes + "com/zidodevudurududu/CanvasPlus.class",
            PatchTemplate(
                LoadResourceData(RT_BINDATA, midp1 ? IDR_CANVASPLUS_MIDP1 : IDR_CANVASPLUS_MIDP2),
                midp1 ? templatePatchTableMidp1 : templatePatchTableMidp2, TemplateSettings{}));
        const std::string package = work_ / "package.zip";
        WriteBytes(package, LoadResourceData(RT_BINDATA, midp1 ? IDR_NOKIA_ORDINARY_ZIP
                                                               : IDR_NOKIA_ENHANCED_ZIP));
        return {classes, package, game_};
    }

    TempFolder work_;
    std::string game_;
    ConfigRecord saved_;
};

TEST_F(ConvertedGame, NokiaGameStartsWithAndWithoutThePhonesNokiaApi) {
    const ClassFeatureFlags flags = Convert();
    EXPECT_TRUE(flags & FEAT_NOKIA_API);
    const auto converted = Classes();

    // Converting the converted game changes no byte, and the Nokia package
    // (which carries the full canvas under its private name) is still asked for.
    EXPECT_TRUE(Convert() & FEAT_NOKIA_API);
    EXPECT_TRUE(Classes() == converted) << "a second conversion changed a class";

    for (const bool midp1 : {false, true}) {
        for (const bool phoneApi : {true, false}) {
            SCOPED_TRACE(std::string(midp1 ? "MIDP 1.0 mode" : "MIDP 2.0 mode") +
                         (phoneApi ? ", phone with its own Nokia UI API" : ", phone without it"));
            std::string output;
            const std::vector<std::string> platform =
                phoneApi ? std::vector<std::string>{RUNTIME_TEST_PHONE}
                         : std::vector<std::string>{};
            EXPECT_EQ(0, RunScenario(phoneApi ? "nokiaGameOwnApi" : "nokiaGameEmulatedApi",
                                     platform, Archive(midp1), work_.Path(), output))
                << output;
        }
    }
}

TEST_F(ConvertedGame, EarlySizeChangeThatFailsDoesNotStopTheGame) {
    Convert();
    std::string output;
    EXPECT_EQ(0, RunScenario("eagerGame", {}, Archive(false), work_.Path(), output)) << output;
}

// The corpus's Nokia games, converted as a conversion converts them, pass
// the JVM's verifier over the MIDP declarations the helpers are built
// against: on a phone with its own Nokia UI API and on one without, with
// either mode's helper canvas and Nokia package.
TEST_F(ConvertedGame, CorpusNokiaGamesPassTheVerifierWithAndWithoutThePhonesNokiaApi) {
    if (!fs::is_directory(COBALTRIX_TEST_CORPUS)) GTEST_SKIP() << "no corpus";
    std::vector<fs::path> archives;
    for (const auto& e : fs::directory_iterator(COBALTRIX_TEST_CORPUS))
        if (e.path().extension() == ".jar") archives.push_back(e.path());
    std::sort(archives.begin(), archives.end());
    int nokiaGames = 0;
    for (const auto& archive : archives) {
        SCOPED_TRACE(archive.filename().string());
        fs::remove_all(game_);
        std::string output;
        ChildProcess unzip;
        ASSERT_TRUE(StartProcess({"unzip", "-qq", "-o", archive.string(), "-d", game_}, "",
                                 work_ / "unzip.txt", unzip));
        ASSERT_EQ(WaitForChild(unzip, 60000), WaitStatus::Exited);
        CloseChild(unzip);
        bool fullCanvas = false;
        for (const auto& e : fs::recursive_directory_iterator(game_))
            if (e.path().extension() == ".class" &&
                ReadText(e.path().string()).find("com/nokia/mid/ui/FullCanvas") !=
                    std::string::npos)
                fullCanvas = true;
        if (!fullCanvas) continue;
        ++nokiaGames;
        // The game's own copies of the supplied packages go, as in a conversion.
        for (const char* supplied :
             {"com/nokia/mid/ui", "com/nokia/mid/sound", "com/zidodevudurududu"})
            fs::remove_all(game_ + supplied);
        ASSERT_TRUE(Convert() & FEAT_NOKIA_API);

        for (const bool midp1 : {false, true}) {
            for (const bool phoneApi : {true, false}) {
                SCOPED_TRACE(
                    std::string(midp1 ? "MIDP 1.0 mode" : "MIDP 2.0 mode") +
                    (phoneApi ? ", phone with its own Nokia UI API" : ", phone without it"));
                std::vector<std::string> platform = {RUNTIME_TEST_STUBS};
                if (phoneApi) platform.insert(platform.begin(), RUNTIME_TEST_PHONE);
                std::vector<std::string> args = Archive(midp1);
                args.insert(args.begin(), game_);
                EXPECT_EQ(0, RunHostProgram("cobaltrix.test.VerifyGame", platform, args,
                                            work_.Path(), output))
                    << output;
            }
        }
    }
    EXPECT_GT(nokiaGames, 0) << "the corpus has Nokia full-canvas games";
}

}  // namespace
