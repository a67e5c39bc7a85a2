#pragma once
// The command line of the shelterline program.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/Screen.h"

struct AppOptions {
    bool headless = false;
    int frames = -1;         // -1: run until the game quits
    std::string dataDir;     // empty: the player's data folder
    std::string contentDir;  // empty: the installed content next to the program, else the source tree's
    std::uint64_t seed = 1;
    std::string screenshot;       // a PNG written after the last of `frames` windowed frames
    engine::ScreenSize size;      // drawable size of the window; {0, 0}: portrait, 85% of the display
    int hashEvery = 0;            // > 0: print the simulation hash every this many frames (headless)
    std::string record;           // the run's pointer input is saved to this file at the end
    std::string replay;           // plays this recorded run back (headless)
    bool autoplay = false;        // the built-in player plays through the pointer
    int levels = -1;              // > 0: stop once this many levels have ended (autoplay)
    std::string report;           // the level results as JSON, written at the end
    bool crashOnPurpose = false;  // hidden developer option: proves the crash trace works
};

// Parses argv. Returns the exit code to leave with (0 for --help/--version, 2 for a bad option)
// when the program should not run; prints usage or the error itself.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);
