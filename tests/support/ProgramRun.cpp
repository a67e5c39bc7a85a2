/*
 * Runs shell commands for tests, folding stderr into the captured text in the order written, and
 * filters that text by line prefix.
 */
#include "tests/support/ProgramRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace testsupport {

ProgramResult RunProgram(const std::string& program, const std::string& args) {
    std::string command = program + " " + args + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    int status = pipe ? pclose(pipe) : -1;
    // Exit code 3 gives code 3 and signal 0; death by SIGTERM gives code -1 and signal 15.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

std::string LinesStartingWith(const std::string& output, std::initializer_list<std::string_view> prefixes) {
    std::istringstream in(output);
    std::string lines, line;
    while (std::getline(in, line))
        for (std::string_view prefix : prefixes)
            if (line.starts_with(prefix)) {
                lines += line + "\n";
                // Stopping at the first match keeps a line that fits two prefixes from being added
                // twice.
                break;
            }
    return lines;
}

std::string Quote(const std::filesystem::path& path) {
    std::string quoted(1, '\'');
    quoted.append(path.string());
    quoted.push_back('\'');
    return quoted;
}

}  // namespace testsupport
