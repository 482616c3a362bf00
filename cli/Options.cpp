// The option table and the parser.
#include "cli/Options.h"

#include <cstring>

#include "app/ConfigRecord.h"
#include "app/KeyPresets.h"
#include "app/ProcessState.h"
#include "app/SettingFields.h"
#include "cli/DeviceOptions.h"
#include "convert/BatchRun.h"

namespace {

// At most four digits, so std::stoi cannot overflow and signs, spaces and empty text are refused:
// "0012" gives 12, "10000" fails, and "0" passes, leaving callers to reject it where they must.
bool ParseCount(const std::string& text, int& out) {
    if (text.empty() || text.size() > 4) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return true;
}

// The file is not read here: the queued change reads and applies it when the changes are run, so a
// missing or foreign file is reported then, not while parsing.
bool AddPreset(CommandLine& line, const std::string& path, int kind) {
    line.changes.push_back([path, kind](std::string& problem) {
        std::string text;
        if (!ReadPresetText(path, text)) {
            problem = path + ": cannot read the key-code preset";
            return false;
        }
        if (!ApplyPresetToRecord(kind, text)) {
            problem = path + ": not a key-code preset (its root element must be CobaltrixConfig)";
            return false;
        }
        return true;
    });
    return true;
}

// Splits at the first x or X and checks neither half: "176x220" queues "176" and "220", while
// "x220" queues an empty width that ApplySetting judges later; the height is applied only when the
// width succeeded.
bool AddScreen(CommandLine& line, const std::string& size, std::string& problem) {
    const auto x = size.find_first_of("xX");
    if (x == std::string::npos) {
        problem = "--screen takes WIDTHxHEIGHT, such as 176x220";
        return false;
    }
    const std::string width = size.substr(0, x), height = size.substr(x + 1);
    line.changes.push_back([width, height](std::string& problem) {
        return ApplySetting(configRecord, "screenWidth", width, problem) &&
               ApplySetting(configRecord, "screenHeight", height, problem);
    });
    return true;
}

// Names compare exactly and case-sensitively, so "7ZA" is refused here, at parse time, while the
// queued change only stores the kind.
bool AddPacker(CommandLine& line, const std::string& name, std::string& problem) {
    const int kind = name == "kzip"     ? ARCHIVER_KZIP
                     : name == "7za"    ? ARCHIVER_7ZIP
                     : name == "winrar" ? ARCHIVER_WINRAR
                                        : -1;
    if (kind < 0) {
        problem = "--packer takes kzip, 7za or winrar";
        return false;
    }
    line.changes.push_back([kind](std::string&) {
        configRecord.archiverKind = kind;
        return true;
    });
    return true;
}

// Sets the count directly instead of queuing a change, so the last -j wins; an empty value stores
// 0, meaning one per core, and "-j0" is refused.
bool SetJobs(CommandLine& line, const std::string& count, std::string& problem) {
    if (count.empty()) {
        line.jobs = 0;
        return true;
    }
    if (!ParseCount(count, line.jobs) || line.jobs < 1) {
        problem =
            "-j takes a number of archives at a time (1 or more), or nothing for one per core";
        return false;
    }
    return true;
}

// Each entry's apply runs while parsing; the ones that alter settings only push a closure onto
// line.changes, so the record is changed later, in command-line order. An entry whose example is
// null is left out of the usage text.
std::vector<CliOption> BuildOptions() {
    using A = OptionArgument;
    return {
        {"--help", "-h", A::None, "", "show this text", "cobaltrix-cli --help",
         [](CommandLine& l, const std::string&, std::string&) { return l.help = true; }},
        {"--version", nullptr, A::None, "", "show the version", "cobaltrix-cli --version",
         [](CommandLine& l, const std::string&, std::string&) { return l.version = true; }},
        {"--settings", nullptr, A::Required, "FILE",
         "start from a 948-byte settings record file instead of the settings\n"
         "saved by the desktop program",
         "cobaltrix-cli --settings phone.cfg game.jar",
         [](CommandLine& l, const std::string& file, std::string&) {
             // Stored only; the last --settings wins and the file is not opened here.
             l.settingsFile = file;
             return true;
         }},
        {"--preset", nullptr, A::Required, "FILE",
         "load the device's key codes (the key-code dialog's left column)\n"
         "from a key-code preset file",
         "cobaltrix-cli --preset KeyDefault.xml game.jar",
         [](CommandLine& l, const std::string& file, std::string&) {
             return AddPreset(l, file, PRESET_DEVICE_TABLE);
         }},
        {"--preset-mapto", nullptr, A::Required, "FILE",
         "load the key codes the game expects (the right column) from a\n"
         "key-code preset file; its number keys, * and # are not taken",
         "cobaltrix-cli --preset-mapto KeyDefault_Mapto.xml game.jar",
         [](CommandLine& l, const std::string& file, std::string&) {
             return AddPreset(l, file, PRESET_MAPTO_TABLE);
         }},
        {"--screen", nullptr, A::Required, "WxH", "set the target screen size (64 to 1024 each)",
         "cobaltrix-cli --screen 176x220 game.jar", AddScreen},
        {"--set", nullptr, A::Required, "NAME=VALUE",
         "set one field of the settings; --print-settings lists the names\n"
         "and values (numbers, 0/1, SMALL/MEDIUM/LARGE, text)",
         "cobaltrix-cli --set okKeyMode=1 --set deviceKeyCodes.FIRE=-5 game.jar",
         [](CommandLine& l, const std::string& assignment, std::string& problem) {
             // Only the '=' is checked now, so "--set =5" passes; the name and value are judged by
             // ApplySettingAssignment when the change runs.
             if (assignment.find('=') == std::string::npos) {
                 problem = "--set takes NAME=VALUE, not \"" + assignment + "\"";
                 return false;
             }
             l.changes.push_back([assignment](std::string& problem) {
                 return ApplySettingAssignment(configRecord, assignment, problem);
             });
             return true;
         }},
        {"--packer", nullptr, A::Required, "NAME", "pack with kzip (our packer), 7za or winrar",
         "cobaltrix-cli --packer 7za game.jar", AddPacker},
        {"--print-settings", nullptr, A::None, "",
         "print the settings this run would use, one NAME=VALUE a line, and\n"
         "convert nothing",
         "cobaltrix-cli --screen 240x320 --print-settings > phone.txt",
         [](CommandLine& l, const std::string&, std::string&) { return l.printSettings = true; }},
        {"--save-settings", nullptr, A::None, "",
         "store the settings where the desktop program keeps them; converts\n"
         "only the archives named",
         "cobaltrix-cli --screen 240x320 --set midp1Mode=1 --save-settings",
         [](CommandLine& l, const std::string&, std::string&) { return l.saveSettings = true; }},
        {"--output-dir", nullptr, A::Required, "DIR",
         "put every output in DIR (made when missing) instead of beside its\n"
         "source",
         "cobaltrix-cli --output-dir converted games/*.jar",
         [](CommandLine& l, const std::string& dir, std::string& problem) {
             // Reached with "--output-dir=" or an empty following word; any other text is kept as
             // given.
             if (dir.empty()) {
                 problem = "--output-dir needs a folder";
                 return false;
             }
             l.outputDir = dir;
             return true;
         }},
        {"--list-devices", nullptr, A::None, "",
         "list the phone families of the device library: each one's name,\n"
         "key codes (LSOFT=-6 RSOFT=-7 ...) and screen size; convert nothing",
         "cobaltrix-cli --list-devices",
         [](CommandLine& l, const std::string&, std::string&) { return l.listDevices = true; }},
        {"--device", nullptr, A::Required, "NAME",
         "take the key codes and screen size of phone family NAME for the\n"
         "phone the games will run on",
         "cobaltrix-cli --device Siemens game.jar",
         [](CommandLine& l, const std::string& name, std::string&) {
             // The family is looked up only when the change runs, so an unknown name fails then,
             // with the message from ApplyDeviceByName.
             l.changes.push_back(
                 [name](std::string& problem) { return ApplyDeviceByName(name, problem); });
             return true;
         }},
        {"--game-keys", nullptr, A::Required, "NAME",
         "take phone family NAME's key codes as the ones the games expect;\n"
         "auto finds each game's own family from its classes and manifest",
         "cobaltrix-cli --game-keys auto games/*.jar",
         [](CommandLine& l, const std::string& name, std::string&) {
             l.changes.push_back(
                 [name](std::string& problem) { return ApplyGameKeysByName(name, problem); });
             return true;
         }},
        {"--jobs", "-j", A::Optional, "N",
         "convert N archives at a time (without N: one per core); each\n"
         "archive's log is printed whole, in order",
         "cobaltrix-cli -j 2 games/*.jar", SetJobs},
        // A child of a -j run: its share of the cores for the packer.
        {"--packer-threads", nullptr, A::Required, "N", "", nullptr,
         [](CommandLine& l, const std::string& count, std::string& problem) {
             // Unlike -j, 0 is accepted here; the parsed count is queued and stored into
             // packerThreads when the changes run.
             int threads = 0;
             if (!ParseCount(count, threads)) {
                 problem = "--packer-threads takes a number";
                 return false;
             }
             l.changes.push_back([threads](std::string&) {
                 packerThreads = static_cast<unsigned>(threads);
                 return true;
             });
             return true;
         }},
        // A child of a -j run: converts its one archive in this private area.
        {"--job-area", nullptr, A::Required, "DIR", "", nullptr,
         [](CommandLine& l, const std::string& dir, std::string&) {
             // Stored as given, with no check for an empty or missing folder.
             l.jobArea = dir;
             return true;
         }},
    };
}

// Linear search; the name must match exactly, dashes included, so "--jobs" and "-j" find the same
// entry, while "--Jobs" finds none.
const CliOption* FindOption(const std::string& name) {
    for (const CliOption& o : CliOptions()) {
        if (name == o.name || (o.shortName != nullptr && name == o.shortName)) return &o;
    }
    return nullptr;
}

}  // namespace

