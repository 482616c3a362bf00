// Switches of the KZIP command line, matched without regard to case.
#include "tools/kzip/KzipCommandLine.h"

#include <cctype>

namespace {

// A switch is '/' followed only by letters and digits, with '?' allowed only right after the
// slash. So "/?" is a switch, while "/", "/a?" and a path such as "/tmp/x" are not; those are
// taken as the output or as file patterns.
bool LooksLikeSwitch(const std::string& arg) {
    if (arg.size() < 2 || arg[0] != '/') return false;
    for (std::size_t i = 1; i < arg.size(); ++i) {
        const auto c = static_cast<unsigned char>(arg[i]);
        if (!std::isalnum(c) && !(i == 1 && c == '?')) return false;
    }
    return true;
}

std::string Lower(std::string text) {
    // The cast to unsigned char keeps bytes above 127 out of tolower's undefined negative range.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// 0 to 999, in decimal digits only.
bool ParseThreadCount(const std::string& digits, unsigned& count) {
    // Allowing at most three digits keeps count from overflowing. "/t" alone gives empty digits
    // and fails. On a non-digit, count may already hold a partial value.
    if (digits.empty() || digits.size() > 3) return false;
    count = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        count = count * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

}  // namespace

const char KZIP_USAGE[] =
    "Usage: cobaltrix-kzip [/r] [/v] [/y] [/rn] [/names MAP] output.zip file-pattern...\n"
    "  Packs the files named by the patterns ('*' and '?' allowed, relative\n"
    "  to the current folder) into a ZIP archive for Java ME phones.\n"
    "  /r   look for matching files in sub-folders too\n"
    "  /v   list each file as it is packed\n"
    "  /y   replace the output file when it exists\n"
    "  /rn  accepted for compatibility\n"
    "  /names MAP  store the files a name map names under their entry names\n"
    "  /tN  compress with N threads (0, the default: one per core); the\n"
    "       archive is the same whatever N is\n"
    "  --   ends the switches (for a file name beginning with '/')\n"
    "Symbolic links are never followed. Exit status 0 only on success.\n";

bool ParseKzipCommandLine(const std::vector<std::string>& args, KzipOptions& options,
                          std::string& error) {
    // Options are reset first, so values from an earlier call never carry over.
    options = KzipOptions{};
    bool switchesEnded = false;
    bool haveOutput = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" ends the switches; any later "--" is taken as the output or as a
        // pattern.
        if (!switchesEnded && arg == "--") {
            switchesEnded = true;
            continue;
        }
        if (!switchesEnded && LooksLikeSwitch(arg)) {
            const std::string name = Lower(arg.substr(1));
            if (name == "r") {
                options.recurse = true;
            } else if (name == "v") {
                options.verbose = true;
            } else if (name == "y") {
                options.overwrite = true;
            } else if (name == "rn") {
                // Passed by KZIP's callers; it changes nothing here.
            } else if (name == "names") {
                // The map is the next argument, taken as it is, even when it looks like a switch.
                if (i + 1 == args.size()) {
                    error = "no name map given after " + arg;
                    return false;
                }
                options.nameMap = args[++i];
            } else if (name[0] == 't') {
                if (!ParseThreadCount(name.substr(1), options.threads)) {
                    error = "bad thread count in " + arg;
                    return false;
                }
            } else if (name == "?" || name == "h") {
                options.help = true;
            } else {
                error = "unknown switch " + arg;
                return false;
            }
            continue;
        }
        // The first argument that is not a switch is the output; every later one is a file
        // pattern.
        if (!haveOutput) {
            options.output = arg;
            haveOutput = true;
        } else {
            options.filePatterns.push_back(arg);
        }
    }
    // Help returns success before the output and pattern checks, so "/?" alone is accepted.
    if (options.help) return true;
    if (options.output.empty()) {
        error = "no output file given";
        return false;
    }
    if (options.filePatterns.empty()) {
        error = "no files to pack given";
        return false;
    }
    return true;
}
