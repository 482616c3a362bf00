// The conversion of one archive: the order of the steps and the glue
// between them. Every step reports to the log; nothing asks the user.
#include "convert/JarConversion.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/ConfigRecord.h"
#include "app/GameKeysSetting.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "convert/HelperInjection.h"
#include "classpatch/ClassHierarchyTable.h"
#include "convert/ArchiveScreen.h"
#include "convert/Archivers.h"
#include "convert/BatchRun.h"
#include "convert/ClassFileVisitor.h"
#include "convert/Descriptors.h"
#include "convert/FolderWalker.h"
#include "convert/GameKeyInference.h"
#include "convert/LongEntryNames.h"
#include "convert/Manifest.h"
#include "convert/TextHelpers.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "xml/DeviceLibrary.h"

namespace {

// Info-ZIP UnZip: 1 means warnings only; anything higher means entries
// are missing or damaged.
constexpr int kUnzipWarningsOnly = 1;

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
    const std::string canonical = canonicalFolder + "/MANIFEST.MF";
    const auto folders = FindIgnoringCase(JobFolder, "META-INF", EntryKind::Folder);
    for (const auto& folderName : folders) {
        const auto files =
            FindIgnoringCase(JobFolder + folderName + "/", "MANIFEST.MF", EntryKind::File);
        if (files.empty()) continue;
        std::string found = JobFolder + folderName + "/" + files.front();
        if (found == canonical) return true;
        if (!IsFolder(canonicalFolder)) {
            if (!CreateFolder(canonicalFolder)) return false;
        } else if (folders.front() != "META-INF") {
            // Where the file system ignores case, "Meta-inf" is "META-INF"
            // already: only the folder's spelling changes.
            if (!MoveFileReplace(JobFolder + folderName, canonicalFolder)) return false;
            found = canonicalFolder + "/" + files.front();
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
    if (depth > 256 || !ListFolder(base + folder, "*", entries)) return {};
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
    JobFolder = WorkFolder + name + "/";
    ClassHierarchyTable hierarchy;
    ClassFileVisitor visitor(hierarchy);
    std::string jobTags;

    if (!HasJarExtension(name)) return false;

    LogPanel::Append("\r\n=======================================\r\n开始处理:\r\n  " + path + "\r\n\r\n",
                     true);

    // A '"' would end the quotes of the unpack command line early, and a
    // line break in the name would add lines to the descriptors.
    if (!QuotablePath(path) || HasControlCharacter(name)) {
        LogPanel::Append("拒绝处理：文件名中含有双引号或控制字符\r\n", false);
        return false;
    }

    // The unarchiver reads its archive argument as a wildcard pattern
    // ("a[1].jar" would find "a1.jar"), and the file could change between
    // the screen and the unpacking: both work on a private copy instead.
    const std::string copy = WorkFolder + SOURCE_COPY_NAME;
    DeleteFileAt(copy);
    const std::int64_t sourceSize = FileSize(path, true);
    if (sourceSize > static_cast<std::int64_t>(MAX_UNPACKED_BYTES)) {
        LogPanel::Append("拒绝处理：文件过大，不像是手机游戏\r\n", true);
        return false;
    }
    if (sourceSize < 0 || !CopyFileTo(path, copy, true, true)) {
        // What the unarchiver would have found: nothing to unpack.
        LogPanel::Append("解压错误，或者不是可识别的.jar格式", false);
        return false;
    }
    const ArchiveScreenResult screen = ScreenArchive(copy);
    if (screen.verdict == ArchiveVerdict::Refused) {
        DeleteFileAt(copy);
        LogPanel::Append(screen.reason, true);
        return false;
    }
    const LongEntryNames longNames = GiveLongNamesStandIns(copy, JobFolder);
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
    DeleteTree(JobFolder);
    DeleteTree(WorkFolder + unpackName + "/");
    int unzipStatus = 0;
    bool unpacked = RunTool(WorkFolder + UNZIP_TOOL_NAME, UnpackCommandLine(copy, unpackName),
                            WorkFolder, &unzipStatus);
    if (unpacked && !plainName && IsFolder(WorkFolder + unpackName))
        unpacked = MoveFileReplace(WorkFolder + unpackName, WorkFolder + name);
    DeleteFileAt(copy);
    if (!unpacked) {
        LogPanel::Append("无法解压！\r\n", false);
        return false;
    }
    if (const std::string unsafe = FindUnsafeEntry(JobFolder, "", 0); !unsafe.empty()) {
        LogPanel::Append("拒绝处理：压缩包中含有符号链接:\r\n  " + unsafe + "\r\n", true);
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
        std::snprintf(line, sizeof line, "解压不完整（unzip退出码 %d），压缩包可能已损坏\r\n", unzipStatus);
        LogPanel::Append(line, false);
        return false;
    }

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
    if (!RunTool("", longNames.map.empty() ? repack : WithNameMap(repack), JobFolder)) {
        LogPanel::Append("压缩失败！\r\n", false);
        return false;
    }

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

    if (!MoveFileReplace(packed, path)) {
        if (!CopyFileTo(packed, path, false)) {
            LogPanel::Append("无法创建文件:\r\n  " + path + "\r\n", false);
            return false;
        }
        DeleteFileAt(packed);
    }
    LogPanel::Append("\r\n转换完成。请使用以下文件:\r\n  " + path + "\r\n", true);

    job.jobTags = jobTags;
    job.sourceBaseName = table->sourceBaseName;
    return WriteDescriptors(job, settings, *table);
}

}  // namespace JarConversion
