// Stand-in names for entries the file system cannot hold. The archive copy
// keeps every offset: a name is shortened in place and the bytes it frees
// become a padding block at the front of the entry's extra field, which
// every reader skips.
#include "convert/LongEntryNames.h"

#include <cctype>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "convert/ArchiveScreen.h"
#include "convert/ZipRecords.h"
#include "platform/FileSystem.h"

namespace {

constexpr std::size_t kMaxNameBytes = 255;   // one file or folder name
constexpr std::size_t kMaxPathBytes = 4095;  // a whole path
constexpr std::uint16_t kPaddingExtraId = 0xD935;
constexpr std::size_t kExtraHeaderBytes = 4;  // id and size
constexpr std::size_t kMaxExtensionBytes = 16;
constexpr char kStandInPrefix[] = "Tarnlock_long_";

// The archive's bytes, read through the bounded view and written in place.
class ZipBytes : public ZipView {
public:
    explicit ZipBytes(std::vector<std::uint8_t>& data) : ZipView(data), data_(data) {}
    void Put16(std::size_t at, std::size_t value) {
        data_[at] = static_cast<std::uint8_t>(value & 0xFF);
        data_[at + 1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
    }
    void PutText(std::size_t at, std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            data_[at + i] = static_cast<std::uint8_t>(text[i]);
    }

private:
    std::vector<std::uint8_t>& data_;
};

struct DirectoryEntry {
    std::size_t header;  // central directory header
    std::size_t local;   // local header, allowing for bytes in front of the archive
    std::string name;
};

// Every central directory header up to the directory's end (not only as many
// as the end record counts: the unarchiver reads on, too). False when no
// sound directory is found; the unarchiver then judges the archive.
bool ReadDirectory(const ZipBytes& zip, std::vector<DirectoryEntry>& entries) {
    if (zip.Size() < kEndOfDirectorySize) return false;
    std::size_t end = zip.Size() - kEndOfDirectorySize;
    const std::size_t lowest = end > kMaxCommentSize ? end - kMaxCommentSize : 0;
    for (;; --end) {
        if (zip.U32(end) == kEndOfDirectorySignature) break;
        if (end == lowest) return false;
    }
    const std::uint64_t size = zip.U32(end + 12);
    const std::uint64_t offset = zip.U32(end + 16);
    if (offset + size > end) return false;
    const std::size_t shift = end - static_cast<std::size_t>(offset + size);
    for (std::size_t at = static_cast<std::size_t>(offset) + shift; at < end;) {
        if (!zip.Has(at, kDirectoryHeaderSize) || zip.U32(at) != kDirectoryHeaderSignature) {
            return false;
        }
        const std::size_t nameLength = zip.U16(at + 28);
        const std::size_t rest = nameLength + zip.U16(at + 30) + zip.U16(at + 32);
        if (!zip.Has(at + kDirectoryHeaderSize, rest)) return false;
        entries.push_back({at, static_cast<std::size_t>(zip.U32(at + 42)) + shift,
                           std::string(zip.Text(at + kDirectoryHeaderSize, nameLength))});
        at += kDirectoryHeaderSize + rest;
    }
    return true;
}

bool TooLong(std::string_view name, std::size_t folderLength) {
    if (folderLength + name.size() > kMaxPathBytes) return true;
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (end - start > kMaxNameBytes) return true;
        start = end + 1;
    }
    return false;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Names and folders the archive already has, in any letter case, so that
// no stand-in meets one on a system that ignores case.
std::set<std::string> TakenNames(const std::vector<DirectoryEntry>& entries) {
    std::set<std::string> taken;
    for (const auto& e : entries) {
        const std::string lower = Lower(e.name);
        for (std::size_t slash = lower.find('/'); slash != std::string::npos;
             slash = lower.find('/', slash + 1)) {
            taken.insert(lower.substr(0, slash));
        }
        taken.insert(lower);
    }
    return taken;
}

// "a/b/<long>.class" -> "a/b/Tarnlock_long_1.class", in the entry's own
// folder when that is short enough (so that the steps that look at folders,
// such as the removal of supplied packages, still see it there), else at
// the top. A folder entry keeps its trailing '/'.
std::string MakeStandIn(std::string_view name, std::size_t folderLength,
                        std::set<std::string>& taken) {
    const bool isFolder = !name.empty() && name.back() == '/';
    if (isFolder) name.remove_suffix(1);
    const std::size_t slash = name.rfind('/');
    std::string folder(slash == std::string_view::npos ? std::string_view()
                                                       : name.substr(0, slash + 1));
    const std::string_view last = name.substr(folder.size());
    const std::size_t dot = last.rfind('.');
    const std::string extension(!isFolder && dot != std::string_view::npos &&
                                        last.size() - dot <= kMaxExtensionBytes
                                    ? last.substr(dot)
                                    : std::string_view());
    if (TooLong(folder + kStandInPrefix + "99999" + extension, folderLength)) folder.clear();
    for (unsigned n = 1;; ++n) {
        const std::string candidate = folder + kStandInPrefix + std::to_string(n) + extension;
        if (taken.insert(Lower(candidate)).second) return candidate + (isFolder ? "/" : "");
    }
}

// Writes `standIn` over the name whose length field is at `lengths` and
// whose bytes start at `name`; the freed bytes become a padding block in
// front of the extra field that follows the name.
bool ReplaceName(ZipBytes& zip, std::size_t lengths, std::size_t name, std::string_view standIn) {
    if (!zip.Has(lengths, 4)) return false;
    const std::size_t nameLength = zip.U16(lengths);
    const std::size_t extraLength = zip.U16(lengths + 2);
    if (!zip.Has(name, nameLength) || standIn.size() + kExtraHeaderBytes > nameLength) return false;
    const std::size_t freed = nameLength - standIn.size();
    if (extraLength + freed > 0xFFFF) return false;
    zip.PutText(name, standIn);
    zip.Put16(name + standIn.size(), kPaddingExtraId);
    zip.Put16(name + standIn.size() + 2, freed - kExtraHeaderBytes);
    zip.Put16(lengths, standIn.size());
    zip.Put16(lengths + 2, extraLength + freed);
    return true;
}

bool GiveStandIn(ZipBytes& zip, const DirectoryEntry& e, const std::string& standIn) {
    // The local header normally repeats the name; when it does not, the
    // unarchiver goes by the central directory's name anyway (with a warning).
    const std::size_t localName = e.local + kLocalHeaderSize;
    if (zip.Has(e.local, kLocalHeaderSize) && zip.U32(e.local) == kLocalHeaderSignature &&
        zip.U16(e.local + 26) == e.name.size() && zip.Has(localName, e.name.size()) &&
        zip.Text(localName, e.name.size()) == e.name) {
        ReplaceName(zip, e.local + 26, localName, standIn);
    }
    return ReplaceName(zip, e.header + 28, e.header + kDirectoryHeaderSize, standIn);
}

}  // namespace

LongEntryNames GiveStandIns(std::vector<std::uint8_t>& archive, std::size_t folderLength,
                            bool packerTakesMap) {
    LongEntryNames out;
    ZipBytes zip(archive);
    std::vector<DirectoryEntry> entries;
    if (!ReadDirectory(zip, entries)) return out;

    std::set<std::string> taken = TakenNames(entries);
    for (const auto& e : entries) {
        if (!TooLong(e.name, folderLength)) continue;
        if (!packerTakesMap) {
            out.refusal =
                "拒绝处理：条目名称超出文件系统的长度限制，只有内部KZip压缩引擎能按原名重新打包:"
                "\r\n  " +
                e.name + "\r\n";
            return out;
        }
        const std::string standIn = MakeStandIn(e.name, folderLength, taken);
        if (!IsContainedEntryName(e.name) || !GiveStandIn(zip, e, standIn)) {
            out.refusal = "拒绝处理：条目名称超出文件系统的长度限制，无法以短名称解压:\r\n  " +
                          e.name + "\r\n";
            return out;
        }
        out.renamed = true;
        // Folders are not packed as entries of their own; their files are.
        if (standIn.back() != '/') out.map.push_back({standIn, e.name});
        out.notes +=
            "条目名称过长，以短名称" + standIn + "解压，打包时恢复原名:\r\n  " + e.name + "\r\n";
    }
    return out;
}

LongEntryNames GiveLongNamesStandIns(const std::string& archivePath, const std::string& jobFolder) {
    const std::string mapPath = WorkFolder + NAME_MAP_FILE_NAME;
    DeleteFileAt(mapPath);
    std::vector<std::uint8_t> data;
    if (!ReadWholeFile(archivePath, data, MAX_UNPACKED_BYTES)) return {};
    LongEntryNames out = GiveStandIns(data, jobFolder.size(), packerProgram == kzipProgram);
    if (!out.refusal.empty() || !out.renamed) return out;
    LogPanel::Append(out.notes, false);
    if (!WriteWholeFile(archivePath, data.data(), data.size()) ||
        !WriteEntryNameMap(mapPath, out.map)) {
        out.map.clear();
        out.refusal = "无法写入临时目录！\r\n";
    }
    return out;
}

std::string WithNameMap(const std::string& repackCommandLine) {
    const std::string packer = packerProgram + " " + packerArguments;
    if (repackCommandLine.compare(0, packer.size(), packer) != 0) return repackCommandLine;
    return packer + " " + NAME_MAP_SWITCH + " ../" + NAME_MAP_FILE_NAME +
           repackCommandLine.substr(packer.size());
}
