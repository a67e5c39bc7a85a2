// The balance configuration (content/balance.json) through its loader.
#include "engine/core/Errors.h"
#include "fuzz/FuzzInput.h"
#include "game/content/GameBalanceConfigLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::SetUpOnce();
    try {
        game::ParseGameBalanceConfig(fuzzsupport::Text(data, size), "balance.json");
    } catch (const engine::ContentError&) {
    }
    // Rejected input returns 0 as well, so libFuzzer may still keep it in the corpus when it
    // reaches new code.
    return 0;
}
