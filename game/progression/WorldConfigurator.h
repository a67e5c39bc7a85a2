#pragma once
// Names the season and road layout of a level, finds that environment among the level's dressings
// and, above all, tells the level which Shelter is the live one (each season has its own).
// UpdateLinks only chooses; SetCurrent also shows the choice and hides the rest (for authoring:
// levels arrive with the right dressing already active).
#include <vector>

#include "engine/runtime/Component.h"
#include "game/progression/EnvironmentProvider.h"

class WorldConfigurator : public engine::Component {
public:
    // The first provider of `type`, or null.
    EnvironmentProvider* GetProvider(EnvironmentGlobalType type) const;
    void UpdateLinks();
    void SetCurrent();

    EnvironmentProvider* CurrentEnvironmentProvider() const { return _currentEnvironmentProvider.Get(); }
    const EnvironmentVariant* CurrentEnvironmentVariant() const {
        return _currentEnvironmentProvider ? _currentEnvironmentVariant : nullptr;
    }
    // The chosen season's Shelter. A level without a provider for its season is broken content:
    // an invalid-operation error naming the level's node and the season.
    Gameplay::Entities::Shelter& CurrentShelter() const;

    EnvironmentGlobalType GlobalType() const { return _globalType; }
    EnvironmentVariantType VariantType() const { return _variantType; }

    // Editor-set.
    EnvironmentGlobalType _globalType = EnvironmentGlobalType::Summer;
    EnvironmentVariantType _variantType = EnvironmentVariantType::DirectRoad;
    std::vector<engine::Ref<EnvironmentProvider>> _providers;

private:
    engine::Ref<EnvironmentProvider> _currentEnvironmentProvider;
    EnvironmentVariant* _currentEnvironmentVariant = nullptr;  // inside the current provider
};
