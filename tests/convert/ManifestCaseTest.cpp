// Golden cases of the manifest step and the descriptors: each file in
// manifest_cases/ holds a manifest, the settings and what the rewritten
// manifest, the descriptors, the output folder and the log must be. The
// case runs the real functions on real files.
//
// Case file layout: "# ..." lines before the first section are comments;
// "[section options]" starts a section. In data sections \r \n \t \\ and
// \xHH are escapes. Sections:
//   [settings]           key = value (see ApplySetting)
//   [manifest lf|cr|noeol]  input lines, each ended by CR LF unless "lf" or
//                        "cr" says otherwise; "noeol": none after the last
//   [expected manifest]  the lines of the rewritten manifest; when the
//                        section is absent the manifest must be unchanged
//   [expected jad]       the lines of every descriptor in the output folder
//   [expected files]     the output folder's file names, sorted
//   [expected log]       the log, lines joined without separators;
//                        "{out}" stands for the output folder
//   [existing]           files put into the output folder beforehand
#include <algorithm>
#include <map>

#include "ManifestTestSupport.h"
#include "convert/Descriptors.h"
#include "convert/Manifest.h"

namespace manifest_test {
namespace {

// Case files are found beside this source file, so the tests run the same way from any working
// directory.
const fs::path casesFolder = fs::path(__FILE__).parent_path() / "manifest_cases";

// Turns the escapes of a data line into bytes: "a\tb" becomes a, tab, b, and "\x41" takes the two
// hex digits after x. A backslash at the very end is kept as it is. An "\x" without two more
// characters, or any other escaped character, yields the character after the backslash.
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char e = text[++i];
        if (e == 'r') {
            out += '\r';
        } else if (e == 'n') {
            out += '\n';
        } else if (e == 't') {
            out += '\t';
        } else if (e == 'x' && i + 2 < text.size()) {
            // Two hex digits give a value of at most 255. The cast keeps it as one byte, so "\xFF"
            // stays a single byte.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += e;
        }
    }
    return out;
}

// One bracketed part of a case file. options holds the words after the section name, such as "lf
// noeol", and lines holds that section's lines.
struct Section {
    std::string options;
    std::vector<std::string> lines;  // unescaped
};

struct CaseFile {
    // Keyed by section name only. A repeated header reuses the same entry: its lines are appended
    // and its options are replaced.
    std::map<std::string, Section> sections;
    bool Has(const std::string& name) const { return sections.count(name) != 0; }
    const std::vector<std::string>& Lines(const std::string& name) const {
        return sections.at(name).lines;
    }
};

// Splits a case file into sections. It accepts LF or CR LF line ends and leaves everything in a
// data section except the header lines.
CaseFile ParseCase(const fs::path& path) {
    CaseFile file;
    std::istringstream in(ReadFileText(path));
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        // Case files may be saved with CR LF. Dropping the CR here keeps such line ends out of the
        // data, so a CR in a line can only come from "\r".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Any line that starts with "[" and ends with "]" is read as a header. A data line of that
        // shape would need an escape to count as data.
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            const std::string header = line.substr(1, line.size() - 2);
            static const char* const known[] = {
                "settings",       "manifest",     "expected manifest", "expected jad",
                "expected files", "expected log", "existing"};
            std::string name;
            std::string options;
            for (const std::string k : known) {
                // Matches the name alone or the name plus a space. For "manifest lf", k.size() + 1
                // is 9, so options becomes "lf". For plain "manifest", min(8, 9) gives empty
                // options.
                if (header == k || header.starts_with(k + " ")) {
                    name = k;
                    options = header.substr(std::min(header.size(), k.size() + 1));
                }
            }
            // An unknown header records a failure, and its lines then collect under the empty
            // name.
            if (name.empty()) ADD_FAILURE() << path << ": unknown section " << header;
            current = &file.sections[name];
            current->options = options;
            continue;
        }
        if (current == nullptr) continue;  // comments before the first section
        current->lines.push_back(Unescape(line));
    }
    return file;
}

// Options are matched as whole space-separated words, so "lfx" does not count as "lf".
bool HasOption(const Section& section, std::string_view option) {
    std::istringstream words(section.options);
    std::string word;
    while (words >> word) {
        if (word == option) return true;
    }
    return false;
}

// Puts end after every line, the last one included: {"A", "B"} joined with "\r\n" gives
// "A\r\nB\r\n".
std::string Join(const std::vector<std::string>& lines, std::string_view end) {
    std::string text;
    for (const std::string& line : lines) text += line + std::string(end);
    return text;
}

std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The starting values of a case. Each [settings] line may override one of them.
struct CaseSettings {
    ConfigRecord settings = DefaultSettings();
    std::string archive = "game.jar";
    DescriptorJob job;
};

