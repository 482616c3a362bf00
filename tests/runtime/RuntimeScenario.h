// Runs one scenario of cobaltrix.test.RuntimeScenarios on the JDK's JVM,
// which verifies every class it loads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// `platform`: class folders that join the MIDP stand-ins in the JVM's own
// class path, so that they win over any class of the same name in the
// archive, as a phone's classes do. `archive`: the converted game's class
// folders and ZIP files, in load order. Returns the exit status (0 when
// every expectation held); `output` receives what the JVM printed.
int RunScenario(const std::string& name, const std::vector<std::string>& platform,
                const std::vector<std::string>& archive, const std::string& work,
                std::string& output);
// Runs another program of the test host (`mainClass`) with `args` in the
// same way, `platform` in front of the MIDP stand-ins.
int RunHostProgram(const std::string& mainClass, const std::vector<std::string>& platform,
                   const std::vector<std::string>& args, const std::string& work,
                   std::string& output);

void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes);
std::string ReadText(const std::string& path);
