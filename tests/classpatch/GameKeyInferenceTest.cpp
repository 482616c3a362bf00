// Each game's own key codes: small canvases compiled by javac, each
// comparing key codes the way one family's games do, read for evidence and
// matched against the library's own files.
#include <gtest/gtest.h>

#include <vector>

#include "app/DeviceLibrary.h"
#include "classpatch/PatchTestSupport.h"
#include "convert/GameKeyInference.h"
#include "platform/FileSystem.h"

namespace {

// The classes of one game, scanned together as a conversion scans them.
KeyEvidence EvidenceOf(const std::string& classes, const std::vector<std::string>& names) {
    KeyEvidenceScan scan;
    for (const std::string& name : names) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(classes + name + ".class", bytes, 1u << 20)) << name;
        EXPECT_TRUE(scan.AddClass(bytes.data(), bytes.size())) << name;
    }
    return scan.Finish();
}

struct Case {
    const char* game;
    std::vector<std::string> classes;
    const char* family;  // nullptr: the configured table stays
};

TEST(GameKeyInference, EachGameGetsItsOwnFamily) {
    const std::string classes = CompiledJavaFixtures();
    ASSERT_FALSE(classes.empty());
    const DeviceLibrary library = LoadDeviceLibrary(GAME_KEYS_DEVICES);
    ASSERT_FALSE(library.empty());
    const Case cases[] = {
        {"soft keys, arrows and OK compared directly", {"keys/NokiaCanvas"}, "Nokia_S40"},
        {"right soft key and Send only, arrows by game action", {"keys/NokiaSendKey"}, "Nokia_S40"},
        {"E398 codes in a method the handlers call", {"keys/MotorolaCanvas"}, "Motorola_E398"},
        {"V600 codes in a field read by the game loop", {"keys/MotorolaPositive"}, "Motorola_V600"},
        {"Siemens soft keys through a local copy", {"keys/SiemensCanvas"}, "Siemens"},
        {"a Siemens API and game actions only", {"keys/SiemensApi"}, "Siemens"},
        {"one code four families read differently", {"keys/UpOnly"}, nullptr},
        {"Nokia and Motorola codes in one build", {"keys/MultiPhone"}, nullptr},
        {"no key handler at all", {"game/Main"}, nullptr},
        {"codes kept by the game's logic class", {"keys/Delegating", "keys/Logic"}, "Nokia_S40"},
        {"codes in fields set once", {"keys/FieldCodes"}, "Samsung_E700"},
        {"the canvas alone, without the class that compares", {"keys/Delegating"}, nullptr},
    };
    for (const Case& c : cases) {
        const GameKeyChoice choice = ChooseGameKeys(EvidenceOf(classes, c.classes), library);
        EXPECT_EQ(choice.family ? choice.family->name : std::string("(configured table)"),
                  c.family ? c.family : "(configured table)")
            << c.game << ": " << choice.evidence;
    }
}

TEST(GameKeyInference, LogLineNamesTheFamilyOrSaysTheTableStays) {
    const DeviceLibrary library = LoadDeviceLibrary(GAME_KEYS_DEVICES);
    KeyEvidence evidence;
    evidence.comparedCodes = {-21, -22, -20};
    EXPECT_EQ(GameKeyChoiceLine(ChooseGameKeys(evidence, library)),
              "游戏键码: Motorola_E398 (依据: 按键比较 -22 -21 -20)\r\n");
    evidence.comparedCodes = {-1};
    evidence.makerBrands = {"Nokia"};
    EXPECT_EQ(GameKeyChoiceLine(ChooseGameKeys(evidence, library)),
              "游戏键码: 无法判断，沿用设置中的键码 (依据: 按键比较 -1; 厂商API Nokia)\r\n");
}

// Class files come from strangers: cut anywhere (each cut in a buffer of
// its own size, so a read past it is a fault the sanitizers see), the scan
// never finds a code the whole class does not compare with.
TEST(GameKeyInference, TruncatedClassFilesNeverInventCodes) {
    const std::string classes = CompiledJavaFixtures();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(classes + "keys/NokiaCanvas.class", bytes, 1u << 20));
    KeyEvidence whole;
    ASSERT_TRUE(CollectKeyEvidence(bytes.data(), bytes.size(), whole));
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        KeyEvidence evidence;
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + size);
        CollectKeyEvidence(cut.data(), cut.size(), evidence);
        for (std::int32_t code : evidence.comparedCodes)
            EXPECT_TRUE(whole.comparedCodes.count(code)) << "cut at " << size << ": " << code;
    }
}

}  // namespace
