// The external archivers: putting the tools into WorkFolder, building their
// command lines and running a tool as a child process while the window stays
// responsive.
#pragma once

#include <cstdint>
#include <string>

#include "convert/ChildWait.h"

// The tools' names in WorkFolder, as the command lines run them.
inline constexpr char UNZIP_TOOL_NAME[] = "unzip.com";
inline constexpr char KZIP_TOOL_NAME[] = "zip.com";
inline constexpr char SEVEN_ZIP_TOOL_NAME[] = "7za.exe";
// Our KZIP-compatible packer, installed beside the main programs.
inline constexpr char KZIP_PACKER_PROGRAM[] = "cobaltrix-kzip";
// The packer's output, in WorkFolder.
inline constexpr char PACKER_OUTPUT_NAME[] = "Tarnlock_output.jar";
// Where tools' console output goes (WorkFolder), never to the terminal; after
// a run in which a game failed it is kept in tempFolder.
inline constexpr char TOOL_OUTPUT_LOG_NAME[] = "Tarnlock_tools.log";

// Bounds for a tool that writes what a stranger's archive holds.
struct ToolBounds {
    std::uint64_t maxFileBytes = 0;  // no file it writes may grow past this (0: no bound)
    ChildWatch watch;                // asked while it runs; false stops it
    bool exceeded = false;           // set when either of them stopped the tool
};

// Starts `program` (or, when it is empty, the program that `commandLine`
// begins with: its first word, or as many words as name a program file
// when the unquoted path holds blanks) with `commandLine` split like a
// Windows command line, in `workFolder`, and waits for it with
// WaitWithMessagePump. False when it could not be started, or when the
// wait for it failed (it is then stopped). When
// `exitCode` is given it receives the tool's exit status; `bounds`, when
// given, limits what the tool may write.
// The tool's output is appended to TOOL_OUTPUT_LOG_NAME in WorkFolder when
// that folder exists, else discarded.
bool RunTool(const std::string& program, const std::string& commandLine,
             const std::string& workFolder, int* exitCode = nullptr, ToolBounds* bounds = nullptr);

// Puts "unzip.com", "zip.com" and "7za.exe" into WorkFolder: Info-ZIP UnZip,
// our packer and 7-Zip's 7za. A program that carries them as resources (the
// Windows front ends) writes its own copies; otherwise each becomes a
// symbolic link to the installed program. The packer is looked for only in
// `packerFolder` when one is given, else beside the running program, then
// in PATH. Every tool found is placed; false when a tool that the selected
// packer needs (UnZip always, our packer or 7za when chosen) is missing or
// cannot be placed, with `problem` naming each such tool (and the package
// that provides a missing one) in log lines.
bool ProvideToolFiles(std::string& problem, const std::string& packerFolder = std::string());

// The command lines, exactly as the conversion passes them to RunTool.
// Unpack `archivePath` into the folder `fileName` (run in WorkFolder with
// WorkFolder + UNZIP_TOOL_NAME): " -o \"P\" -d \"N\"".
std::string UnpackCommandLine(const std::string& archivePath, const std::string& fileName);
// Extract the canvas helper and the Nokia classes from the helper package
// (run in JobFolder with WorkFolder + UNZIP_TOOL_NAME).
std::string CanvasHelperCommandLine();  // " -o ../Tarnlockcom.zip com/zidodevudurududu/*"
std::string NokiaClassesCommandLine();  // " -o ../Tarnlockcom.zip com/nokia/*"
// Repack JobFolder (run in JobFolder with no program path):
// packerProgram + " " + packerArguments + " ../Tarnlock_output.jar *",
// with " /tN" after the arguments when our packer is to use packerThreads.
std::string RepackCommandLine();

// True when `path` can travel inside double quotes of a command line: a
// '"' in it would end the quotes and let the rest become other arguments.
bool QuotablePath(const std::string& path);
