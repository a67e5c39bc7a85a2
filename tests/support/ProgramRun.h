#pragma once
// Runs a program through the shell and collects its exit code and its output (stdout and stderr).
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace testsupport {

struct ProgramResult {
    int code = -1;  // -1 when the program died of a signal
    std::string output;
    int signal = 0;  // the signal it died of (run it with "exec" so the shell does not stand between)
};

ProgramResult RunProgram(const std::string& program, const std::string& args);

// The lines of `output` that start with one of `prefixes`, each ending in a newline.
std::string LinesStartingWith(const std::string& output, std::initializer_list<std::string_view> prefixes);

// A path in single quotes, for the shell command line RunProgram builds.
std::string Quote(const std::filesystem::path& path);

}  // namespace testsupport