// Built once on first use; the vector lives to the end of the program, so pointers that FindOption
// returns stay valid.
const std::vector<CliOption>& CliOptions() {
    static const std::vector<CliOption> options = BuildOptions();
    return options;
}

// Starts at index 1, skipping the program name, and stops at the first problem, leaving what
// earlier options already stored in line.
bool ParseCommandLine(const std::vector<std::string>& argv, CommandLine& line, std::string& problem) {
    const int argc = static_cast<int>(argv.size());
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-", any word without a leading dash, and every word after "--" count as archive
        // names, sorted by their extension into archives or skipped.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            (HasJarExtension(arg) ? line.archives : line.skipped).push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value", and a short option's value written on to it ("-j2").
        std::string name = arg, value;
        bool valueGiven = false;
        // A long option splits at its first '=' ("--set=a=b" gives "--set" and "a=b"); a short
        // option longer than two characters takes the rest as its value ("-j2" gives "-j" and "2";
        // "-hx" gives "-h" with value "x").
        if (const auto equals = arg.find('=');
            arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            valueGiven = true;
        } else if (arg[1] != '-' && arg.size() > 2) {
            name = arg.substr(0, 2);
            value = arg.substr(2);
            valueGiven = true;
        }
        const CliOption* option = FindOption(name);
        // The message quotes the whole word, so "-xyz" is reported as "unknown option -xyz".
        if (option == nullptr) {
            problem = "unknown option " + arg;
            return false;
        }
        switch (option->argument) {
            case OptionArgument::None:
                // "--help=1" and "-hx" are refused here, since the value would otherwise be
                // silently dropped.
                if (valueGiven) {
                    problem = name + " takes no value";
                    return false;
                }
                break;
            case OptionArgument::Required:
                if (!valueGiven) {
                    // The following word is taken whatever it looks like, so "--output-dir --help"
                    // makes "--help" the folder.
                    if (i + 1 == argc) {
                        problem = name + " needs " + option->argumentName;
                        return false;
                    }
                    value = argv[++i];
                }
                break;
            case OptionArgument::Optional:
                // The next word is the value only when it is one: "-j 2".
                if (!valueGiven && i + 1 < argc) {
                    int count = 0;
                    if (ParseCount(argv[i + 1], count)) value = argv[++i];
                }
                break;
        }
        // Every option, valued or not, goes through its apply; a refusal ends the parse with the
        // problem that apply wrote.
        if (!option->apply(line, value, problem)) return false;
    }
    return true;
}

