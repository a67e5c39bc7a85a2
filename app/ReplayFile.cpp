/*
 * Turns a recorded run into JSON and back, and turns down a recording whose version or content
 * hash differs from the caller's. Load only reads the bytes; Parse makes the checks and reports
 * each failure as a ReplayError naming the file. Save writes the same six keys that Parse accepts,
 * so the two must change together.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Fnv1a.h"
#include "engine/storage/JsonView.h"
#include "engine/storage/WholeFile.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string ReplayFile::HashContent(const std::filesystem::path& contentDir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration order is unspecified, so without the sort equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    engine::Fnv1a h;
    for (const auto& file : files) {
        // The relative path with forward slashes keeps the folder's location and the platform's
        // separator out of the hash.
        h.AddPiece(std::filesystem::relative(file, contentDir).generic_string());
        h.AddPiece(ReadAll(file));
    }
    // Sixteen digits and the terminator; zero padding turns 0x2a into 000000000000002a.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.Value()));
    return hex;
}

ReplayFile ReplayFile::Parse(const std::string& text, const std::string& file,
                             const std::string& programVersion, const std::string& contentHash) {
    const auto fail = [&](const std::string& problem) {
        return ReplayError("replay " + file + ": " + problem);
    };
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw fail("not a complete JSON file (truncated or damaged)");
    try {
        engine::JsonView root(doc, file);
        root.RequireOnly({"replay", "version", "content", "seed", "frames", "input"});
        if (root["replay"].Int() != kFormat) root["replay"].Fail("unknown replay format");
        ReplayFile replay;
        replay.version = root["version"].NonEmptyString();
        replay.contentHash = root["content"].NonEmptyString();
        // Compared before the input is parsed, so a recording from another version is reported as
        // such, not as a malformed field.
        if (replay.version != programVersion)
            throw fail("recorded by version " + replay.version + ", this is version " + programVersion);
        if (replay.contentHash != contentHash)
            throw fail("recorded with other content (content hash " + replay.contentHash +
                       ", this content is " + contentHash + ")");
        // Taken from the raw JSON to keep the full 64-bit range; -1 and 1.5 are both refused.
        const nlohmann::json& seed = doc["seed"];
        if (!seed.is_number_unsigned()) root["seed"].Fail("expected a whole number of 0 or more");
        replay.seed = seed.get<std::uint64_t>();
        replay.frames = root["frames"].Int();
        if (replay.frames < 0) root["frames"].Fail("expected 0 frames or more");
        replay.input = engine::ScriptedInputSource::FromJson(root["input"]);
        if (replay.input.Clock() != engine::ScriptClock::Frames)
            root["input"].Fail("expected a frames clock");
        // Frames count from 0: with 3600 frames an event at 3599 passes and one at 3600 fails.
        // Checking just the last event relies on their being in ascending order.
        if (!replay.input.Events().empty() && replay.input.Events().back().at >= replay.frames)
            root["input"].Fail("an event comes after the last recorded frame");
        return replay;
    } catch (const engine::ContentError& e) {
        throw fail(e.what());
    }
}

ReplayFile ReplayFile::Load(const std::string& file, const std::string& programVersion,
                            const std::string& contentHash) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError("replay " + file + ": cannot be read");
    std::ostringstream text;
    // An empty file leaves the text empty, which Parse rejects as incomplete JSON.
    text << in.rdbuf();
    return Parse(text.str(), file, programVersion, contentHash);
}

void ReplayFile::Save(const std::string& file) const {
    nlohmann::json doc{{"replay", kFormat}, {"version", version}, {"content", contentHash},
                       {"seed", seed},      {"frames", frames},   {"input", input.ToJson()}};
    engine::WriteWholeFile(file, doc.dump(1), "replay");
}
