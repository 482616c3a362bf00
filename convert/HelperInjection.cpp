/*
 * Turns the class scan's feature flags into log lines, job tags and helper classes under
 * JobFolder. Helper classes come from unzip runs on bundled packages and from resource blobs. The
 * helper canvas is a resource template patched with the settings and the settled flags. The flags
 * are settled first because the patch reads them, and the give-up filters run only after the
 * helper canvas has been written.
 */
#include "convert/HelperInjection.h"

#include <cstdio>
#include <vector>

#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "classpatch/CanvasTemplate.h"
#include "classpatch/ClassHierarchyTable.h"
#include "classpatch/TemplatePatchTable.h"
#include "convert/Archivers.h"
#include "platform/FileSystem.h"
#include "resources/Resources.h"

namespace {

// Writes RT_BINDATA resource `id` unchanged to `path`; on a write failure it logs the message and
// returns false, so callers only need to return.
bool WriteResource(const std::string& path, int id) {
    const auto data = LoadResourceData(RT_BINDATA, id);
    if (!WriteWholeFile(path, data.data(), data.size())) {
        LogPanel::Append("无法写入临时目录！\r\n", false);
        return false;
    }
    return true;
}

// Info-ZIP UnZip: 1 means warnings only; anything higher means some of the
// helper classes were not written (a game's file standing where one of
// their folders goes, a full disk).
constexpr int kUnzipWarningsOnly = 1;

bool ExtractFromHelperPackage(const std::string& commandLine) {
    int status = 0;
    // Runs in JobFolder, so the package's paths land inside the job. A failure to run the tool is
    // reported apart from a bad exit status, which is checked next.
    if (!RunTool(WorkFolder + UNZIP_TOOL_NAME, commandLine, JobFolder, &status)) {
        LogPanel::Append("无法解压！\r\n", false);
        return false;
    }
    // Status 0 or 1 passes; any higher status, such as 2, is logged with its number and fails.
    if (status > kUnzipWarningsOnly) {
        char line[96];
        std::snprintf(line, sizeof line, "无法写入辅助类（unzip退出码 %d）\r\n", status);
        LogPanel::Append(line, false);
        return false;
    }
    return true;
}

}  // namespace

namespace JarConversion {

bool InjectHelperClasses(ClassFeatureFlags& jarFeatures, const ClassHierarchyTable& hierarchy,
                         const ConfigRecord& s, std::string& jobTags) {
    const bool midp1 = s.midp1Mode != 0;

    // A class the scan could not place whose own name is a canvas counts as adapting.
    if (!(jarFeatures & FEAT_SCREEN_SIZE) && hierarchy.PendingHasCanvasName()) {
        jarFeatures |= FEAT_SCREEN_SIZE;
    }
    // Tags are appended in a fixed order (Ar, GC, Fn, N, x); for example, screen size and the
    // Nokia API give "ArN".
    if (jarFeatures & FEAT_SCREEN_SIZE) {
        jobTags += "Ar";
        LogPanel::Append("本游戏可能会自动适应屏幕高度\r\n", false);
    }
    if (jarFeatures & FEAT_MOTO_FULLCN) LogPanel::Append("FullCn类已被替换\r\n", false);
    if (jarFeatures & FEAT_MIDP_CANVAS) LogPanel::Append("Canvas类已被替换\r\n", false);
    if (jarFeatures & FEAT_GAME_CANVAS) {
        jobTags += "GC";
        LogPanel::Append("GameCanvas类已替换。可能强制全屏。\r\n", false);
    }
    if (jarFeatures & FEAT_KEY_EVENTS) LogPanel::Append("进行了键码转换处理\r\n", false);
    if (jarFeatures & FEAT_FONT) {
        jobTags += "Fn";
        LogPanel::Append("字体已替换\r\n", false);
    }
    LogPanel::Append("写入CanvasPlus类\r\n", false);

    if (!ExtractFromHelperPackage(CanvasHelperCommandLine())) return false;

    const TemplatePatchTable& table = midp1 ? templatePatchTableMidp1 : templatePatchTableMidp2;
    const auto canvasTemplate =
        LoadResourceData(RT_BINDATA, midp1 ? IDR_CANVASPLUS_MIDP1 : IDR_CANVASPLUS_MIDP2);
    // The template and the table are both picked by midp1Mode, and the patch runs only when the
    // template's size equals the table's templateLength.
    if (canvasTemplate.size() != table.templateLength) {
        LogPanel::Append("CanvasPlus版本错误！\r\n", false);
        return false;
    }
    std::vector<unsigned char> image(canvasTemplate.begin(), canvasTemplate.end());
    PatchCanvasTemplate(image.data(), table, s, jarFeatures);
    const std::string helperFolder = JobFolder + "com/zidodevudurududu/";
    if (!WriteWholeFile(helperFolder + "CanvasPlus.class", image.data(), image.size())) {
        LogPanel::Append("无法写入临时目录！\r\n", false);
        return false;
    }

    if (jarFeatures & FEAT_GAME_CANVAS) {
        LogPanel::Append("写入CobaltrixGameCanvas类\r\n", false);
        if (!WriteResource(helperFolder + "CobaltrixGameCanvas.class", IDR_GAMECANVAS_WRAPPER)) {
            return false;
        }
    }
    if (jarFeatures & FEAT_NOKIA_API) {
        jobTags += "N";
        LogPanel::Append(midp1 ? "写入普通版Nokia API兼容包\r\n" : "写入增强版Nokia API兼容包\r\n",
                         false);
        if (!ExtractFromHelperPackage(NokiaClassesCommandLine())) return false;
    } else {
        // The package's helper folder also holds the Nokia full canvas under
        // its private name; a game without the Nokia API does not need it.
        DeleteFileAt(helperFolder + "FullCn.class");
    }
    // The extended DirectGraphics class is written only in MIDP2 mode; in MIDP1 mode,
    // FEAT_DRAW_PIXELS adds neither a tag nor a file.
    if ((jarFeatures & FEAT_DRAW_PIXELS) && !midp1) {
        jobTags += "x";
        LogPanel::Append("替换为扩充的增强版Nokia API兼容包(可能运行会比较缓慢!)\r\n", false);
        // This give-up comes after the Nokia package has already been unpacked into JobFolder.
        if (s.skipExtendedNokiaApiGames) {
            LogPanel::Append("由于您选择了过滤这类程序，放弃处理\r\n", true);
            return false;
        }
        if (!WriteResource(JobFolder + "com/nokia/mid/ui/DirectGraphicsImplemented.class",
                           IDR_DIRECTGRAPHICS_EXTENDED)) {
            return false;
        }
    }
    // This is checked last, after the helper classes are written; MIDP1 mode never gives up here.
    if (!(jarFeatures & FEAT_SCREEN_SIZE) && s.skipNonAdaptiveGames && !midp1) {
        LogPanel::Append("由于您选择了过滤不能自动适应屏幕分辨率的程序，放弃处理\r\n", true);
        return false;
    }
    return true;
}

}  // namespace JarConversion
