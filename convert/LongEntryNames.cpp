// Stand-in names for entries the file system or the unarchiver cannot
// reproduce. The archive copy keeps every offset: a name is overwritten in
// place, and when the stand-in is shorter the bytes it frees become a
// padding block at the front of the entry's extra field, which every reader
// skips.
#include "convert/LongEntryNames.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "convert/ArchiveScreen.h"
#include "convert/ZipRecords.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"

namespace {

constexpr std::size_t kMaxNameBytes = 255;   // one file or folder name
constexpr std::size_t kMaxPathBytes = 4095;  // a whole path
constexpr std::uint16_t kPaddingExtraId = 0xD935;
constexpr std::size_t kExtraHeaderBytes = 4;  // id and size
constexpr std::size_t kMaxExtensionBytes = 16;
constexpr char kStandInPrefix[] = "Tarnlock_long_";
// The letters of the short stand-ins: no letter, so that no case can meet
// another name and no stand-in spells a device name such as "CON", and no
// '~', so that none spells a short alias that Windows gives a long name.
constexpr std::string_view kShortStandInLetters = "0123456789_-";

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

// A name the unarchiver may not give back byte for byte: UnZip for Windows
// passes names through the system code page, and UnZip elsewhere converts
// the bytes beyond ASCII of names made on DOS-like systems.
bool HasNonAsciiByte(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// A stand-in goes over a name of its own length, or one that leaves room
// for the padding block's header.
bool FitsInPlace(std::size_t standIn, std::size_t name) {
    return standIn == name || standIn + kExtraHeaderBytes <= name;
}

// "a/b/<long>.class" -> "a/b/Tarnlock_long_1.class", in the entry's own
// folder when that is short enough and `keepFolder` (so that the steps that
// look at folders, such as the removal of supplied packages, still see it
// there), else at the top. A folder entry keeps its trailing '/'.
std::string MakeStandIn(std::string_view name, std::size_t folderLength, bool keepFolder,
                        std::set<std::string>& taken) {
    const bool isFolder = !name.empty() && name.back() == '/';
    if (isFolder) name.remove_suffix(1);
    const std::size_t slash = name.rfind('/');
    std::string folder(slash == std::string_view::npos ? std::string_view()
                                                       : name.substr(0, slash + 1));
    const std::string_view last = name.substr(folder.size());
    const std::size_t dot = last.rfind('.');
    const std::string extension(!isFolder && dot != std::string_view::npos &&
                                        last.size() - dot <= kMaxExtensionBytes &&
                                        !HasNonAsciiByte(last.substr(dot))
                                    ? last.substr(dot)
                                    : std::string_view());
    if (!keepFolder || TooLong(folder + kStandInPrefix + "99999" + extension, folderLength))
        folder.clear();
    for (unsigned n = 1;; ++n) {
        const std::string candidate = folder + kStandInPrefix + std::to_string(n) + extension;
        if (taken.insert(Lower(candidate)).second) return candidate + (isFolder ? "/" : "");
    }
}

// On a file system that ignores case, entries whose paths differ only in
// case would meet in one file or folder. The first spelling of each path
// (and of each folder on it) wins; a later entry that spells one of them
// otherwise is a twin.
class CaseTwins {
public:
    enum class Twin { None, Name, Folder };
    Twin Check(std::string_view name) const {
        if (!name.empty() && name.back() == '/') name.remove_suffix(1);
        for (std::size_t slash = name.find('/'); slash != std::string_view::npos;
             slash = name.find('/', slash + 1)) {
            if (Differs(name.substr(0, slash))) return Twin::Folder;
        }
        return Differs(name) ? Twin::Name : Twin::None;
    }
    void Add(std::string_view name) {
        if (!name.empty() && name.back() == '/') name.remove_suffix(1);
        for (std::size_t slash = name.find('/'); slash != std::string_view::npos;
             slash = name.find('/', slash + 1)) {
            first_.emplace(Lower(name.substr(0, slash)), name.substr(0, slash));
        }
        first_.emplace(Lower(name), name);
    }

private:
    bool Differs(std::string_view path) const {
        const auto it = first_.find(Lower(path));
        return it != first_.end() && it->second != path;
    }
    std::map<std::string, std::string> first_;
};

// Short stand-ins are counted per folder, extension and length, so that
// each search goes on where the last one stopped.
using ShortStandInCursors = std::map<std::string, std::uint64_t>;

// A stand-in that can be written over `name` in place: plain letters, the
// entry's extension (so that a class file is still patched as one), in the
// entry's folder when `keepFolder`, else at the top. Empty when none fits.
std::string MakeShortStandIn(std::string_view name, bool keepFolder, std::set<std::string>& taken,
                             ShortStandInCursors& cursors) {
    const bool isFolder = !name.empty() && name.back() == '/';
    std::string_view path = name;
    if (isFolder) path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    const std::string folder(keepFolder && slash != std::string_view::npos
                                 ? path.substr(0, slash + 1)
                                 : std::string_view());
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    std::string extension;
    if (!isFolder && dot != std::string_view::npos && dot > 0 &&
        last.size() - dot <= kMaxExtensionBytes && !HasNonAsciiByte(last.substr(dot))) {
        extension = last.substr(dot);
    }
    const std::string tail = extension + (isFolder ? "/" : "");
    const std::uint64_t base = kShortStandInLetters.size();
    std::uint64_t count = base;  // stems of `length` letters
    for (std::size_t length = 1; folder.size() + length + tail.size() <= name.size() &&
                                 count <= (std::uint64_t{1} << 40);
         ++length, count *= base) {
        if (!FitsInPlace(folder.size() + length + tail.size(), name.size())) continue;
        std::uint64_t& next = cursors[folder + '\0' + tail + '\0' + std::to_string(length)];
        for (; next < count; ++next) {
            std::string stem(length, kShortStandInLetters[0]);
            for (std::uint64_t n = next, i = length; i > 0; n /= base)
                stem[--i] = kShortStandInLetters[n % base];
            const std::string candidate = folder + stem + tail;
            if (taken.insert(Lower(isFolder ? candidate.substr(0, candidate.size() - 1) : candidate))
                    .second) {
                ++next;
                return candidate;
            }
        }
    }
    return {};
}

// Writes `standIn` over the name whose length field is at `lengths` and
// whose bytes start at `name`; the freed bytes become a padding block in
// front of the extra field that follows the name.
bool ReplaceName(ZipBytes& zip, std::size_t lengths, std::size_t name, std::string_view standIn) {
    if (!zip.Has(lengths, 4)) return false;
    const std::size_t nameLength = zip.U16(lengths);
    const std::size_t extraLength = zip.U16(lengths + 2);
    if (!zip.Has(name, nameLength) || !FitsInPlace(standIn.size(), nameLength)) return false;
    const std::size_t freed = nameLength - standIn.size();
    if (extraLength + freed > 0xFFFF) return false;
    zip.PutText(name, standIn);
    if (freed == 0) return true;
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
                            bool packerTakesMap, bool ignoreCase) {
    LongEntryNames out;
    ZipBytes zip(archive);
    std::vector<DirectoryEntry> entries;
    if (!ReadDirectory(zip, entries)) return out;

    std::set<std::string> taken = TakenNames(entries);
    ShortStandInCursors cursors;
    CaseTwins twins;
    for (const auto& e : entries) {
        const CaseTwins::Twin twin = ignoreCase ? twins.Check(e.name) : CaseTwins::Twin::None;
        const bool tooLong = TooLong(e.name, folderLength);
        const bool nonAscii = HasNonAsciiByte(e.name);
        if (twin == CaseTwins::Twin::None) twins.Add(e.name);
        if (!tooLong && !nonAscii && twin == CaseTwins::Twin::None) continue;
        // Where the unarchiver merely spells a name otherwise, another packer
        // gets what it always got; where names are lost, the archive is refused.
        if (!packerTakesMap && !tooLong && twin == CaseTwins::Twin::None) continue;
        if (!packerTakesMap) {
            out.refusal = std::string("拒绝处理：") +
                          (tooLong ? "条目名称超出文件系统的长度限制"
                                   : "条目名称仅大小写不同，在不区分大小写的文件系统上会互相覆盖") +
                          "，只有内部KZip压缩引擎能按原名重新打包:\r\n  " + e.name + "\r\n";
            return out;
        }
        const std::size_t slash = e.name.rfind('/', e.name.size() - 2);
        const bool keepFolder =
            twin != CaseTwins::Twin::Folder &&
            (slash == std::string::npos || !HasNonAsciiByte(std::string_view(e.name).substr(0, slash)));
        const std::string standIn = tooLong ? MakeStandIn(e.name, folderLength, keepFolder, taken)
                                            : MakeShortStandIn(e.name, keepFolder, taken, cursors);
        if (!IsContainedEntryName(e.name) || standIn.empty() || !GiveStandIn(zip, e, standIn)) {
            // A name that is only spelled otherwise unpacks as it always did.
            if (!tooLong && twin == CaseTwins::Twin::None) continue;
            out.refusal = std::string("拒绝处理：") +
                          (tooLong ? "条目名称超出文件系统的长度限制，无法以短名称解压"
                                   : "条目名称仅大小写不同，无法以其他名称解压") +
                          ":\r\n  " + e.name + "\r\n";
            return out;
        }
        out.renamed = true;
        // Folders are not packed as entries of their own; their files are.
        if (standIn.back() != '/') out.map.push_back({standIn, e.name});
        // Only the long names are a matter for the log: the others come out
        // as they went in, on every system.
        if (tooLong) {
            out.notes += "条目名称过长，以短名称" + standIn + "解压，打包时恢复原名:\r\n  " +
                         e.name + "\r\n";
        }
    }
    return out;
}

LongEntryNames GiveLongNamesStandIns(const std::string& archivePath, const std::string& jobFolder) {
    const std::string mapPath = WorkFolder + NAME_MAP_FILE_NAME;
    DeleteFileAt(mapPath);
    std::vector<std::uint8_t> data;
    if (!ReadWholeFile(archivePath, data, MAX_UNPACKED_BYTES)) return {};
    LongEntryNames out = GiveStandIns(data, jobFolder.size(), packerProgram == kzipProgram,
                                      kFileNamesIgnoreCase);
    if (!out.refusal.empty() || !out.renamed) return out;
    if (!out.notes.empty()) LogPanel::Append(out.notes, false);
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
