/*
 * Turns the wave and pointer fields of level content into components. RegisterWaveComponents gives
 * the component registry a reader for each field. Most are plain member pointers, but "_waves"
 * goes through ReadWave, which fills one EnemyWave and calls ReadPicking and ReadEnemyKind for the
 * enemies in it. Bad values are reported through Fail on the JsonView that holds them, so the
 * error points at the offending value. Spawn points are references, settled after the waves have
 * been read.
 */
#include "game/gameplay/waves/WaveComponents.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/di/ComponentInjection.h"
#include "engine/runtime/ComponentRegistry.h"
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/gameplay/waves/Pointer.h"
#include "game/gameplay/waves/PointerArrow.h"
#include "game/gameplay/waves/PointerSystem.h"

namespace Gameplay {

namespace {

using engine::BuildContext;
using engine::JsonView;

// Zero passes and a negative such as -0.5 fails.
float SecondsAtLeastZero(const JsonView& view) {
    const float value = view.Float();
    if (value < 0) view.Fail(fmt::format("expected a number of seconds of at least 0, got {}", value));
    return value;
}

// A kind the enemies field: a name that is no kind, or a friendly-only kind, would fail mid-level.
Entities::AgentType ReadEnemyKind(const JsonView& view) {
    const auto& names = Entities::kAgentTypeNames;
    // The position of the name in the list becomes the enumerator, so kAgentTypeNames has to keep
    // the order of AgentType.
    const auto type = static_cast<Entities::AgentType>(
        view.Enum(std::vector<std::string_view>(names.begin(), names.end())));
    const auto& enemies = Entities::kEnemyAgentTypes;
    // A correctly spelled name can still be a kind outside kEnemyAgentTypes; the message then
    // lists the accepted kinds.
    if (std::find(enemies.begin(), enemies.end(), type) == enemies.end()) {
        std::string list;
        for (Entities::AgentType kind : enemies)
            list += (list.empty() ? "" : ", ") + std::string(ToString(kind));
        view.Fail(fmt::format("{} is no enemy kind (expected one of: {})", ToString(type), list));
    }
    return type;
}

UnitPicking ReadPicking(const JsonView& view) {
    // Other keys are refused, so a misspelled "_count" is reported as such.
    view.RequireOnly({"agentType", "_count"});
    UnitPicking picking;
    picking.agentType = ReadEnemyKind(view["agentType"]);
    picking._count = view["_count"].Int();
    // A count of 0 is accepted.
    if (picking._count < 0)
        view["_count"].Fail(fmt::format("expected a count of at least 0, got {}", picking._count));
    return picking;
}

void ReadWave(EnemyWave& wave, const JsonView& view, BuildContext& ctx) {
    view.RequireOnly({"_waitingTimeBeforeSpawn", "_intervalToNextWave", "_spawnInterval", "_spawnPoint",
                      "_unitPickingType", "_unitPicking", "_unitPickings"});
    wave._waitingTimeBeforeSpawn = SecondsAtLeastZero(view["_waitingTimeBeforeSpawn"]);
    // 0 means "wait for a clear field"; a negative pause is a typo, not a second spelling of it.
    wave._intervalToNextWave = SecondsAtLeastZero(view["_intervalToNextWave"]);
    wave._spawnInterval = SecondsAtLeastZero(view["_spawnInterval"]);
    const auto& typeNames = kUnitPickingTypeNames;
    // Read before the pickings, because OnlyOne() decides below which of the two must be present.
    // The cast relies on kUnitPickingTypeNames being in enumerator order: "Multiple" at position 1
    // is UnitPickingType::Multiple.
    wave._unitPickingType = static_cast<UnitPickingType>(
        view["_unitPickingType"].Enum(std::vector<std::string_view>(typeNames.begin(), typeNames.end())));
    // The picking the type does not use may be left in by a designer who switched it; it is
    // checked all the same.
    if (wave.OnlyOne() || view.Has("_unitPicking")) wave._unitPicking = ReadPicking(view["_unitPicking"]);
    if (!wave.OnlyOne() || view.Has("_unitPickings")) {
        const JsonView list = view["_unitPickings"];
        // An empty list is refused just when the wave draws from it; a OnlyOne wave may keep an
        // empty leftover.
        if (!wave.OnlyOne() && list.Size() == 0) list.Fail("expected at least one picking");
        wave._unitPickings.clear();
        for (const JsonView& item : list.Items()) wave._unitPickings.push_back(ReadPicking(item));
    }
    const JsonView point = view["_spawnPoint"];
    if (point.IsNull()) point.Fail("expected the path of a node with an EnemySpawnPoint");
    // The reference is filled in later through the address of this member, so the wave must not
    // move after this call.
    engine::detail::ReadValue(wave._spawnPoint, point, ctx);
}

}  // namespace

void RegisterWaveComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<EnemyWaveSystem>("EnemyWaveSystem")
        .Field("_waves", [](EnemyWaveSystem& system, const JsonView& view, BuildContext& ctx) {
            // Sized first: the spawn point references resolve into these elements later.
            system._waves.clear();
            // Changing the size of _waves between here and the end of the build would leave those
            // pending references pointing at freed elements.
            system._waves.resize(view.Size());
            for (std::size_t i = 0; i < system._waves.size(); ++i)
                ReadWave(system._waves[i], view.At(i), ctx);
        });
    // Construct is registered apart from the fields, as the injection entry for the wave system.
    engine::di::RegisterConstruct<EnemyWaveSystem>(&EnemyWaveSystem::Construct);
    registry.Register<EnemySpawnPoint>("EnemySpawnPoint");

    registry.Register<PointerSystem>("PointerSystem")
        .Field("_pointersParent", &PointerSystem::_pointersParent)
        .Field("_template", &PointerSystem::_template)
        .Field("_topAnchor", &PointerSystem::_topAnchor);
    registry.Register<Pointer>("Pointer")
        .Field("_image", &Pointer::_image)
        .Field("_rectTransform", &Pointer::_rectTransform)
        .Field("_height", &Pointer::_height)
        .Field("_topLimit", &Pointer::_topLimit)
        .Field("_widthLimit", &Pointer::_widthLimit)
        .Field("PreserveVerticalRotation", &Pointer::PreserveVerticalRotation)
        .Field("HideSpriteWhenInBounds", &Pointer::HideSpriteWhenInBounds);
    registry.Register<PointerArrow>("PointerArrow")
        .Field("_sprite", &PointerArrow::_sprite)
        .Field("_color", &PointerArrow::_color);
}

}  // namespace Gameplay
