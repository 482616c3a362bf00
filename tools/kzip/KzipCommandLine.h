// KZIP's command line: switches beginning with '/' in any case and order,
// then the output file, then file patterns with '*' and '?'.
#pragma once

#include <string>
#include <vector>

struct KzipOptions {
    bool recurse = false;    // /r: look into sub-folders too
    bool verbose = false;    // /v: list each file packed
    bool overwrite = false;  // /y: replace an existing output without asking
    bool help = false;       // /? or /h
    std::string nameMap;     // /names FILE: entries to store under other names
    unsigned threads = 0;    // /tN: compress with N threads; 0, the default, one per core
    std::string output;
    std::vector<std::string> filePatterns;
};

// Parses the arguments after the program name. A switch is '/' followed by
// letters and digits only, so an absolute path such as "/tmp/out.zip" is
// never taken for one; "--" ends the switches. /rn is accepted (KZIP's
// callers pass it) and changes nothing. /names takes the next argument as
// the name map's path. False, with `error` set, for an unknown switch, a
// thread count that is not 0 to 999, or a missing output name, file pattern
// or name map path.
bool ParseKzipCommandLine(const std::vector<std::string>& args, KzipOptions& options,
                          std::string& error);

extern const char KZIP_USAGE[];
