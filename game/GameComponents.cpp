/*
 * Binds the type names that content files use to C++ components, and the keys under each type to
 * members, by filling the one engine::ComponentRegistry. RegisterGameComponents is the way in: it
 * runs the engine modules first, then the game's own, and calls three local helpers for the level
 * flow, the installers and the level. In a helper, Register opens a chain and each Field ties a
 * key to a member pointer or a setter. Two types also hand their Construct method to engine::di.
 * Type names and keys are plain strings: the compiler checks the member, but not the spelling that
 * content has to match.
 */
#include "game/GameComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/di/ComponentInjection.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/devtools/DevToolsComponents.h"
#include "game/gameplay/GameSpeedButton.h"
#include "game/gameplay/GameSpeedControl.h"
#include "game/gameplay/entities/EntityComponents.h"
#include "game/gameplay/entities/attackers/AttackerComponents.h"
#include "game/gameplay/entities/brains/RegisterBrains.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/gameplay/waves/PointerSystem.h"
#include "game/gameplay/waves/WaveComponents.h"
#include "game/infrastructure/Fireworks.h"
#include "game/infrastructure/InterfaceField.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/Loader.h"
#include "game/infrastructure/MainController.h"
#include "game/infrastructure/SceneBasedLevelManager.h"
#include "game/infrastructure/TemplateBasedLevelHolder.h"
#include "game/infrastructure/TemplateBasedLevelManager.h"
#include "game/infrastructure/installers/ConfigsInstaller.h"
#include "game/infrastructure/installers/GameContext.h"
#include "game/infrastructure/installers/GameInstaller.h"
#include "game/infrastructure/installers/LevelContext.h"
#include "game/infrastructure/installers/LevelInstaller.h"
#include "game/infrastructure/installers/UIInstaller.h"
#include "game/progression/WorldComponents.h"
#include "game/progression/WorldConfigurator.h"
#include "game/publisher/PublisherComponents.h"
#include "game/tutorial/TutorialComponents.h"
#include "game/ui/DrawingInputZone.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/HandComponents.h"
#include "game/ui/PromptComponents.h"
#include "game/ui/SceneUI.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/hands/HandView.h"
#include "game/ui/resources/EarningsDisplayer.h"
#include "game/ui/resources/EnergyEarningsDisplay.h"
#include "game/ui/resources/ResourceView.h"
#include "game/ui/waves/WavesProgressBar.h"

