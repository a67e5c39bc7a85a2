#pragma once
// A recorded game: the pointer input by frame, with what it was played on (seed, program version,
// a hash of the content), so a replay either reproduces the run or refuses to start.
//
// File (JSON): {"replay": 1, "version": "0.1.0", "content": "9f3c...", "seed": 1, "frames": 3600,
//               "input": {"clock": "frames", "events": [...]}}   (input: see ScriptedInputSource)
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/input/ScriptedInputSource.h"

// The file cannot be replayed here; what() names the file and the problem.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayFile {
    static constexpr int kFormat = 1;

    std::string version;
    std::string contentHash;
    std::uint64_t seed = 1;
    int frames = 0;  // frames the recorded run lasted; the replay runs as many
    engine::ScriptedInputSource input;

    // Reads and checks a file against this program and content; throws ReplayError.
    static ReplayFile Load(const std::string& file, const std::string& programVersion,
                           const std::string& contentHash);
    static ReplayFile Parse(const std::string& text, const std::string& file,
                            const std::string& programVersion, const std::string& contentHash);
    // Writes all or nothing; throws std::runtime_error naming the file.
    void Save(const std::string& file) const;

    // Hash of every file under the content folder (names and bytes, in name order), as hex.
    static std::string HashContent(const std::filesystem::path& contentDir);
};
