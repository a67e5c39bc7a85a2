// Replay files (--replay). Whatever reads must be playable: events in order, inside the recorded
// frames. The version and content hash the corpus carries are the ones passed here.
#include <cstdlib>

#include "app/ReplayFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::SetUpOnce();
    try {
        const ReplayFile replay = ReplayFile::Parse(fuzzsupport::Text(data, size), "replay.json", "0", "c");
        double last = 0;
        for (const auto& e : replay.input.Events()) {
            if (e.at < last || e.at >= replay.frames) std::abort();
            last = e.at;
        }
    } catch (const ReplayError&) {
        return 0;
    }
    return 0;
}
