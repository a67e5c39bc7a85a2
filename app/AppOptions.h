#pragma once
// The command line of the shelterline program.
#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;
    int frames = -1;         // -1: run until the game quits
    std::string dataDir;     // empty: the player's data folder
    std::string contentDir;  // empty: the content folder next to the program's sources
    std::uint64_t seed = 1;
    bool crashOnPurpose = false;  // hidden developer option: proves the crash trace works
};

// Parses argv. Returns the exit code to leave with (0 for --help/--version, 2 for a bad option)
// when the program should not run; prints usage or the error itself.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);
