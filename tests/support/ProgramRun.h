#pragma once
// Runs a program through the shell and collects its exit code and its output (stdout and stderr).
#include <filesystem>
#include <string>

namespace testsupport {

struct ProgramResult {
    int code;  // -1 when the program died of a signal
    std::string output;
    int signal = 0;  // the signal it died of (run it with "exec" so the shell does not stand between)
};

ProgramResult RunProgram(const std::string& program, const std::string& args);

// A path in single quotes, for the shell command line RunProgram builds.
std::string Quote(const std::filesystem::path& path);

}  // namespace testsupport
