// The entity tables (content/entities): data providers, links and icon maps. The same bytes go
// through every one of the nine loaders.
#include "engine/core/Errors.h"
#include "fuzz/FuzzInput.h"
#include "game/gameplay/entities/factories/DefenderDataProvider.h"
#include "game/gameplay/entities/factories/DefenderIconsMap.h"
#include "game/gameplay/entities/factories/DefenderLinksMap.h"
#include "game/gameplay/entities/factories/EntityIconsMap.h"
#include "game/gameplay/entities/factories/EntityLinksMap.h"
#include "game/gameplay/entities/factories/ObstacleDataProvider.h"
#include "game/gameplay/entities/factories/ObstacleIconsMap.h"
#include "game/gameplay/entities/factories/ObstacleLinksMap.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"

namespace {
// Table needs a static Load that takes a file path; its result is dropped. The try block is per
// table, so a ContentError from one loader does not keep the file from the next: input that
// UnitDataProvider refuses still reaches the other eight.
template <class Table>
void Read(const std::string& file) {
    try {
        Table::Load(file);
    } catch (const engine::ContentError&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Gameplay::Entities;
    fuzzsupport::SetUpOnce();
    // The loaders take a path rather than text, so the bytes are written once and the nine calls
    // share that file.
    const std::string file = fuzzsupport::WriteScratch(data, size, "entities.json");
    Read<UnitDataProvider>(file);
    Read<ObstacleDataProvider>(file);
    Read<DefenderDataProvider>(file);
    Read<EntityLinksMap>(file);
    Read<ObstacleLinksMap>(file);
    Read<DefenderLinksMap>(file);
    Read<EntityIconsMap>(file);
    Read<ObstacleIconsMap>(file);
    Read<DefenderIconsMap>(file);
    return 0;
}
