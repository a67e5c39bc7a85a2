/*
 * Maps each defender type to the function that makes its brain, using one array slot per entry in
 * kDefenderTypeNames. Register fills a slot and Create calls what it finds there, so registration
 * has to come first.
 */
#include <fmt/format.h>
#include <array>

#include "engine/core/Errors.h"
#include "game/gameplay/defenders/DefenderBrain.h"

namespace Defenders {

namespace {
// A function-local static is built on the first call, so registering from another file's static
// initialiser works whatever the initialisation order.
std::array<DefenderBrainCreator, kDefenderTypeNames.size()>& Creators() {
    static std::array<DefenderBrainCreator, kDefenderTypeNames.size()> creators{};
    return creators;
}

// One comparison covers both ends of the range: a negative value such as -1 wraps to a huge
// unsigned index and is rejected too.
std::size_t Slot(DefenderType type) {
    auto index = static_cast<std::size_t>(type);
    if (index >= kDefenderTypeNames.size())
        throw engine::ArgumentOutOfRangeError("type",
                                              fmt::format("No defender type {}", static_cast<int>(type)));
    return index;
}
}  // namespace

// Registering a type again replaces its earlier maker.
void DefenderBrainTable::Register(DefenderType type, DefenderBrainCreator creator) {
    Creators()[Slot(type)] = creator;
}

// Answers false for an out-of-range type, where Slot would throw.
bool DefenderBrainTable::IsRegistered(DefenderType type) {
    auto index = static_cast<std::size_t>(type);
    return index < kDefenderTypeNames.size() && Creators()[index] != nullptr;
}

std::unique_ptr<DefenderBrain> DefenderBrainTable::Create(DefenderType type,
                                                          const DefenderBrainContext& context) {
    DefenderBrainCreator creator = Creators()[Slot(type)];
    if (!creator)
        throw engine::InvalidOperationError(
            fmt::format("No brain class was registered for {}", ToString(type)));
    return creator(context);
}

}  // namespace Defenders
