/*
 * Holds the shared list of level templates and registers them with a template library. Instance
 * creates the list on demand and ResetInstance drops it, which invalidates references handed out
 * earlier. LoadInto can be repeated on the same library.
 */
#include "game/infrastructure/TemplatesContainer.h"

#include <memory>

#include "engine/runtime/TemplateLibrary.h"
#include "game/content/ContentRoot.h"
#include "game/content/LevelListsLoader.h"

namespace Infrastructure {

namespace {
std::unique_ptr<TemplatesContainer>& Shared() {
    static std::unique_ptr<TemplatesContainer> instance;
    return instance;
}
}  // namespace

TemplatesContainer& TemplatesContainer::Instance() {
    auto& instance = Shared();
    if (!instance)
        instance = std::make_unique<TemplatesContainer>(
            game::LoadTemplatesContainer(game::ContentFile(game::kTemplatesContainerFile)));
    return *instance;
}

void TemplatesContainer::ResetInstance() {
    Shared().reset();
}

void TemplatesContainer::LoadInto(engine::TemplateLibrary& library) const {
    // The name alone is the key: a name already in the library is skipped even if its file
    // differs.
    for (const LevelTemplate& level : levels)
        if (!library.Has(level.name)) library.LoadFile(level.file, level.name);
    if (!debugLevel.name.empty() && !library.Has(debugLevel.name))
        library.LoadFile(debugLevel.file, debugLevel.name);
}

}  // namespace Infrastructure
