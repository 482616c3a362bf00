// The external archivers: choosing the packer from the settings and running
// a tool as a child process while the window stays responsive.
#pragma once

#include <string>

// Sets packerProgram and packerArguments from archiverKind; when `report`
// is set, names the chosen packer in the log (without flush).
void SelectPacker(bool report);

// Starts `program` (or, when it is empty, the first token of `commandLine`)
// with `commandLine` split like a Windows command line, in `workFolder`, and
// waits for it with WaitWithMessagePump. False only when it could not be
// started. When `exitCode` is given it receives the tool's exit status.
bool RunTool(const std::string& program, const std::string& commandLine,
             const std::string& workFolder, int* exitCode = nullptr);
