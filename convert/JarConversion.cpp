// The conversion of one archive: the order of the steps and the glue
// between them. Every step reports to the log; nothing asks the user.
#include "convert/JarConversion.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/ConfigRecord.h"
#include "app/DeviceLibrary.h"
#include "app/GameKeysSetting.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "classpatch/ClassHierarchyTable.h"
#include "convert/ArchiveScreen.h"
#include "convert/Archivers.h"
#include "convert/BatchRun.h"
#include "convert/ClassFileVisitor.h"
#include "convert/Descriptors.h"
#include "convert/FolderWalker.h"
#include "convert/GameKeyInference.h"
#include "convert/HelperInjection.h"
#include "convert/LongEntryNames.h"
#include "convert/Manifest.h"
#include "convert/TextHelpers.h"
#include "platform/AnsiText.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"

namespace {

// Info-ZIP UnZip: 1 means warnings only; anything higher means entries
// are missing or damaged.
constexpr int kUnzipWarningsOnly = 1;
// 7-Zip, WinRAR and our packer: 1 means warnings only.
constexpr int kPackerWarningsOnly = 1;
// Info-ZIP UnZip: the disk was full while it wrote.
constexpr int kUnzipDiskFull = 50;

// The private copy of the archive that is screened and unpacked.
// Not ".jar": a job folder, named after its archive, always ends so.
constexpr char SOURCE_COPY_NAME[] = "Tarnlock_source.zip";
// The job folder's name while UnZip fills it, for archive names it cannot be
// given; an archive really named so is plain ASCII and never needs it.
constexpr char UNPACK_STAND_IN_NAME[] = "Tarnlock_unpack.jar";

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of(kPathSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPartOf(const std::string& path) {
    const auto slash = path.find_last_of(kPathSeparators);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The entries of `folder` named `name` in any letter case, the exact
// spelling first.
std::vector<std::string> FindIgnoringCase(const std::string& folder, std::string_view name,
                                          EntryKind kind) {
    std::vector<FolderEntry> entries;
    std::vector<std::string> matches;
    if (!ListFolder(folder, "*", entries)) return matches;
    for (const auto& e : entries) {
        if (e.kind != kind || !EqualsIgnoreCase(e.name, name)) continue;
        matches.insert(e.name == name ? matches.begin() : matches.end(), e.name);
    }
    return matches;
}

// Archives made on systems that ignore letter case carry the manifest as
// "Meta-inf/MANIFEST.MF" and the like; phones look for the exact name, so
// it is moved there. True when JobFolder then holds "META-INF/MANIFEST.MF".
bool NormaliseManifestPath() {
    const std::string canonicalFolder = JobFolder + "META-INF";
    const std::string canonical = canonicalFolder + kPathSeparator + "MANIFEST.MF";
    const auto folders = FindIgnoringCase(JobFolder, "META-INF", EntryKind::Folder);
    for (const auto& folderName : folders) {
        const auto files =
            FindIgnoringCase(JobFolder + folderName + kPathSeparator, "MANIFEST.MF", EntryKind::File);
        if (files.empty()) continue;
        std::string found = JobFolder + folderName + kPathSeparator + files.front();
        if (found == canonical) return true;
        if (!IsFolder(canonicalFolder)) {
            if (!CreateFolder(canonicalFolder)) return false;
        } else if (folders.front() != "META-INF") {
            // Where the file system ignores case, "Meta-inf" is "META-INF"
            // already: only the folder's spelling changes.
            if (!MoveFileReplace(JobFolder + folderName, canonicalFolder)) return false;
            found = canonicalFolder + kPathSeparator + files.front();
        }
        return MoveFileReplace(found, canonical);
    }
    return false;
}

// The unarchiver may still have made what the screen could not see: a link
// (which the steps below would follow out of the job folder) or a device.
// Returns the first such entry, relative to `base`, or "" when there is
// none. Owners get access to what the archive's modes locked, so the run
// can remove the tree afterwards.
std::string FindUnsafeEntry(const std::string& base, const std::string& folder, int depth) {
    std::vector<FolderEntry> entries;
    if (depth > MAX_ENTRY_DEPTH || !ListFolder(base + folder, "*", entries)) return {};
    for (const auto& e : entries) {
        const std::string relative = folder + e.name;
        if (e.kind != EntryKind::File && e.kind != EntryKind::Folder) return relative;
        MakeOwnerAccessible(base + relative);
        if (e.kind == EntryKind::Folder) {
            std::string inner = FindUnsafeEntry(base, relative + "/", depth + 1);
            if (!inner.empty()) return inner;
        }
    }
    return {};
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Copies the archive privately, screens it and unpacks it into JobFolder,
// bounding what the unarchiver really writes. Logs why it fails.
bool UnpackArchive(const std::string& path, const std::string& name, LongEntryNames& longNames) {
    // The unarchiver reads its archive argument as a wildcard pattern
    // ("a[1].jar" would find "a1.jar"), and the file could change between
    // the screen and the unpacking: both work on a private copy instead.
    // The copy counts against the budget, so it is bounded by it too.
    const std::string copy = WorkFolder + SOURCE_COPY_NAME;
    DeleteFileAt(copy);
    switch (CopyUserFile(path, copy, MAX_UNPACKED_BYTES)) {
        case CopyOutcome::Copied:
            break;
        case CopyOutcome::TooLarge:
            LogPanel::Append("拒绝处理：文件过大，不像是手机游戏\r\n", true);
            return false;
        case CopyOutcome::TargetFull:
            LogPanel::Append(
                "临时目录空间不足，无法复制源文件:\r\n  " + PrintableText(tempFolder) + "\r\n",
                false);
            return false;
        case CopyOutcome::TargetUnwritable:
            LogPanel::Append("无法写入临时目录！\r\n  " + PrintableText(WorkFolder) + "\r\n",
                             false);
            return false;
        case CopyOutcome::SourceUnreadable:
            // What the unarchiver would have found: nothing to unpack.
            LogPanel::Append("解压错误，或者不是可识别的.jar格式", false);
            return false;
    }
    const ArchiveScreenResult screen = ScreenArchive(copy);
    if (screen.verdict != ArchiveVerdict::Acceptable) {
        DeleteFileAt(copy);
        // Without a directory the unarchiver would search the file for
        // one, and unpack whatever it found.
        LogPanel::Append(screen.verdict == ArchiveVerdict::Refused
                             ? screen.reason
                             : "解压错误，或者不是可识别的.jar格式",
                         screen.verdict == ArchiveVerdict::Refused);
        return false;
    }
    longNames = GiveLongNamesStandIns(copy, JobFolder);
    if (!longNames.refusal.empty()) {
        DeleteFileAt(copy);
        LogPanel::Append(longNames.refusal, true);
        return false;
    }

    // UnZip for Windows reads its arguments in the system code page: a name
    // beyond plain ASCII unpacks under a stand-in, renamed afterwards.
    const bool plainName = std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return c >= 0x20 && c < 0x7F;
    });
    const std::string unpackName = plainName ? name : UNPACK_STAND_IN_NAME;
    const std::string unpackFolder = WorkFolder + unpackName + kPathSeparator;

    // Files of an earlier game of the same name would be packed into this one.
    DeleteTree(JobFolder);
    if (!plainName) DeleteTree(unpackFolder);
    if (PathExists(JobFolder) || PathExists(unpackFolder)) {
        DeleteFileAt(copy);
        LogPanel::Append("无法清空临时目录，放弃处理:\r\n  " + PrintableText(JobFolder) + "\r\n",
                         false);
        return false;
    }

    // The directory's sizes are only claims: the unarchiver writes what the
    // entries really hold. The copy and the job folder together stay within
    // the budget, watched while the unarchiver runs; no single file may
    // pass it either, which stops a lone giant file at once.
    const std::int64_t copySize = std::max<std::int64_t>(FileSize(copy), 0);
    const std::uint64_t room = MAX_UNPACKED_BYTES - static_cast<std::uint64_t>(copySize);
    ToolBounds bounds;
    bounds.maxFileBytes = room;
    bounds.watch = [&] { return FolderTreeSize(unpackFolder, room) < room; };
    int unzipStatus = 0;
    // The copy by its name in WorkFolder, where the unarchiver runs: UnZip
    // for Windows reads its arguments in the system code page, which need
    // not hold the characters of TEMP's path.
    bool unpacked = RunTool(WorkFolder + UNZIP_TOOL_NAME,
                            UnpackCommandLine(SOURCE_COPY_NAME, unpackName), WorkFolder,
                            &unzipStatus, &bounds);
    DeleteFileAt(copy);
    if (unpacked && !plainName && IsFolder(unpackFolder))
        unpacked = MoveFileReplace(WorkFolder + unpackName, WorkFolder + name);
    if (!unpacked) {
        LogPanel::Append("无法解压！\r\n", false);
        return false;
    }
    if (bounds.exceeded || FolderTreeSize(JobFolder, room) >= room) {
        DeleteTree(JobFolder);
        LogPanel::Append("拒绝处理：解压后超过256MB（压缩包中记录的大小不实），不像是手机游戏\r\n",
                         true);
        return false;
    }
    if (const std::string unsafe = FindUnsafeEntry(JobFolder, "", 0); !unsafe.empty()) {
        LogPanel::Append("拒绝处理：压缩包中含有符号链接:\r\n  " + PrintableText(unsafe) + "\r\n",
                         true);
        return false;
    }
    if (unzipStatus == kUnzipDiskFull) {
        LogPanel::Append("临时目录空间不足，解压失败:\r\n  " + PrintableText(tempFolder) + "\r\n",
                         false);
        return false;
    }
    if (!NormaliseManifestPath()) {
        LogPanel::Append("解压错误，或者不是可识别的.jar格式", false);
        return false;
    }
    // A game missing classes would fail on the phone: an archive that did
    // not unpack completely is a failure, not a conversion.
    if (unzipStatus > kUnzipWarningsOnly) {
        char line[96];
        std::snprintf(line, sizeof line, "解压不完整（unzip退出码 %d），压缩包可能已损坏\r\n",
                      unzipStatus);
        LogPanel::Append(line, false);
        return false;
    }
    return true;
}

// The game's own copies of the packages that the conversion supplies or
// emulates go before the scan; its other packages below com/ stay.
void RemoveSuppliedPackages() {
    for (const char* tree : {"com/nokia/mid/sound/", "com/nokia/mid/ui/", "com/hellomoto/fullscreen/",
                             "com/zidodevudurududu/"}) {
        DeleteTree(JobFolder + tree);
    }
    for (const char* folder : {"com/hellomoto/", "com/nokia/mid/", "com/nokia/", "com/"}) {
        RemoveEmptyFolder(JobFolder + folder);
    }
}

// The game's own key codes become the map-to table of `settings`; the log
// names the family and the evidence, or says the configured table stays.
void ApplyInferredGameKeys(KeyEvidenceScan& scan, ConfigRecord& settings) {
    KeyEvidence evidence = scan.Finish();
    std::vector<std::uint8_t> manifest;
    if (ReadWholeFile(JobFolder + std::string(MANIFEST_PATH), manifest, 1u << 20)) {
        AddManifestEvidence(std::string(manifest.begin(), manifest.end()), evidence);
    }
    const GameKeyChoice choice = ChooseGameKeys(evidence, InstalledDeviceLibrary());
    if (choice.family != nullptr) ApplyGameKeys(settings, *choice.family);
    LogPanel::Append(GameKeyChoiceLine(choice), false);
}

}  // namespace

namespace JarConversion {

bool Run(const std::string& sourcePath) {
    std::string path = sourcePath;
    std::string name = FileNameOf(path);
    JobFolder = WorkFolder + name + kPathSeparator;
    ClassHierarchyTable hierarchy;
    ClassFileVisitor visitor(hierarchy);
    std::string jobTags;

    if (!HasJarExtension(name)) return false;

    LogPanel::Append("\r\n=======================================\r\n开始处理:\r\n  " +
                         PrintableText(path) + "\r\n\r\n",
                     true);

    // A '"' would end the quotes of the unpack command line early, and a
    // line break in the name would add lines to the descriptors.
    if (!QuotablePath(path) || HasControlCharacter(name)) {
        LogPanel::Append("拒绝处理：文件名中含有双引号或控制字符\r\n", false);
        return false;
    }

    // The packer writes its output under this name beside the job folders.
    if (EqualsIgnoreCase(name, PACKER_OUTPUT_NAME)) {
        LogPanel::Append(std::string("拒绝处理：文件名与本程序的临时文件") + PACKER_OUTPUT_NAME +
                             "同名，请改名后再试\r\n",
                         false);
        return false;
    }
    LongEntryNames longNames;
    if (!UnpackArchive(path, name, longNames)) return false;

    RemoveSuppliedPackages();

    // Class scan.
    hierarchy.Clear();
    logPassThrough = 0;
    const std::string savedFolder = GetCurrentFolder();
    if (!visitor.SetRoot(JobFolder)) {
        logPassThrough = 1;
        LogPanel::Append("源文件解压错误（文件不存在，或不是可识别的zip文件）\r\n", false);
        return false;
    }
    KeyEvidenceScan keyEvidence;
    if (gameKeysAuto) visitor.keyEvidence = &keyEvidence;
    visitor.Walk("*.class");
    SetCurrentFolder(savedFolder);
    logPassThrough = 1;

    // This archive's settings: a copy, so a map-to table inferred for one
    // game never reaches the next.
    ConfigRecord settings;
    GetConfigRecord(settings);
    if (gameKeysAuto) ApplyInferredGameKeys(keyEvidence, settings);

    if (!InjectHelperClasses(visitor.jarFeatures, hierarchy, settings, jobTags)) return false;

    // The table holds 5,120 strings: too big for the stack.
    auto table = std::make_unique<AttributeTable>();
    if (!ProcessManifest(JobFolder + std::string(MANIFEST_PATH), name, settings, *table)) return false;

    LogPanel::Append("重新生成jar文件...\r\n", true);
    const std::string packed = WorkFolder + PACKER_OUTPUT_NAME;
    DeleteFileAt(packed);
    const std::string repack = RepackCommandLine();
    // The packed archive and the job folder together stay within the budget
    // too, so TEMP never holds more than it at any step.
    const std::uint64_t unpackedSize = FolderTreeSize(JobFolder, MAX_UNPACKED_BYTES);
    ToolBounds packBounds;
    packBounds.maxFileBytes = MAX_UNPACKED_BYTES - std::min(unpackedSize, MAX_UNPACKED_BYTES - 1);
    int packerStatus = 0;
    if (!RunTool("", longNames.map.empty() ? repack : WithNameMap(repack), JobFolder,
                 &packerStatus, &packBounds)) {
        LogPanel::Append("压缩失败！\r\n", false);
        return false;
    }
    if (packBounds.exceeded) {
        DeleteFileAt(packed);
        LogPanel::Append("压缩失败！\r\n拒绝处理：解压和压缩后的文件合计超过256MB，不像是手机游戏\r\n",
                         true);
        return false;
    }
    // A packer that failed (a full disk, say) may leave a partial archive:
    // never let that replace a good output.
    if (packerStatus > kPackerWarningsOnly) DeleteFileAt(packed);

    // The output name: pinyin initials, "_new", the output sub-folder.
    DescriptorJob job;
    job.sourceBaseName = name.substr(0, name.size() - 4);
    job.nameChanged = false;
    if (configRecord.renameChineseNames) {
        std::string initials = name;
        ToPinyinInitials(initials);
        job.nameChanged = initials != name;
        path = path.find_first_of(kPathSeparators) == std::string::npos
                   ? initials
                   : FolderPartOf(path) + kPathSeparator + initials;
    }
    name = FileNameOf(path);
    job.outputBaseName = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0);
    const auto dot = path.rfind('.');
    path.insert(dot, "_new");
    if (!outputFolderOverride.empty()) {
        path = outputFolderOverride + FileNameOf(path);
    } else if (subfolderThisRun) {
        const std::string sub(configRecord.outputFolderName,
                              ConfigTextLength(configRecord.outputFolderName));
        path.insert(path.find_last_of(kPathSeparators) + 1, sub);
        const std::string folder = FolderPartOf(path);
        if (!folder.empty() && !IsFolder(folder)) CreateFolder(folder);
    }
    job.outputPath = path;

