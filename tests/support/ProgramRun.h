#pragma once
// Runs a program through the shell and collects its exit code and its output (stdout and stderr).
#include <filesystem>
#include <string>

namespace testsupport {

struct ProgramResult {
    int code;
    std::string output;
};

ProgramResult RunProgram(const std::string& program, const std::string& args);

// A path in single quotes, for the shell command line RunProgram builds.
std::string Quote(const std::filesystem::path& path);

}  // namespace testsupport
