#pragma once
// The money store: one saved int counter per resource type ("IntDataValue Money", ...), created on
// first use and kept for the whole run. Callers decide when a counter is saved; nothing here
// flushes the store.
#include <map>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "game/progression/Enums.h"
#include "game/progression/IntDataValueSavable.h"

class ResourceHandler {
public:
    using ResourceType = Enums::ResourceType;

    // A counter was (re)loaded from the store: (type, value).
    static inline engine::Event<ResourceType, int> OnValueSet;
    // An amount is about to be added: (type, amount, screen position the gain comes from).
    static inline engine::Event<ResourceType, int, engine::Vector3> OnValueAdded;
    // An amount is about to be subtracted: (type, amount).
    static inline engine::Event<ResourceType, int> OnValueSubtracted;
    // A counter has its new value: (type, value).
    static inline engine::Event<ResourceType, int> OnValueChanged;

    // A negative amount throws ArgumentOutOfRangeError. The total saturates at the largest int
    // instead of wrapping negative.
    static void AddResource(ResourceType type, int addedValue, bool autoSave, engine::Vector3 screenPosition);
    // False, with nothing changed and no event, when the counter would go below 0. A negative
    // amount throws ArgumentOutOfRangeError.
    static bool TrySubtractResource(ResourceType type, int subtractValue, bool autoSave);
    static int GetResourceCount(ResourceType type);

    static void SaveData(ResourceType type);
    static void SaveData();
    // Re-reads the stored value; an existing counter is assigned it (its change event fires).
    static void LoadData(ResourceType type);
    static void LoadAllData();
    // Every counter to 0 through a saved subtraction (developer tools).
    static void ResetAllData();

    // Drops the in-memory counters without saving them, so the next use reads the current store
    // again (a switch of store: tests and tools).
    static void ForgetCounters();

private:
    using Counter = Common::SavableValues::IntDataValueSavable;
    static Counter& GetCounter(ResourceType type);
    static std::unique_ptr<Counter> ReadCounter(ResourceType type);
    static std::map<ResourceType, std::unique_ptr<Counter>>& Resources();
};
