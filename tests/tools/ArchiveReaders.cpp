// Runs the archive readers as child processes.
#include "tools/ArchiveReaders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Process.h"

int RunProgram(const std::vector<std::string>& args, const std::string& workFolder,
               const std::string& outputFile) {
    ChildProcess child;
    if (!StartProcess(args, workFolder, outputFile, child)) return -1;
    while (WaitForChild(child, 60000) == WaitStatus::TimedOut) {
    }
    CloseChild(child);
    return child.exitCode;
}

bool UnzipTestPasses(const std::string& archive) {
    return RunProgram({"unzip", "-tqq", archive}) == 0;
}

bool SevenZipTestPasses(const std::string& archive) {
    return RunProgram({"7za", "t", "-y", archive}) == 0;
}

bool JdkReadsEveryEntry(const std::vector<std::string>& archives, const std::string& scratchFolder,
                        std::string& report) {
    static const char kChecker[] = R"(import java.io.InputStream;
import java.util.Enumeration;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.jar.Manifest;

public class JarCheck {
    public static void main(String[] args) throws Exception {
        for (String path : args) {
            try (JarFile jar = new JarFile(path, true)) {
                Manifest manifest = jar.getManifest();
                if (manifest == null) throw new Exception("no manifest in " + path);
                int entries = 0;
                byte[] buffer = new byte[8192];
                for (Enumeration<JarEntry> e = jar.entries(); e.hasMoreElements();) {
                    JarEntry entry = e.nextElement();
                    long total = 0;
                    try (InputStream in = jar.getInputStream(entry)) {
                        for (int n; (n = in.read(buffer)) > 0;) total += n;
                    }
                    if (total != entry.getSize()) throw new Exception("short entry " + entry.getName());
                    ++entries;
                }
                System.out.println("OK " + entries + " " + manifest.getMainAttributes().size() + " " + path);
            }
        }
    }
}
)";
    const std::string source = scratchFolder + "/JarCheck.java";
    const std::string output = scratchFolder + "/JarCheck.out";
    std::ofstream(source) << kChecker;
    std::filesystem::remove(output);
    std::vector<std::string> args{"java", source};
    args.insert(args.end(), archives.begin(), archives.end());
    const int status = RunProgram(args, scratchFolder, output);
    report = ReadText(output);
    return status == 0;
}

std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() && !it->is_symlink()) {
            files.push_back(fs::relative(it->path(), folder).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
