// Runs the archive readers as child processes.
#include "tools/ArchiveReaders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <zlib.h>

#include "platform/Process.h"

// Starts `args` as a child writing to `outputFile`, then waits in repeated 60000-unit slices until
// WaitForChild reports anything but TimedOut, so a slow reader is waited for without an overall
// limit. The exit code is read only after CloseChild; -1 means StartProcess failed.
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
    // -t tests every entry's data, and -qq keeps unzip quiet, so only the exit status tells the
    // result; 0 means every entry passed.
    return RunProgram({"unzip", "-tqq", archive}) == 0;
}

bool SevenZipTestPasses(const std::string& archive) {
    // "t" tests the archive's integrity, and -y answers yes to any prompt so the run never waits
    // on input.
    return RunProgram({"7za", "t", "-y", archive}) == 0;
}

bool JdkReadsEveryEntry(const std::vector<std::string>& archives, const std::string& scratchFolder,
                        std::string& report) {
    // JarFile is opened with verification on. A missing manifest, or an entry whose bytes read
    // differ from its recorded size, throws, which gives the java process a nonzero status. Each
    // archive that passes prints one "OK entries attributes path" line, so a caller can count
    // lines against archives.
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
    // The source is rewritten on every call and the old report removed first, so a failed run
    // cannot leave an earlier report for ReadText to return.
    std::ofstream(source) << kChecker;
    std::filesystem::remove(output);
    // Given a .java file, java compiles and runs it in one step; the archives follow as the
    // checker's arguments.
    std::vector<std::string> args{"java", source};
    args.insert(args.end(), archives.begin(), archives.end());
    const int status = RunProgram(args, scratchFolder, output);
    // The report is filled even when the run fails, with whatever the run wrote before it stopped.
    report = ReadText(output);
    return status == 0;
}

std::string JarInputStreamListing(const std::string& archive, const std::string& scratchFolder) {
    // JarInputStream takes the manifest for itself, so it is printed as "(manifest)" before the
    // loop. Every other entry is read to its end and listed with the count and CRC-32 of the bytes
    // actually read, not the values in its header.
    static const char kLister[] = R"java(import java.io.FileInputStream;
import java.util.jar.JarEntry;
import java.util.jar.JarInputStream;
import java.util.zip.CRC32;

public class JarList {
    public static void main(String[] args) throws Exception {
        try (JarInputStream jar = new JarInputStream(new FileInputStream(args[0]), true)) {
            if (jar.getManifest() != null) System.out.println("(manifest)");
            byte[] buffer = new byte[8192];
            for (JarEntry entry; (entry = jar.getNextJarEntry()) != null;) {
                CRC32 crc = new CRC32();
                long size = 0;
                for (int n; (n = jar.read(buffer)) > 0;) {
                    crc.update(buffer, 0, n);
                    size += n;
                }
                System.out.println(entry.getName() + " " + size + " " + crc.getValue());
            }
        }
    }
}
)java";
    const std::string source = scratchFolder + "/JarList.java";
    const std::string output = scratchFolder + "/JarList.out";
    std::ofstream(source) << kLister;
    std::filesystem::remove(output);
    // Any nonzero status, including -1 for a start failure, yields an empty string instead of a
    // partial listing.
    if (RunProgram({"java", source, archive}, scratchFolder, output) != 0) return "";
    return ReadText(output);
}

// Builds the lister's lines from the files themselves, one line per name in the order given, so a
// comparison also checks the archive's entry order.
std::string ExpectedJarListing(const std::string& folder, const std::vector<std::string>& names) {
    std::string listing;
    for (const std::string& name : names) {
        const std::string content = ReadText(folder + "/" + name);
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // Any letter case of the manifest name becomes the single "(manifest)" line at the
        // position it holds in `names`. The lister prints it first, so the two listings match only
        // when the manifest comes first.
        if (lower == "meta-inf/manifest.mf") {
            listing += "(manifest)\n";
            continue;
        }
        const auto* bytes = reinterpret_cast<const Bytef*>(content.data());
        // crc32_z with Z_NULL gives the starting CRC. The result is printed in decimal, as Java's
        // CRC32.getValue() is printed; an empty file yields "name 0 0".
        const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), bytes, content.size());
        listing += name + " " + std::to_string(content.size()) + " " + std::to_string(crc) + "\n";
    }
    return listing;
}

std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    namespace fs = std::filesystem;
    // The iterator does not descend into linked folders by default, and is_regular_file follows
    // links, so the is_symlink test is what keeps linked files out.
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() && !it->is_symlink()) {
            // generic_string gives '/' separators, the form zip entry names use.
            files.push_back(fs::relative(it->path(), folder).generic_string());
        }
    }
    // Sorted so the list compares directly with sorted entry names.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps every byte; a file that cannot be opened yields an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
