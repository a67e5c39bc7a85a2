/*
 * Turns the command line into an AppOptions and decides whether the program should run at all.
 * Options are declared first, with their own checks and exclusions, then parsed in one go; the
 * rules that join several options and the values derived from others come last. A field whose
 * option is not given keeps its default from the struct.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Shelterline: draw your defenders on the battlefield and hold the Shelter."};
    app.set_version_flag("--version", std::string("shelterline ") + SHELTERLINE_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
    app.add_option("--frames", options.frames, "Run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir,
                   "Folder for saved progress (default $XDG_DATA_HOME/shelterline)");
    app.add_option("--content", options.contentDir, "Folder of the game's content files");
    app.add_option("--seed", options.seed, "Seed of the random numbers (same seed, same run)");
    std::string size;
    auto* screenshot = app.add_option(
        "--screenshot", options.screenshot,
        "Run --frames frames (or --autoplay --levels N) in a window, then write the last one to this PNG");
    app.add_option("--size", size, "Drawable size of the window, WxH (default: portrait, 85% of the display)")
        ->check([](const std::string& text) {
            // CLI11 takes an empty string from a check as success and any other text as the error
            // message.
            return engine::Screen::ParseSize(text) ? std::string() : "expected WxH, each side 1 to 16384";
        });
    screenshot->excludes("--headless");
    app.add_option("--hash-every", options.hashEvery,
                   "Print a hash of the simulation state every N frames (headless; for determinism checks)")
        ->check(CLI::PositiveNumber);
    auto* record =
        app.add_option("--record", options.record,
                       "Save the pointer input, seed, version and content hash to this file at the end");
    // Exclusions given by name are looked up at once, so --seed and --frames have to be declared
    // above.
    auto* replay =
        app.add_option("--replay", options.replay, "Play a file saved with --record back, headless")
            ->excludes(record)
            ->excludes("--seed")
            ->excludes("--frames")
            ->excludes(screenshot);
    auto* autoplay =
        app.add_flag("--autoplay", options.autoplay,
                     "The built-in player plays through the pointer (in a window the mouse is ignored)")
            ->excludes(replay);
    app.add_option("--levels", options.levels, "With --autoplay: stop once this many levels have ended")
        ->check(CLI::PositiveNumber)
        ->needs(autoplay);
    app.add_option("--report", options.report,
                   "Write the level results (autoplay or replay) as JSON to this file at the end");
    app.add_flag("--dev-crash", options.crashOnPurpose, "Crash after boot (checks the crash trace)")
        ->group("");
    // Help and version are thrown as kinds of ParseError, so their handlers stand before the
    // general one; exit() prints their text and returns 0. For a real error exit() prints the
    // message, but its own code is dropped in favour of 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        std::cerr << app.help();
        return 2;
    }
    // Set after the parse, so it holds whether or not --headless was given as well.
    if (!options.replay.empty()) options.headless = true;
    if (!size.empty()) options.size = *engine::Screen::ParseSize(size);
    // needs() would demand both options together, so this either-or rule is tested by hand.
    if (!options.report.empty() && !options.autoplay && options.replay.empty()) {
        std::cerr << "--report needs --autoplay or --replay\n" << app.help();
        return 2;
    }
    // An autoplay run of N levels ends by itself: its screenshot is its last frame.
    const bool endsByItself = options.autoplay && options.levels > 0;
    // The default of -1 and a plain --frames 0 both fail here, while --autoplay --levels 3 passes
    // with frames still at -1.
    if (!options.screenshot.empty() && options.frames < 1 && !endsByItself) {
        std::cerr << "--screenshot needs --frames N (N >= 1), or --autoplay --levels N\n" << app.help();
        return 2;
    }
    return std::nullopt;
}
