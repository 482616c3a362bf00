// A private folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

class TempFolder {
public:
    TempFolder() {
#ifdef _WIN32
        // No mkdtemp here: try random names until one is new.
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        std::filesystem::path folder;
        do folder = base / ("cobaltrix-test-" + std::to_string(random()));
        while (!std::filesystem::create_directory(folder));
        const std::u8string utf8 = folder.u8string();
        path_ = std::string(utf8.begin(), utf8.end()) + "/";
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "cobaltrix-test-XXXXXX").string();
        path_ = std::string(mkdtemp(pattern.data())) + "/";
#endif
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(std::u8string(path_.begin(), path_.end())), ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, with a trailing '/'.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};
