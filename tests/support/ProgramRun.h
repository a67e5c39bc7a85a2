#pragma once
// Runs a program through the shell and collects its exit code and its output (stdout and stderr).
#include <string>

namespace testsupport {

struct ProgramResult {
    int code;
    std::string output;
};

ProgramResult RunProgram(const std::string& program, const std::string& args);

}  // namespace testsupport
