#include "game/progression/ResourceHandler.h"

#include <limits>
#include <string>

#include "engine/core/Errors.h"

std::map<ResourceHandler::ResourceType, std::unique_ptr<ResourceHandler::Counter>>&
ResourceHandler::Resources() {
    static std::map<ResourceType, std::unique_ptr<Counter>> resources;
    return resources;
}

ResourceHandler::Counter& ResourceHandler::GetCounter(ResourceType type) {
    auto& slot = Resources()[type];
    if (!slot) slot = std::make_unique<Counter>(std::string(Enums::ToString(type)));
    return *slot;
}

void ResourceHandler::AddResource(ResourceType type, int addedValue, bool autoSave,
                                  engine::Vector3 screenPosition) {
    Counter& counter = GetCounter(type);
    if (addedValue < 0)
        throw engine::ArgumentOutOfRangeError("addedValue", "ArgumentOutOfRange_BadAddedValue");
    OnValueAdded.Raise(type, addedValue, screenPosition);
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
    auto it = Resources().find(type);
    if (it != Resources().end()) it->second->Save();
}

void ResourceHandler::SaveData() {
    for (auto& [type, counter] : Resources()) counter->Save();
}

void ResourceHandler::LoadData(ResourceType type) {
    auto fresh = std::make_unique<Counter>(std::string(Enums::ToString(type)));
    const int value = fresh->Value();
    auto& slot = Resources()[type];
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
    for (ResourceType type : Enums::kResourceTypes) TrySubtractResource(type, GetResourceCount(type), true);
}

void ResourceHandler::ForgetCounters() {
    Resources().clear();
}
