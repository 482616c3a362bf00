// One class file, from opening it to writing it back.
#include "classpatch/ClassPatcher.h"

#include <cstring>
#include <new>

#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "classpatch/ConstantPoolWalk.h"
#include "classpatch/MemberReferenceAnalysis.h"
#include "platform/ReadWriteFile.h"

namespace {

// The four bytes every class file begins with.
constexpr std::uint8_t kMagic[4] = {0xCA, 0xFE, 0xBA, 0xBE};

// The path as the user knows it: relative to the archive's unpack folder.
std::string ShownPath(const std::string& path) {
    if (!JobFolder.empty() && path.compare(0, JobFolder.size(), JobFolder) == 0)
        return path.substr(JobFolder.size());
    return path;
}

// result holds what the class uses and changes holds what was rewritten; a ◇ line follows its
// finding only when both carry the bit.
void AppendSummary(const PoolScan& scan) {
    const ClassFeatureFlags r = scan.result;
    const ClassFeatureFlags c = scan.changes;
    if (r & FEAT_CANVASPLUS) LogPanel::Append("调用了CanvasPlus类\r\n", false);
    if (r & FEAT_NOKIA_API) LogPanel::Append("调用了Nokia API\r\n", false);
    if (r & FEAT_DRAW_PIXELS) LogPanel::Append("应使用增强版Nokia API\r\n", false);
    if (r & FEAT_GAME_CANVAS) LogPanel::Append("调用了GameCanvas类\r\n", false);
    if (r & FEAT_SCREEN_SIZE) LogPanel::Append("可能会自动适应屏幕高度\r\n", false);
    if (r & FEAT_MIDP_CANVAS) {
        LogPanel::Append("调用了MIDP Canvas类\r\n", false);
        if (c & FEAT_MIDP_CANVAS) LogPanel::Append("◇已将MIDP Canvas类替换为CanvaPlus\r\n", false);
    }
    if (r & FEAT_MOTO_FULLCN) {
        LogPanel::Append("调用了moto FullCn类\r\n", false);
        if (c & FEAT_MOTO_FULLCN) LogPanel::Append("◇已将moto FullCn类替换为CanvaPlus\r\n", false);
    }
    if (r & FEAT_KEY_EVENTS) {
        LogPanel::Append("可能监听了按键事件\r\n", false);
        if (c & FEAT_KEY_EVENTS) LogPanel::Append("◇已处理\r\n", false);
    }
    if (r & FEAT_FONT) {
        LogPanel::Append("进行了获取字体操作\r\n", false);
        if (c & FEAT_FONT) LogPanel::Append("◇已处理为使用默认字体\r\n", false);
    }
}

}  // namespace

PatchOutcome ClassPatcher::PatchImage(ClassImage& image, const PatchOptions& options) {
    PatchOutcome outcome;
    // Has is checked first, so a file under four bytes is rejected without reading past its end.
    if (!image.Has(0, 4) || std::memcmp(image.Data(), kMagic, 4) != 0) {
        LogPanel::Append("Incorrect magic, not a class file?\r\n", false);
        return outcome;
    }
    PoolScan scan;
    std::string problem;
    // The try also covers the scan tables and the analysis, so an allocation failure leaves ok
    // false, as a malformed file does.
    try {
        if (!WalkConstantPool(image, options, scan, problem) ||
            !CheckPoolReferences(image, scan, problem)) {
            // Whatever the walk rewrote so far stays in memory only.
            LogPanel::Append("Malformed class file (" + problem + "), left unchanged.\r\n", false);
            return outcome;
        }
        // The answers depend on what hierarchy_ holds for the archive at the moment this class is
        // patched.
        MemberAnalysis analysis = AnalyseMemberReferences(image, scan, hierarchy_);
        if (!analysis.fontCalls.empty()) RedirectFontCalls(image, scan, analysis);
    } catch (const std::bad_alloc&) {
        LogPanel::Append("memory alloc failed.\r\n", false);
        return outcome;
    }
    // ok is set only once every step has passed; any earlier return leaves result and changes at
    // 0.
    outcome.ok = true;
    outcome.result = scan.result;
    outcome.changes = scan.changes;
    if (scan.result == 0)
        LogPanel::Append("不需要进行处理\r\n", false);
    else
        AppendSummary(scan);
    return outcome;
}

ClassFeatureFlags ClassPatcher::PatchClassFile(const std::string& path) {
    LogPanel::Append("目标文件: " + ShownPath(path), false);
    ReadWriteFile file;
    if (!file.Open(path)) {
        LogPanel::Append("\r\n无法访问！\r\n", false);
        return 0;
    }
    LogPanel::Append("\r\n分析中...\r\n", false);

    const std::int64_t size = file.Size();
    ClassImage image;
    // A negative size, or one above kMaxClassFileSize, is reported like a failed allocation.
    if (size < 0 || size > kMaxClassFileSize || !image.Allocate(static_cast<std::size_t>(size))) {
        LogPanel::Append("memory alloc failed.\r\n", false);
        return 0;
    }
    if (!file.ReadAt(0, image.Data(), image.Size())) {
        LogPanel::Append("Read error, left unchanged.\r\n", false);
        return 0;
    }

    PatchOptions options;
    // The options are read from the live record for every file, so each class is patched with the
    // settings current at that moment.
    options.keyConvEnabled = configRecord.keyConvEnabled != 0;
    options.fontReplace = configRecord.fontReplace != 0;
    const PatchOutcome outcome = PatchImage(image, options);
    // 0 is returned both on failure and for a class with no findings; in either case the file is
    // not written.
    if (!outcome.ok || outcome.result == 0) return 0;

    if (outcome.changes != 0) {
        // The image never shrinks, so writing it from the start replaces
        // every old byte and nothing needs truncating.
        if (!file.WriteAt(0, image.Data(), image.Size())) {
            LogPanel::Append("Write error, the file may be damaged.\r\n", false);
            return 0;
        }
        LogPanel::Append("数据已写入，修改完毕。\r\n", false);
    } else {
        // Findings without changes still return result, so the caller learns what the class uses.
        LogPanel::Append("不需要进行处理\r\n", false);
    }
    LogPanel::Append("", true);
    return outcome.result;
}
