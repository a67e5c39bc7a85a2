/*
 * Switches a level's scenery between seasons and road layouts by activating and deactivating
 * nodes. The configurator picks the provider for its season, the provider picks the variant for
 * the road layout, and enabling follows the same chain. UpdateLinks or SetCurrent must run before
 * CurrentShelter, which uses the stored choice and does not search. References that resolve to
 * null are skipped when nodes are switched.
 */
#include "game/progression/WorldConfigurator.h"

#include <string>

#include "engine/core/Errors.h"
#include "game/gameplay/obstacles/Shelter.h"

// --- EnvironmentVariant ---

void EnvironmentVariant::Enable() {
    for (const auto& object : _objects)
        if (engine::Node* node = object.Get()) node->SetActive(true);
}

void EnvironmentVariant::Disable() {
    for (const auto& object : _objects)
        if (engine::Node* node = object.Get()) node->SetActive(false);
}

// --- EnvironmentProvider ---

EnvironmentVariant* EnvironmentProvider::GetVariant(EnvironmentVariantType type) {
    for (EnvironmentVariant& variant : _variants)
        if (variant.Type() == type) return &variant;
    return nullptr;
}

void EnvironmentProvider::Enable(EnvironmentVariant* variant) {
    // Clearing everything first keeps a previously shown variant from staying beside the new one.
    // Because enabling comes last, an object listed in both the old and the new variant ends up
    // active.
    Disable();
    if (Gameplay::Entities::Shelter* shelter = _shelter.Get()) shelter->GetNode().SetActive(true);
    if (engine::Node* container = _container.Get()) container->SetActive(true);
    // Without a variant, the shelter and the container are still shown, just with no layout
    // objects.
    if (variant) variant->Enable();
}

void EnvironmentProvider::Disable() {
    if (Gameplay::Entities::Shelter* shelter = _shelter.Get()) shelter->GetNode().SetActive(false);
    if (engine::Node* container = _container.Get()) container->SetActive(false);
    for (EnvironmentVariant& variant : _variants) variant.Disable();
}

// --- WorldConfigurator ---

EnvironmentProvider* WorldConfigurator::GetProvider(EnvironmentGlobalType type) const {
    for (const auto& ref : _providers)
        if (EnvironmentProvider* provider = ref.Get(); provider && provider->GlobalType() == type)
            return provider;
    return nullptr;
}

void WorldConfigurator::UpdateLinks() {
    EnvironmentProvider* provider = GetProvider(_globalType);
    _currentEnvironmentProvider = provider;
    // This is a raw pointer into the provider's variant vector, so changing that vector calls for
    // another UpdateLinks.
    _currentEnvironmentVariant = provider ? provider->GetVariant(_variantType) : nullptr;
}

void WorldConfigurator::SetCurrent() {
    // Hides every listed provider, not just the last chosen one, since several may be active when
    // this is called.
    for (const auto& ref : _providers)
        if (EnvironmentProvider* provider = ref.Get()) provider->Disable();
    UpdateLinks();
    if (EnvironmentProvider* provider = _currentEnvironmentProvider.Get())
        provider->Enable(_currentEnvironmentVariant);
}

Gameplay::Entities::Shelter& WorldConfigurator::CurrentShelter() const {
    EnvironmentProvider* provider = _currentEnvironmentProvider.Get();
    // Also reached when no link has been made yet, because the current provider starts out null.
    if (!provider)
        throw engine::InvalidOperationError("WorldConfigurator \"" + GetNode().Name() +
                                            "\" has no environment for " +
                                            std::string(ToString(_globalType)));
    Gameplay::Entities::Shelter* shelter = provider->Shelter();
    if (!shelter)
        throw engine::InvalidOperationError("The " + std::string(ToString(_globalType)) + " environment \"" +
                                            provider->GetNode().Name() + "\" has no Shelter");
    return *shelter;
}