    const std::int64_t size = FileSize(packed);
    if (size < 0) {
        LogPanel::Append("压缩失败！\r\n", false);
        NoteIfTempIsFull();
        return false;
    }
    job.outputSize = static_cast<std::uint64_t>(size);
    const auto limit = static_cast<std::uint32_t>(configRecord.maxJarSize);
    if (limit != 0 && job.outputSize > limit) {
        LogPanel::Append("\r\n警告：生成的jar大小为" + std::to_string(job.outputSize) +
                             "字节, 超出了您设置的最大值,因此可能\r\n　　　不能在您的手机中使用!\r\n",
                         true);
        if (configRecord.abandonOversizeJar) {
            LogPanel::Append("由于生成的jar过大，放弃处理\r\n", true);
            return false;
        }
    }

    // The new archive and its descriptor replace older ones only once both
    // are written in full: a kill or a full disk leaves the old pair intact.
    const std::string staged = StageFileBeside(packed, path);
    if (staged.empty()) {
        LogPanel::Append("无法创建文件:\r\n  " + PrintableText(path) + "\r\n", false);
        return false;
    }
    const auto placeArchive = [&] {
        if (!CommitStagedFile(staged, path)) {
            LogPanel::Append("无法创建文件:\r\n  " + PrintableText(path) + "\r\n", false);
            return false;
        }
        LogPanel::Append("\r\n转换完成。请使用以下文件:\r\n  " + PrintableText(path) + "\r\n",
                         true);
        return true;
    };

    job.jobTags = jobTags;
    job.sourceBaseName = table->sourceBaseName;
    if (!WriteDescriptors(job, settings, *table, placeArchive)) {
        if (PathExists(staged)) {
            DeleteFileAt(staged);
            LogPanel::Append(
                "无法创建文件:\r\n  " + PrintableText(DescriptorPathFor(path)) + "\r\n", false);
        }
        return false;
    }
    return true;
}

}  // namespace JarConversion