// Reads "key = value" lines and ignores lines without "=". Any unknown key records a failure, so a
// misspelt setting cannot pass unnoticed.
CaseSettings ReadSettings(const CaseFile& file) {
    CaseSettings s;
    s.job.outputPath = "game_new.jar";
    s.job.outputBaseName = "game";
    s.job.outputSize = 1000;
    if (!file.Has("settings")) return s;
    for (const std::string& line : file.Lines("settings")) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trimmed(line.substr(0, eq));
        const std::string value = Trimmed(line.substr(eq + 1));
        // Values that begin with a digit are parsed as numbers, and all other values count as 0.
        // For example, "attrFilter = 2" gives 2, while "tags = ArFn" gives 0 and the text value is
        // used instead.
        const int number = std::isdigit(static_cast<unsigned char>(value.empty() ? 'x' : value[0]))
                               ? std::stoi(value)
                               : 0;
        if (key == "archive") {
            s.archive = value;
        } else if (key == "attrFilter") {
            s.settings.manifestAttrFilter = number;
        } else if (key == "charFilter") {
            s.settings.manifestCharFilter = number;
        } else if (key == "midp1") {
            s.settings.midp1Mode = number;
        } else if (key == "rename") {
            s.settings.renameChineseNames = number;
        } else if (key == "mainJad") {
            s.settings.writeMainJad = number;
        } else if (key == "secondJad") {
            s.settings.writeSecondJad = number;
        } else if (key == "output") {
            s.job.outputPath = value;
        } else if (key == "outputBase") {
            s.job.outputBaseName = value;
        } else if (key == "nameChanged") {
            s.job.nameChanged = number != 0;
        } else if (key == "tags") {
            s.job.jobTags = value;
        } else if (key == "size") {
            // size is parsed as unsigned 64-bit, so it can exceed the range of int.
            s.job.outputSize = static_cast<std::uint64_t>(std::stoull(value));
        } else {
            ADD_FAILURE() << "unknown setting " << key;
        }
    }
    return s;
}

// Builds the manifest bytes from the section. Lines {"A: 1", "B: 2"} with options "lf noeol" give
// "A: 1\nB: 2". With no lines, the result is empty and noeol has nothing to remove.
std::string ManifestInput(const Section& section) {
    const std::string_view end = HasOption(section, "lf")   ? "\n"
                                 : HasOption(section, "cr") ? "\r"
                                                            : "\r\n";
    std::string text = Join(section.lines, end);
    if (HasOption(section, "noeol") && !text.empty()) text.resize(text.size() - end.size());
    return text;
}

// Each "name.case" file becomes the test "name". The stems must therefore be valid test names, and
// the sorting keeps the run order stable.
std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(casesFolder)) {
        if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ManifestCase : public testing::TestWithParam<std::string> {};

TEST_P(ManifestCase, MatchesGoldenFiles) {
    EnsurePinyinTable();
    const CaseFile file = ParseCase(casesFolder / (GetParam() + ".case"));
    ASSERT_TRUE(file.Has("manifest"));
    CaseSettings s = ReadSettings(file);

    ScratchFolder scratch;
    // The manifest goes under a folder named after the archive, matching the layout of an unpacked
    // archive.
    const std::string jobFolder = scratch.Path() + s.archive + "/";
    const std::string outFolder = scratch.Path() + "out/";
    fs::create_directories(outFolder);
    const std::string input = ManifestInput(file.sections.at("manifest"));
    const std::string manifestPath = jobFolder + std::string(MANIFEST_PATH);
    // Uses the same standard manifest path that the tests in ManifestTest.cpp rely on.
    WriteFileText(manifestPath, input);
    if (file.Has("existing")) {
        for (const std::string& name : file.Lines("existing"))
            WriteFileText(outFolder + name, "old");
    }
    // outputPath is made absolute only after the existing files are written, and a small jar is
    // created so it shows up in the folder listing.
    s.job.outputPath = outFolder + s.job.outputPath;
    WriteFileText(s.job.outputPath, "jar");

    // Created before both steps run. Its text at the end is compared with [expected log].
    CapturedLog log;
    auto table = NewTable();
    ASSERT_TRUE(ProcessManifest(manifestPath, s.archive, s.settings, *table));
    // The descriptor step needs the base name that the manifest step found, so it must run after
    // ProcessManifest.
    s.job.sourceBaseName = table->sourceBaseName;

    const std::string manifest = ReadFileText(manifestPath);
    if (file.Has("expected manifest")) {
        // Comparing line by line first gives a readable difference. The whole-text comparison
        // below also requires CR LF after every line, the last one included.
        EXPECT_EQ(SplitCrLfLines(manifest), file.Lines("expected manifest"));
        EXPECT_EQ(manifest, Join(file.Lines("expected manifest"), "\r\n"));
    } else {
        EXPECT_EQ(manifest, input) << "the manifest was rewritten";
    }

    // Runs on the manifest already rewritten above and on the table that ProcessManifest filled.
    ASSERT_TRUE(WriteDescriptors(s.job, s.settings, *table));

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(outFolder)) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    if (file.Has("expected files")) {
        EXPECT_EQ(files, file.Lines("expected files"));
    }

    // Every .jad in the folder must equal the same expected lines. sawDescriptor makes a case with
    // [expected jad] fail when no descriptor was written at all.
    if (file.Has("expected jad")) {
        bool sawDescriptor = false;
        for (const std::string& name : files) {
            if (!name.ends_with(".jad")) continue;
            sawDescriptor = true;
            const std::string jad = ReadFileText(outFolder + name);
            EXPECT_EQ(SplitCrLfLines(jad), file.Lines("expected jad")) << name;
            EXPECT_EQ(jad, Join(file.Lines("expected jad"), "\r\n")) << name;
        }
        EXPECT_TRUE(sawDescriptor);
    }

    if (file.Has("expected log")) {
        std::string expected = Join(file.Lines("expected log"), "");
        // Replaces each "{out}". Since outFolder ends in "/", "{out}x.jad" becomes the full path
        // of x.jad.
        for (std::size_t at; (at = expected.find("{out}")) != std::string::npos;) {
            expected.replace(at, 5, outFolder);
        }
        EXPECT_EQ(log.Text(), expected);
    }
}

// The name generator makes each case show up under its file's stem instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Cases, ManifestCase, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace manifest_test
