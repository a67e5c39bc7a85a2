#pragma once
// The game booted as a player boots it (start scene, game scene, the first campaign level with its
// own scope) on a store in memory, for benchmarks that measure a real level. The player is past
// the tutorial, so the level waits for StartGameProcess (with the waves the bench gives it)
// instead of starting itself with its own. The including target
// defines SHELTERLINE_CONTENT_DIR and links the game.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/content/BuildListLoader.h"
#include "game/content/ContentRoot.h"
#include "game/gameplay/level/Level.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/installers/CompositionRoot.h"
#include "game/infrastructure/installers/LevelContext.h"
#include "game/progression/Settings.h"

namespace benchsupport {

struct BootedLevel {
    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope storeScope{store};
    engine::Runtime rt;
    Gameplay::Level* level = nullptr;

    // Steps frames of `frame` seconds until the level has loaded (two seconds at most).
    explicit BootedLevel(float frame) {
        engine::Log::SetConsoleEnabled(false);
        Settings::SetVibrationEnabled(false);
        engine::Random::Global().Seed(1);
        engine::Time::SetFixedDeltaTime(frame);
        store.SetInt("BoolDataValue FirstStage", 1);
        game::SetContentRoot(SHELTERLINE_CONTENT_DIR);
        game::RegisterGameComponents();
        Infrastructure::Installers::CompositionRoot::Attach(rt);
        rt.Scenes().SetBuildList(game::LoadBuildList(game::ContentRoot()));
        rt.Scenes().LoadSceneImmediate(0);
        for (int i = 0; i < 120 && !(level && level->IsLoaded()); ++i) {
            rt.Step(frame);
            auto* controller = rt.Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
            level = controller && controller->Current() ? controller->Current()->CurrentLevel() : nullptr;
        }
    }

    // The level's own scope, where its systems resolve.
    engine::di::Container& Scope() const {
        return *level->GetNode().GetComponent<Infrastructure::Installers::LevelContext>()->Scope();
    }
};

}  // namespace benchsupport