// Options with a null example are hidden; the others print a heading, their help split at each
// newline into indented lines, and the example.
void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: cobaltrix-cli [OPTION ...] [ARCHIVE.jar ...]\n"
                 "\n"
                 "Converts Java ME game archives for other phones. Each ARCHIVE.jar gives\n"
                 "ARCHIVE_new.jar and .jad descriptors beside it; the source is never changed.\n"
                 "Names that do not end in .jar are skipped. Without an archive the demo game\n"
                 "that comes with the program is converted. Settings come from the desktop\n"
                 "program's saved settings; the options below change them for this run, in\n"
                 "the order given.\n"
                 "\n");
    for (const CliOption& o : CliOptions()) {
        if (o.example == nullptr) continue;
        // Four spaces match the width of a short name plus ", ", so every long name starts in the
        // same column: "-h, --help" and "    --version".
        std::string head = o.shortName != nullptr ? std::string(o.shortName) + ", " : "    ";
        head += o.name;
        if (o.argument == OptionArgument::Required) head += std::string(" ") + o.argumentName;
        if (o.argument == OptionArgument::Optional)
            head += std::string(" [") + o.argumentName + "]";
        std::fprintf(out, "  %s\n", head.c_str());
        const char* text = o.help;
        // Each pass prints up to the next newline and steps past it; the last line, with no
        // newline, ends at strlen, so "show this text" prints as one line and an empty help prints
        // none.
        while (*text != '\0') {
            const char* end = std::strchr(text, '\n');
            const int length =
                end ? static_cast<int>(end - text) : static_cast<int>(std::strlen(text));
            std::fprintf(out, "        %.*s\n", length, text);
            text += length + (end ? 1 : 0);
        }
        std::fprintf(out, "        e.g. %s\n", o.example);
    }
    // The exit statuses stated here are chosen by the caller from the parse and conversion
    // results, not by this function.
    std::fprintf(out,
                 "\n"
                 "Ctrl+C stops after the archives being converted. Exit status: 0 when every\n"
                 "archive converted, 1 when any did not, 2 for a usage error or a setting\n"
                 "that is refused.\n");
}
