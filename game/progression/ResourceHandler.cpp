/*
 * Keeps the resource counters in one static map and announces their changes through events. Reads
 * and changes go through GetCounter, which loads a missing counter with ReadCounter. A change
 * raises its added or subtracted event first, then sets the counter, raises OnValueChanged and, if
 * asked, saves.
 */
#include "game/progression/ResourceHandler.h"

#include <limits>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

std::map<ResourceHandler::ResourceType, std::unique_ptr<ResourceHandler::Counter>>&
ResourceHandler::Resources() {
    static std::map<ResourceType, std::unique_ptr<Counter>> resources;
    return resources;
}

// An amount below 0 can only come from an edited store; the player goes on from 0 (the store keeps
// the old amount until the counter is saved).
std::unique_ptr<ResourceHandler::Counter> ResourceHandler::ReadCounter(ResourceType type) {
    auto counter = std::make_unique<Counter>(std::string(Enums::ToString(type)));
    if (const int stored = counter->Value(); stored < 0) {
        if (engine::KeyValueStore::Current().FirstReportOf(counter->FullKey()))
            engine::Log::Warning("Saved {} is {}, below 0; playing with 0", counter->FullKey(), stored);
        // Changes just the counter in memory; there is no Save here.
        counter->SetValue(0);
    }
    return counter;
}

ResourceHandler::Counter& ResourceHandler::GetCounter(ResourceType type) {
    // Indexing creates an empty slot for a new type; the null check fills it, also on a later call
    // if ReadCounter threw.
    auto& slot = Resources()[type];
    if (!slot) slot = ReadCounter(type);
    return *slot;
}

void ResourceHandler::AddResource(ResourceType type, int addedValue, bool autoSave,
                                  engine::Vector3 screenPosition) {
    Counter& counter = GetCounter(type);
    if (addedValue < 0)
        throw engine::ArgumentOutOfRangeError("addedValue", "ArgumentOutOfRange_BadAddedValue");
    OnValueAdded.Raise(type, addedValue, screenPosition);
    // Read after OnValueAdded, so a change made by a listener is counted. The sum is widened to
    // avoid int overflow: 2147483000 + 1000 gives 2147484000, which is then cut to 2147483647.
    const long long total = static_cast<long long>(counter.Value()) + addedValue;
    const int newValue =
        total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(total);
    counter.SetValue(newValue);
    OnValueChanged.Raise(type, newValue);
    if (autoSave) counter.Save();
}

bool ResourceHandler::TrySubtractResource(ResourceType type, int subtractValue, bool autoSave) {
    Counter& counter = GetCounter(type);
    if (subtractValue < 0)
        throw engine::ArgumentOutOfRangeError("subtractValue", "ArgumentOutOfRange_BadSubtractedValue");
    const long long rest = static_cast<long long>(counter.Value()) - subtractValue;
    // Must precede the events: with 100 held, a price of 150 leaves -50 and nothing is announced.
    // Spending exactly 100 passes.
    if (rest < 0) return false;
    OnValueSubtracted.Raise(type, subtractValue);
    counter.SetValue(static_cast<int>(rest));
    OnValueChanged.Raise(type, static_cast<int>(rest));
    if (autoSave) counter.Save();
    return true;
}

int ResourceHandler::GetResourceCount(ResourceType type) {
    return GetCounter(type).Value();
}

void ResourceHandler::SaveData(ResourceType type) {
    // Uses find, not GetCounter, so saving a type that was not used yet creates no counter.
    auto it = Resources().find(type);
    if (it != Resources().end()) it->second->Save();
}

void ResourceHandler::SaveData() {
    for (auto& [type, counter] : Resources()) counter->Save();
}

void ResourceHandler::LoadData(ResourceType type) {
    auto fresh = ReadCounter(type);
    const int value = fresh->Value();
    auto& slot = Resources()[type];
    // An existing counter keeps its identity and takes the value; the fresh one is then dropped.
    if (slot)
        slot->SetValue(value);
    else
        slot = std::move(fresh);
    OnValueSet.Raise(type, value);
}

void ResourceHandler::LoadAllData() {
    for (ResourceType type : Enums::kResourceTypes) LoadData(type);
}

void ResourceHandler::ResetAllData() {
    // Subtracting the full count always leaves 0; a counter already at 0 still raises both events
    // and is saved.
    for (ResourceType type : Enums::kResourceTypes) TrySubtractResource(type, GetResourceCount(type), true);
}

void ResourceHandler::ForgetCounters() {
    Resources().clear();
}
