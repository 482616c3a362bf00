// Shared pieces of the manifest and descriptor tests: a scratch folder in
// the build tree, a captured log, whole-file reads and CR LF line splitting.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "convert/AttributeTable.h"
#include "convert/PinyinTable.h"

namespace manifest_test {

namespace fs = std::filesystem;

// A fresh folder below the test's working folder (the build tree), named
// after the running test and removed again at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = fs::absolute("manifest_test_scratch") / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    // The folder with a trailing '/', as the program's folder paths are.
    std::string Path() const { return path_.string() + "/"; }

private:
    fs::path path_;
};

// The log panel's visible text, with everything staged flushed out.
class CapturedLog {
public:
    CapturedLog() {
        LogPanel::Reset();
        summaryThisRun = 0;
        LogPanel::SetView(&view_);
    }
    ~CapturedLog() {
        LogPanel::SetView(nullptr);
        LogPanel::Reset();
    }
    std::string Text() {
        LogPanel::Append("", true);
        return view_.GetText();
    }

private:
    MemoryLogView view_;
};

inline std::string ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFileText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Splits at CR LF; a text that does not end in CR LF gets its rest as a
// last element marked "<no line end>", so a missing line end shows in a diff.
inline std::vector<std::string> SplitCrLfLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back("<no line end>" + std::string(text.substr(start)));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline ConfigRecord DefaultSettings() {
    ConfigRecord settings{};
    WriteDefaultScalars(settings);
    return settings;
}

// Loaded once: ToPinyinInitials gives letters only with the table in place.
inline void EnsurePinyinTable() {
    static const bool loaded = LoadPinyinTable();
    ASSERT_TRUE(loaded) << "the pinyin table resource is missing";
}

inline std::unique_ptr<AttributeTable> NewTable() {
    return std::make_unique<AttributeTable>();
}

}  // namespace manifest_test
