// The headless front end's command line: one table entry per option, with
// its help line and an example, and the parser that fills a CommandLine
// from argv. Options that change settings only record the change; the
// front end applies the changes in order once the settings are loaded.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// A change to the live settings record, applied after loading. False with
// a message in `problem` when it cannot be made.
using SettingsChange = std::function<bool(std::string& problem)>;

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string settingsFile;             // a 948-byte record instead of the saved settings
    std::vector<SettingsChange> changes;  // in command-line order
    bool listDevices = false;
    bool printSettings = false;
    bool saveSettings = false;
    std::string outputDir;              // empty: outputs beside their sources
    int jobs = 1;                       // 0: one per core
    std::string jobArea;                // set in a child converting one archive of a -j run
    std::vector<std::string> archives;  // as typed, .jar names only
    std::vector<std::string> skipped;   // named files that are no .jar archives
};

enum class OptionArgument { None, Required, Optional };

struct CliOption {
    const char* name;       // "--set"
    const char* shortName;  // "-j", or nullptr
    OptionArgument argument;
    const char* argumentName;  // "NAME=VALUE" in the help
    const char* help;          // what it does, one line or more ("\n" between lines)
    const char* example;       // a whole command; nullptr for options the user never types
    // Takes the option's argument ("" when it has none or it was left out).
    std::function<bool(CommandLine&, const std::string& argument, std::string& problem)> apply;
};

// Every option, in the order the help lists them.
const std::vector<CliOption>& CliOptions();

// Fills `line` from the program's arguments (the program's name first).
// False with a message in `problem` for a usage error.
bool ParseCommandLine(const std::vector<std::string>& argv, CommandLine& line,
                      std::string& problem);

void PrintUsage(std::FILE* out);
