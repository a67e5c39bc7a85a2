// Both level lists (content/levels/scenes.json and templates.json): the same bytes through each
// loader, which also checks every level the list names against the real content.
#include "engine/core/Errors.h"
#include "fuzz/FuzzInput.h"
#include "game/content/LevelListsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::SetUpOnce();
    const std::string file = fuzzsupport::WriteScratch(data, size, "levels.json");
    try {
        game::LoadScenesContainer(file);
    } catch (const engine::ContentError&) {
    }
    try {
        game::LoadTemplatesContainer(file);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
