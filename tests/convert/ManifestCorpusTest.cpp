// The manifest step over the manifests of real game archives: each archive
// is copied and unpacked with the real UnZip, its manifest found whatever
// its letter case, processed, and the rewritten manifest and descriptor
// checked against an independent reading of the original manifest.
#include <algorithm>
#include <iostream>
#include <map>

#include "ManifestTestSupport.h"
#include "convert/Descriptors.h"
#include "convert/Manifest.h"
#include "convert/TextHelpers.h"
#include "platform/AnsiText.h"
#include "tools/ArchiveReaders.h"

namespace manifest_test {
namespace {

// Set at build time. When it names no folder, CorpusArchives returns nothing and the test is
// skipped.
const fs::path corpusFolder = COBALTRIX_TEST_CORPUS;

struct Attribute {
    std::string name;
    std::string value;
};

// Also removes the CR of a CR LF line end, so lines read from either kind of manifest compare
// alike.
std::string TrimmedRight(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

std::string TrimmedBoth(std::string text) {
    text = TrimmedRight(std::move(text));
    text.erase(0, text.find_first_not_of(" \t"));
    return text;
}

// The main section as a JAR reader sees it: continuation lines joined.
std::vector<Attribute> ReadMainSection(const std::string& text) {
    std::vector<Attribute> attributes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = TrimmedRight(line);
        if (line.empty()) break;
        if (line[0] == ' ') {
            attributes.back().value += line.substr(1);
            continue;
        }
        const std::size_t colon = line.find(':');
        attributes.push_back({line.substr(0, colon), TrimmedBoth(line.substr(colon + 1))});
    }
    return attributes;
}

// Returns the first attribute with that exact, case-sensitive name, or null when there is none.
const Attribute* Find(const std::vector<Attribute>& attributes, std::string_view name) {
    for (const Attribute& a : attributes) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// Letters, digits and the listed punctuation only. The checks below expect the character filter's
// output to stay within this set.
bool IsSafeAscii(std::string_view text) {
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) &&
            std::string_view(" :;<=>?@.-,_()").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Only .jar files count, sorted so that the run and its printed report keep one order.
std::vector<std::string> CorpusArchives() {
    std::vector<std::string> names;
    if (!fs::is_directory(corpusFolder)) return names;
    for (const auto& entry : fs::directory_iterator(corpusFolder)) {
        if (entry.path().extension() == ".jar") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Matches both the folder and the file name ignoring letter case, since archives may spell them
// as, for example, "Meta-inf". Returns an empty string when either one is absent.
std::string FindManifest(const std::string& jobFolder) {
    for (const auto& folder : fs::directory_iterator(jobFolder)) {
        if (!EqualsIgnoreCase(folder.path().filename().string(), "META-INF")) continue;
        for (const auto& file : fs::directory_iterator(folder)) {
            if (EqualsIgnoreCase(file.path().filename().string(), "MANIFEST.MF")) {
                return file.path().string();
            }
        }
    }
    return {};
}

// Compares the rewritten main section with the original for one filter setting. It checks the
// fixed block's order, its fixed values, the name, vendor and MIDlet-1 rules, the icon, and
// whatever follows the fixed block.
void CheckRewritten(const std::string& archive, const std::vector<Attribute>& original,
                    const std::vector<Attribute>& rewritten, const ConfigRecord& settings) {
    SCOPED_TRACE(archive + " filters " + std::to_string(settings.manifestAttrFilter) + "/" +
                 std::to_string(settings.manifestCharFilter));
    // The fixed attributes first, in slot order; the optional ones only
    // when the table has a value for them.
    static const std::vector<std::pair<std::string, bool>> fixedOrder = {
        {"MIDlet-Jar-Size", true},
        {"MIDlet-Jar-URL", true},
        {"MIDlet-Icon", true},
        {"MIDlet-1", false},
        {"MIDlet-Name", false},
        {"MIDlet-Vendor", false},
        {"MicroEdition-Configuration", false},
        {"MIDlet-Version", false},
        {"MicroEdition-Profile", false},
        {"Manifest-Version", false},
        {"MIDlet-Data-Size", true}};
    // at walks the rewritten list. Once the loop ends, it counts the fixed lines, and everything
    // from at onward is an ordinary attribute.
    std::size_t at = 0;
    for (const auto& [name, optional] : fixedOrder) {
        // A missing optional attribute is skipped without moving at. A required one must appear
        // exactly at position at.
        if (optional && (at >= rewritten.size() || rewritten[at].name != name)) continue;
        ASSERT_LT(at, rewritten.size());
        ASSERT_EQ(rewritten[at].name, name);
        ++at;
    }
    // Dereferences without a null check. Only names the fixed block has just proven present are
    // looked up through it.
    const auto valueOf = [&](std::string_view n) { return Find(rewritten, n)->value; };

    EXPECT_EQ(valueOf("MicroEdition-Configuration"), "CLDC-1.0");
    EXPECT_EQ(valueOf("MIDlet-Version"), "1.0");
    EXPECT_EQ(valueOf("MicroEdition-Profile"), "MIDP-2.0");
    EXPECT_EQ(valueOf("Manifest-Version"), "1.0");

    // Safe text passes the character filter unchanged.
    for (const char* n : {"MIDlet-Name", "MIDlet-Vendor"}) {
        EXPECT_TRUE(IsSafeAscii(valueOf(n))) << n;
        const Attribute* a = Find(original, n);
        if (a != nullptr && IsSafeAscii(a->value)) {
            EXPECT_EQ(valueOf(n), a->value) << n;
        }
    }
    // The fixed vendor string appears exactly when the original had no MIDlet-Vendor.
    EXPECT_EQ(Find(original, "MIDlet-Vendor") == nullptr, valueOf("MIDlet-Vendor") == "Cobaltrix");
    const Attribute* dataSize = Find(original, "MIDlet-Data-Size");
    if (dataSize != nullptr) {
        EXPECT_EQ(valueOf("MIDlet-Data-Size"), dataSize->value);
    }

    const std::string& midlet1 = Find(original, "MIDlet-1")->value;
    const std::string& newMidlet1 = valueOf("MIDlet-1");
    const std::size_t comma = midlet1.find(',');
    ASSERT_NE(comma, std::string::npos);
    ASSERT_NE(newMidlet1.find(','), std::string::npos);
    // Everything from the first comma on is kept byte for byte, so only the first field may
    // change.
    EXPECT_EQ(newMidlet1.substr(newMidlet1.find(',')), midlet1.substr(comma));
    EXPECT_TRUE(IsSafeAscii(newMidlet1.substr(0, newMidlet1.find(','))));

    const Attribute* icon = Find(original, "MIDlet-Icon");
    // For "Game, /i.png, Main", comma is 4 and second is 12. substr(5, 7) is " /i.png", which
    // trims to "/i.png".
    const std::size_t second = midlet1.find(',', comma + 1);
    const std::string derived = TrimmedBoth(midlet1.substr(comma + 1, second - comma - 1));
    // The game's own MIDlet-Icon wins over the icon taken from MIDlet-1.
    const std::string expectedIcon = icon != nullptr ? icon->value : derived;
    const Attribute* newIcon = Find(rewritten, "MIDlet-Icon");
    EXPECT_EQ(newIcon == nullptr ? "" : newIcon->value, expectedIcon);

    // The others keep their order and value, or are all gone with filter 1.
    std::vector<Attribute> others;
    // Attributes without a fixed slot are the ones that must follow the fixed block, in their
    // original order.
    for (const Attribute& a : original) {
        if (FixedSlotFor(a.name) < 0) others.push_back(a);
    }
    const std::size_t rest = rewritten.size() - at;
    // Attribute filter 1 drops every ordinary attribute, so nothing may follow the fixed block.
    if (settings.manifestAttrFilter == 1) {
        EXPECT_EQ(rest, 0u);
        return;
    }
    ASSERT_EQ(rest, others.size());
    for (std::size_t i = 0; i < others.size(); ++i) {
        EXPECT_EQ(rewritten[at + i].name, others[i].name);
        EXPECT_EQ(rewritten[at + i].value, others[i].value);
    }
}

TEST(ManifestCorpus, EveryArchive) {
    const std::vector<std::string> archives = CorpusArchives();
    if (archives.empty()) GTEST_SKIP() << "no corpus at " << corpusFolder;
    if (RunProgram({"unzip", "-v"}) != 0) GTEST_SKIP() << "unzip is not installed";
    EnsurePinyinTable();

    ScratchFolder scratch;
    CapturedLog log;
    int rewrittenCount = 0;
    for (const std::string& archive : archives) {
        // Each archive runs twice, once keeping ordinary attributes and once dropping them.
        // rewrittenCount therefore grows by two for each archive that has MIDlet-1.
        for (const int attrFilter : {2, 1}) {
            ConfigRecord settings = DefaultSettings();
            settings.manifestAttrFilter = attrFilter;
            const std::string jobFolder = scratch.Path() + archive + "/";
            // Cleared each time so that files from the previous run cannot be mistaken for the
            // archive's own.
            fs::remove_all(jobFolder);
            fs::create_directories(jobFolder);
            const std::string copy = scratch.Path() + "source.jar";
            // Removed first: the standard library for Windows does not
            // overwrite. The corpus is read-only, and so is a copy of it,
            // which must be writable for the next removal.
            fs::remove(copy);
            fs::copy_file(corpusFolder / archive, copy);
            fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
            // -o overwrites without asking and -qq suppresses the listing, so unzip never waits
            // for input.
            ASSERT_EQ(RunProgram({"unzip", "-qq", "-o", copy, "-d", jobFolder}), 0) << archive;

            const std::string manifestPath = FindManifest(jobFolder);
            ASSERT_FALSE(manifestPath.empty()) << archive;
            const std::string before = ReadFileText(manifestPath);
            const std::vector<Attribute> original = ReadMainSection(before);

            auto table = NewTable();
            ASSERT_TRUE(ProcessManifest(manifestPath, archive, settings, *table)) << archive;
            const std::string after = ReadFileText(manifestPath);

            const Attribute* midlet1 = Find(original, "MIDlet-1");
            const Attribute* name = Find(original, "MIDlet-Name");
            // The game name is MIDlet-Name if present. Otherwise it is MIDlet-1's first field,
            // untrimmed. Without either, it is empty.
            const std::string expectedName =
                name != nullptr      ? name->value
                : midlet1 != nullptr ? midlet1->value.substr(0, midlet1->value.find(','))
                                     : "";
            EXPECT_EQ(table->midletName, expectedName) << archive;

            if (midlet1 == nullptr) {
                // Without MIDlet-1 the manifest must stay exactly as unpacked.
                EXPECT_EQ(after, before) << archive << ": rewritten without MIDlet-1";
            } else {
                ++rewrittenCount;
                // The rewritten file must not begin with a UTF-8 byte-order mark.
                EXPECT_FALSE(after.starts_with("\xEF\xBB\xBF"));
                const std::vector<std::string> lines = SplitCrLfLines(after);
                for (const std::string& line : lines) {
                    // Each rewritten line is a single "name: value" line. None starts with a
                    // space, so no continuation lines are written.
                    EXPECT_NE(line.find(": "), std::string::npos) << archive << ": " << line;
                    EXPECT_FALSE(line.starts_with(" ")) << archive << ": " << line;
                }
                CheckRewritten(archive, original, ReadMainSection(after), settings);
            }

            // The descriptor: size and address, then the manifest's lines.
            DescriptorJob job;
            job.outputPath =
                scratch.Path() + "out/" + archive.substr(0, archive.size() - 4) + "_new.jar";
            // The size is the source archive's size, so the expected "MIDlet-Jar-Size" line below
            // can be built without a real output jar.
            job.outputSize = fs::file_size(corpusFolder / archive);
            job.sourceBaseName = table->sourceBaseName;
            job.outputBaseName = table->sourceBaseName;
            fs::create_directories(scratch.Path() + "out");
            ASSERT_TRUE(WriteDescriptors(job, settings, *table));
            const std::string jad = ReadFileText(DescriptorPathFor(job.outputPath));
            const std::string head =
                "MIDlet-Jar-Size: " + std::to_string(job.outputSize) +
                "\r\nMIDlet-Jar-URL: " + fs::path(job.outputPath).filename().string() + "\r\n";
            EXPECT_TRUE(jad.starts_with(head)) << archive;
            if (midlet1 != nullptr) {
                // With MIDlet-1, the descriptor is the two head lines followed by the rewritten
                // manifest, byte for byte.
                EXPECT_EQ(jad, head + after) << archive;
            }

            if (attrFilter == 2) {
                // Printed once per archive for reading by eye. It is not checked.
                std::cout << archive << ": name \"" << table->midletName << "\", icon \""
                          << table->values[SLOT_ICON] << "\", second descriptor "
                          << fs::path(SecondDescriptorPath(job, table->midletName).path)
                                 .filename()
                                 .string()
                          << "\n";
            }
        }
    }
    // Expects exactly one corpus archive without MIDlet-1. Adding such an archive to the corpus
    // changes this count.
    EXPECT_EQ(rewrittenCount, 2 * (static_cast<int>(archives.size()) - 1))
        << "all but the one archive without MIDlet-1 are rewritten";
}

}  // namespace
}  // namespace manifest_test