namespace game {

namespace {

// The shared field of both level managers, as a member of the registered type.
template <class Manager>
bool Manager::*Randomizer() {
    // The member belongs to LevelManagerBase, so even
    // &Manager::_levelRandomizerAfterAllLevelsCompleted would have the type bool
    // LevelManagerBase::*. The cast changes the class part to Manager, the type being registered.
    // C++ allows this step from base to derived only while the base is unambiguous and not
    // virtual, so changing how the managers inherit can stop this line from compiling.
    return static_cast<bool Manager::*>(
        &Infrastructure::LevelManagerBase::_levelRandomizerAfterAllLevelsCompleted);
}

// Both level managers are registered whatever _baseType will say, because that choice is content
// data and is not known at this point.
void RegisterLevelFlow(engine::ComponentRegistry& registry) {
    using namespace Infrastructure;
    // Registered without a Field, as are TemplateBasedLevelHolder and Fireworks below: content can
    // name the type, but no key is bound to it here.
    registry.Register<Loader>("Loader");
    registry.Register<LevelManagerController>("LevelManagerController")
        .Field("_baseType", [](LevelManagerController& c, const engine::JsonView& v, engine::BuildContext&) {
            // Content holds a name while the member is an enum, hence a setter in place of a
            // member pointer. What Enum returns is cast directly, with no table in between, so the
            // order of the names has to agree with the values of LevelManagerBaseType. Reordering
            // either side alone would select the wrong manager without a compile error.
            c._baseType = static_cast<LevelManagerBaseType>(v.Enum({"Templates", "Scenes"}));
        });
    registry.Register<SceneBasedLevelManager>("SceneBasedLevelManager")
        .Field("_levelRandomizerAfterAllLevelsCompleted", Randomizer<SceneBasedLevelManager>());
    // Shares the randomizer key with the scene-based manager, but _levelParent is bound for this
    // manager alone.
    registry.Register<TemplateBasedLevelManager>("TemplateBasedLevelManager")
        .Field("_levelRandomizerAfterAllLevelsCompleted", Randomizer<TemplateBasedLevelManager>())
        .Field("_levelParent", &TemplateBasedLevelManager::_levelParent);
    // Construct is registered apart from the fields: the chain above covers what content supplies,
    // this call what injection supplies.
    engine::di::RegisterConstruct<TemplateBasedLevelManager>(&TemplateBasedLevelManager::Construct);
    registry.Register<TemplateBasedLevelHolder>("TemplateBasedLevelHolder");
    registry.Register<Fireworks>("Fireworks");
    // Two of the members are wrapped in InterfaceField while _levelManagerController is bound by
    // its plain member pointer. When a member's type changes, check which of the two forms it
    // needs.
    registry.Register<MainController>("MainController")
        .Field("_sceneUI", InterfaceField(&MainController::_sceneUI))
        .Field("_levelManagerController", &MainController::_levelManagerController)
        .Field("_fireworksParticleSystem", InterfaceField(&MainController::_fireworksParticleSystem));
}

// The contexts and the game-wide installers have no keys bound here; only LevelInstaller and
// UIInstaller receive fields from content.
void RegisterScopes(engine::ComponentRegistry& registry) {
    using namespace Infrastructure::Installers;
    registry.Register<GameContext>("GameContext");
    registry.Register<GameInstaller>("GameInstaller");
    registry.Register<ConfigsInstaller>("ConfigsInstaller");
    registry.Register<LevelContext>("LevelContext");
    registry.Register<LevelInstaller>("LevelInstaller")
        .Field("_worldConfigurator", &LevelInstaller::_worldConfigurator)
        .Field("_enemyWaveSystem", &LevelInstaller::_enemyWaveSystem)
        .Field("_unitPlacementLayerMask", &LevelInstaller::_unitPlacementLayerMask);
    // A new UI member for this installer needs three edits that agree: the member, its Field here,
    // and the key in the content that names UIInstaller.
    registry.Register<UIInstaller>("UIInstaller")
        .Field("_ui", &UIInstaller::_ui)
        .Field("_energyEarningsDisplay", &UIInstaller::_energyEarningsDisplay)
        .Field("_wavesProgressBar", &UIInstaller::_wavesProgressBar)
        .Field("_upgradeWindow", &UIInstaller::_upgradeWindow)
        .Field("_pointerSystem", &UIInstaller::_pointerSystem)
        .Field("_drawingZone", &UIInstaller::_drawingZone)
        .Field("_handView", &UIInstaller::_handView)
        .Field("_resourceView", &UIInstaller::_resourceView);
}

// Covers more than the Level type: the wave components, the game speed controls and the two
// earnings displays are registered from here too, so look here when one of them seems absent from
// the main list.
void RegisterLevel(engine::ComponentRegistry& registry) {
    using namespace Gameplay;
    registry.Register<Level>("Level")
        .Field("_unitsNavMeshSurface", &Level::_unitsNavMeshSurface)
        .Field("_enemiesNavMeshSurface", &Level::_enemiesNavMeshSurface);
    engine::di::RegisterConstruct<Level>(&Level::Construct);
    // The wave types enter only through this call; RegisterGameComponents does not list them
    // itself. It takes no registry argument, unlike the helper around it.
    RegisterWaveComponents();
    registry.Register<GameSpeedControl>("GameSpeedControl")
        .Field("_levelManager", &GameSpeedControl::_levelManager)
        .Field("_battleControls", &GameSpeedControl::_battleControls);
    registry.Register<GameSpeedButton>("GameSpeedButton")
        .Field("_action", &GameSpeedButton::_action)
        .Field("_button", &GameSpeedButton::_button)
        .Field("_icon", &GameSpeedButton::_icon)
        .Field("_caption", &GameSpeedButton::_caption);
    // These two displays live in the UI namespace but are bound here, not in a function of that
    // namespace.
    registry.Register<UI::EnergyEarningsDisplay>("EnergyEarningsDisplay")
        .Field("_parent", &UI::EnergyEarningsDisplay::_parent)
        .Field("_template", &UI::EnergyEarningsDisplay::_template)
        .Field("_showDuration", &UI::EnergyEarningsDisplay::_showDuration)
        .Field("_scaleFactor", &UI::EnergyEarningsDisplay::_scaleFactor);
    registry.Register<UI::EarningsDisplayer>("EarningsDisplayer")
        .Field("_scalingPart", &UI::EarningsDisplayer::_scalingPart)
        .Field("_amountValue", &UI::EarningsDisplayer::_amountValue);
}

}  // namespace

void RegisterGameComponents() {
    // Only some of the calls below receive this reference. The others take no argument, so
    // pointing this variable at another registry would not redirect them.
    auto& registry = engine::ComponentRegistry::Instance();
    // The engine's kinds that entity templates and levels name (colliders, renderers, animators).
    engine::RegisterPhysicsComponents();
    engine::RegisterNavigationComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimationComponents(registry);
    engine::RegisterEffectsComponents(registry);
    Gameplay::Entities::RegisterEntityComponents();
    Gameplay::Entities::RegisterObstacleComponents();
    RegisterWorldComponents();
    Gameplay::Entities::RegisterAttackerComponents();
    // The local helpers get the registry passed in and keep their using directives inside their
    // own bodies, so the names of one namespace do not reach the others.
    RegisterLevelFlow(registry);
    RegisterScopes(registry);
    RegisterLevel(registry);
    Gameplay::Entities::RegisterBrains();
    UI::RegisterHandComponents();
    Tutorial::RegisterTutorialComponents();
    Publisher::RegisterPublisherComponents();
    RegisterPromptComponents();
    RegisterDevToolsComponents();
    UI::RegisterGameUiComponents(registry);
}

}  // namespace game
