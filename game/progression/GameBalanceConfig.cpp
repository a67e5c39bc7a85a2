/*
 * Loads the balance on demand into one static pointer, which Instance() and ResetInstance() both
 * reach through Shared().
 */
#include "game/progression/GameBalanceConfig.h"

#include <memory>

#include "game/content/ContentRoot.h"
#include "game/content/GameBalanceConfigLoader.h"

namespace {
std::unique_ptr<GameBalanceConfig>& Shared() {
    static std::unique_ptr<GameBalanceConfig> instance;
    return instance;
}
}  // namespace

GameBalanceConfig& GameBalanceConfig::Instance() {
    auto& instance = Shared();
    // The assignment comes after the load, so a load that throws leaves the pointer null.
    if (!instance)
        instance = std::make_unique<GameBalanceConfig>(
            game::LoadGameBalanceConfig(game::ContentFile(game::kBalanceContentFile)));
    return *instance;
}

void GameBalanceConfig::ResetInstance() {
    Shared().reset();
}
