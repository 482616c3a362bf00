// Writing the main and the second descriptor.
#include "convert/Descriptors.h"

#include "app/LogPanel.h"
#include "convert/TextHelpers.h"
#include "platform/AnsiText.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"

namespace {

std::size_t FilePartStart(std::string_view path) {
    const std::size_t slash = path.find_last_of(kPathSeparators);
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Where the second descriptor's parts go: before the last "_" of the file
// part, which is the one of "_new". A name without it (never produced by a
// conversion) takes them before its extension.
std::size_t InsertionPoint(std::string_view path) {
    const std::size_t filePart = FilePartStart(path);
    std::size_t at = path.rfind('_');
    if (at != std::string_view::npos && at >= filePart) return at;
    at = path.rfind('.');
    if (at != std::string_view::npos && at >= filePart) return at;
    return path.size();
}

void InsertBeforeNew(std::string& path, std::string_view part) {
    path.insert(InsertionPoint(path), part);
}

}  // namespace

std::string DescriptorPathFor(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t end =
        (dot != std::string_view::npos && dot >= FilePartStart(path)) ? dot : path.size();
    return std::string(path.substr(0, end)) + ".jad";
}

SecondDescriptorName SecondDescriptorPath(const DescriptorJob& job, std::string_view midletName) {
    SecondDescriptorName result;
    std::string path = job.outputPath;

    std::string game(midletName);
    StripFileNameChars(game);
    if (!game.empty() && !EqualsIgnoreCase(game, job.outputBaseName)) {
        game = "[" + game + "]";
        InsertBeforeNew(path, game);
        result.changed = true;
    }
    if (job.nameChanged && !EqualsIgnoreCase(job.sourceBaseName, job.outputBaseName)) {
        const std::string source = "[" + job.sourceBaseName + "]";
        if (!EqualsIgnoreCase(source, game)) {
            InsertBeforeNew(path, source);
            result.changed = true;
        }
    }
    if (!job.jobTags.empty()) {
        InsertBeforeNew(path, "[" + job.jobTags + "]");
        result.changed = true;
    }
    result.path = DescriptorPathFor(path);
    return result;
}

bool WriteDescriptors(const DescriptorJob& job, const ConfigRecord& settings, AttributeTable& table,
                      const std::function<bool()>& placeArchive) {
    table.Set(SLOT_JAR_SIZE, FixedSlotName(SLOT_JAR_SIZE), std::to_string(job.outputSize));
    std::string fileName = job.outputPath.substr(FilePartStart(job.outputPath));
    AnsiToUtf8(fileName);
    table.Set(SLOT_JAR_URL, FixedSlotName(SLOT_JAR_URL), fileName);

    const std::string mainPath = DescriptorPathFor(job.outputPath);
    const std::string text = table.FormatLines();
    const std::string staged = StageDataBeside(mainPath, text.data(), text.size());
    if (staged.empty()) return false;
    if (placeArchive && !placeArchive()) {
        DeleteFileAt(staged);
        return false;
    }
    if (!CommitStagedFile(staged, mainPath)) return false;
    if (settings.writeMainJad != 0) LogPanel::Append("已生成jad文件.\r\n", true);

    const SecondDescriptorName second = SecondDescriptorPath(job, table.midletName);
    bool secondFailed = false;
    if (settings.writeSecondJad == 0) {
        // A copy left by an earlier conversion would describe an old archive.
        if (second.changed && PathExists(second.path)) DeleteFileAt(second.path);
    } else {
        if (second.changed && !ReplaceFileContents(second.path, text.data(), text.size())) {
            // Named with the path, and not followed by the success line.
            secondFailed = true;
            LogPanel::Append("无法创建第二jad文件", false);
            LogPanel::Append(":\r\n  " + second.path + "\r\n", true);
        } else {
            LogPanel::Append("已生成第二jad文件:\r\n  " + second.path + "\r\n", true);
        }
    }

    // The main descriptor stays when the second, meant to replace it, failed.
    if (settings.writeMainJad == 0 && second.changed && !secondFailed) DeleteFileAt(mainPath);
    return true;
}
