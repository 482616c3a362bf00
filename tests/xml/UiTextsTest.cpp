/*
 * Checks the built-in language resource and the UiTexts lookups over it, with the fixture loading
 * the texts before each test and unloading them after. The first tests read raw bytes (byte-order
 * mark, XML declaration, CR LF line ends) and the parsed tree, where each of the sections Main,
 * ConfigToolTips and KeyConfig must hold exactly a fixed set of keys, each with a Value attribute.
 * The rest go through UiTexts::Get and Text: exact texts, multi-line texts free of backslashes,
 * lookups that miss, and LoadFromText turning away documents of the wrong shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "resources/Resources.h"
#include "xml/UiTexts.h"
#include "xml/XmlElement.h"

namespace {

class UiTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UiTexts::Load()); }
    void TearDown() override { UiTexts::Unload(); }
};

// A set ignores order and folds a duplicate key into one entry.
std::set<std::string> KeysOf(const XmlElement& section) {
    std::set<std::string> keys;
    for (const auto& c : section.children) keys.insert(c->name);
    return keys;
}

}  // namespace

TEST_F(UiTextsTest, ResourceIsUtf8WithBomAndCrLf) {
    const auto bytes = LoadResourceData(RT_LANGRES, IDR_LANGUAGE);
    const std::string text(bytes.begin(), bytes.end());
    // Longer than the three-byte UTF-8 byte-order mark, so the first-line check has something
    // after it to compare.
    ASSERT_GT(text.size(), 3u);
    EXPECT_EQ("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n",
              text.substr(0, text.find('\n') + 1));
    // Every LF must directly follow a CR; an LF at index 0 fails too, having no byte before it.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
    }
}

TEST_F(UiTextsTest, SectionsHoldExactlyTheirKeys) {
    const std::set<std::string> main = {"AboutBox",  "AbortWarning", "TooManyFiles",  "CMDPromt",
                                        "IAmBusy",   "PleaseWait",   "BtnProcessing", "BtnAbort",
                                        "BtnConfig", "BtnExit",      "OpenJarTitle",  "Dummy"};
    const std::set<std::string> toolTips = {
        "IDTT_RADIOFS1",        "IDTT_RADIOFS2",         "IDTT_RADIOFS3",
        "IDTT_EDITWIDTH",       "IDTT_EDITHEIGHT",       "IDTT_BUTTONSETRES1",
        "IDTT_BUTTONSETRES2",   "IDTT_BUTTONSETRES3",    "IDTT_BUTTONSETRES4",
        "IDTT_RADIORESOR1",     "IDTT_RADIORESOR2",      "IDTT_RADIORESOR3",
        "IDTT_CHECKSAVERES",    "IDTT_CHECKENKEYCONV",   "IDTT_RADIOOK1",
        "IDTT_RADIOOK2",        "IDTT_RADIOOK3",         "IDTT_BUTTONCODE",
        "IDTT_CHECKGETFONT",    "IDTT_CHECKGETFONTFACE", "IDTT_CHECKGETFONTSTYLE",
        "IDTT_COMBOFONTSIZE",   "IDTT_EDITMAXLENGTH",    "IDTT_CHECKEXCEED",
        "IDTT_CHECKNAR",        "IDTT_CHECKNNX",         "IDTT_CHECKFILTER",
        "IDTT_CHECKFILTERCHAR", "IDTT_CHECKG1STJAD",     "IDTT_CHECKG2NDJAD",
        "IDTT_CHECKDISMIDP2",   "IDTT_BUTTONWINRAR",     "IDTT_JARCWINRAR",
        "IDTT_JARC7ZIP",        "IDTT_JARCKZIP",         "IDS_UNSET",
        "IDTT_CHECKNODETAIL",   "IDTT_CHECKSUBDIROUT",   "IDTT_CHECKALWAYSONTOP",
        "IDTT_CHECKNOTIFY",     "IDTT_CHECKNOREG",       "IDTT_CHECKAUTOREN",
        "IDS_CFG_HELP",         "IDS_WINRAR_HELP",       "IDS_WINRAR_TITLE",
        "IDTT_BUTTONDEVICESIZE"};
    const std::set<std::string> keyConfig = {
        "INVALIDVALUE",    "BtnIDOK",          "BtnIDCANCEL",       "BtnBUTTONLOAD",
        "BtnBUTTONSAVE",   "BtnBUTTONDEFAULT", "EnterYourKeyCodes", "EnterKeyCodesToMapTo",
        "Confirm1",        "Confirm2",         "DownloadPreset",    "LoadPresetTitle",
        "SavePresetTitle", "IDS_KEYCFG_HELP",
        // the device library
        "GameKeysAuto",  "LibraryTitle",     "LibraryBrand",      "LibraryFamily",
        "LibraryToDevice", "LibraryToMapTo", "LibraryMissing"};

    // Read the tree again to see the sections' children directly.
    const auto bytes = LoadResourceData(RT_LANGRES, IDR_LANGUAGE);
    std::string text(bytes.begin(), bytes.end());
    XmlElement root;
    // Load gives a null pointer when parsing fails, checked before the tree is walked.
    ASSERT_NE(nullptr, root.Load(text));
    const XmlElement* language = root.FindChild("Language");
    ASSERT_NE(nullptr, language);
    EXPECT_EQ("简体中文", *language->GetAttributeValue("Description"));
    // Set equality fails on a missing key and on an extra one alike.
    EXPECT_EQ(main, KeysOf(*language->FindChild("Main")));
    EXPECT_EQ(toolTips, KeysOf(*language->FindChild("ConfigToolTips")));
    EXPECT_EQ(keyConfig, KeysOf(*language->FindChild("KeyConfig")));
    // Every key needs a Value attribute, even one with empty text such as Dummy.
    for (const char* section : {"Main", "ConfigToolTips", "KeyConfig"})
        for (const auto& c : language->FindChild(section)->children)
            EXPECT_NE(nullptr, c->GetAttributeValue("Value")) << c->name;
}

TEST_F(UiTextsTest, QuotedTextsAreExact) {
    const struct {
        const char* section;
        const char* key;
        const char* text;
    } cases[] = {
        {"Main", "AboutBox", "关于这款小程序(&A)..."},
        {"Main", "AbortWarning", "您确定要停止转换吗?"},
        {"Main", "TooManyFiles", "文件过多!\n剩余的文件将会被全部忽略"},
        {"Main", "CMDPromt",
         "是否开始转换? \n\n转换过程可能需要较长时间，但在转换过程中可点击\"中止\"或按下[Esc]"
         "键中断转换。"},
        {"Main", "IAmBusy", "没看到我很忙吗...;)"},
        {"Main", "PleaseWait", "请先耐心等待转换完成后再进行此操作..."},
        {"Main", "BtnProcessing", "处理jar"},
        {"Main", "BtnAbort", "中止"},
        {"Main", "BtnConfig", "设置"},
        {"Main", "BtnExit", "退出"},
        {"Main", "Dummy", ""},
        {"ConfigToolTips", "IDTT_BUTTONSETRES1", "分辨率预设值1"},
        {"ConfigToolTips", "IDTT_BUTTONSETRES4", "分辨率预设值4"},
        {"ConfigToolTips", "IDS_UNSET", "(未设置或无法自动检测)"},
        {"KeyConfig", "INVALIDVALUE", "左边数值错误或出现重复数值!"},
        {"KeyConfig", "BtnIDOK", "确认"},
        {"KeyConfig", "BtnIDCANCEL", "取消"},
        {"KeyConfig", "BtnBUTTONLOAD", "从文件读取"},
        {"KeyConfig", "BtnBUTTONSAVE", "保存到文件"},
        {"KeyConfig", "BtnBUTTONDEFAULT", "默认值"},
        {"KeyConfig", "EnterYourKeyCodes", "请在此输入您的手机上对应键的键码..."},
        {"KeyConfig", "EnterKeyCodesToMapTo", "请在此输入Java程序使用的键码..."},
        {"KeyConfig", "Confirm1", "本配置文件适用于以下设备:"},
        {"KeyConfig", "Confirm2", "是否使用?"},
        {"KeyConfig", "DownloadPreset", "下载/上传键码文件"},
    };
    for (const auto& c : cases) {
        // Get gives null for a missing key, so the assertion stops before EXPECT_STREQ would read
        // through null.
        const char* text = UiTexts::Get(c.section, c.key);
        ASSERT_NE(nullptr, text) << c.key;
        EXPECT_STREQ(c.text, text) << c.key;
    }
}

// Texts such as TooManyFiles hold real newline characters: the resource's escapes become line
// breaks on load.
TEST_F(UiTextsTest, DescribedTextsAreMultiLineAndFreeOfEscapes) {
    const std::string details = UiTexts::Text("ConfigToolTips", "IDTT_CHECKNODETAIL");
    // At least two line breaks, so the text spans three lines or more.
    EXPECT_GE(std::count(details.begin(), details.end(), '\n'), 2);
    for (const char* key : {"IDTT_CHECKFILTER", "IDS_CFG_HELP", "IDTT_RADIOFS2"}) {
        const std::string text = UiTexts::Text("ConfigToolTips", key);
        EXPECT_NE(std::string::npos, text.find('\n')) << key;
        // No backslash left, so each escape in these texts was converted.
        EXPECT_EQ(std::string::npos, text.find('\\')) << key;
    }
    const std::string help = UiTexts::Text("KeyConfig", "IDS_KEYCFG_HELP");
    // The key-configuration help must name both KeyDefault.xml and KeyDefault_Mapto.xml.
    EXPECT_NE(std::string::npos, help.find("KeyDefault.xml"));
    EXPECT_NE(std::string::npos, help.find("KeyDefault_Mapto.xml"));
}

TEST_F(UiTextsTest, MissingKeysAndSectionsGiveNone) {
    // Section names match case-sensitively, and Language is not a section Get answers for; Text
    // turns a miss into an empty string where Get gives null.
    EXPECT_EQ(nullptr, UiTexts::Get("Main", "NoSuchKey"));
    EXPECT_EQ(nullptr, UiTexts::Get("main", "AboutBox"));
    EXPECT_EQ(nullptr, UiTexts::Get("Language", "Main"));
    EXPECT_EQ("", UiTexts::Text("Main", "NoSuchKey"));
}

// No fixture here, since LoadFromText replaces whatever table is loaded. Only the right root with
// all three sections loads; that root with only Main fails to load yet still answers Get for Main,
// so lookups may work while IsLoaded is false.
TEST(UiTexts, RejectsOtherDocuments) {
    const struct {
        const char* text;
        bool loaded;
        bool mainFound;
    } cases[] = {
        {"no markup", false, false},
        {"<Other><Language><Main><A Value='x'/></Main></Language></Other>", false, false},
        {"<CobaltrixConfig><Language><Main><A Value='x'/></Main></Language></CobaltrixConfig>",
         false, true},
        {"<CobaltrixConfig><Language><Main><A Value='x\\ny'/></Main><KeyConfig/>"
         "<ConfigToolTips/></Language></CobaltrixConfig>",
         true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.loaded, UiTexts::LoadFromText(c.text)) << c.text;
        EXPECT_EQ(c.loaded, UiTexts::IsLoaded()) << c.text;
        EXPECT_EQ(c.mainFound, UiTexts::Get("Main", "A") != nullptr) << c.text;
        // No case has key A in KeyConfig, so a hit there would mean a lookup crossed sections.
        EXPECT_EQ(nullptr, UiTexts::Get("KeyConfig", "A")) << c.text;
    }
    // The last document's Main/A remains, with its \n escape as a real newline; Unload then
    // empties the table.
    EXPECT_STREQ("x\ny", UiTexts::Get("Main", "A"));
    UiTexts::Unload();
    EXPECT_EQ(nullptr, UiTexts::Get("Main", "A"));
}
