#pragma once
// A level-indexed unlock schedule. Nothing is stored: answers follow from Statistics::PlayerLevel
// each time they are asked. List order matters: it is the order of the available cards.
#include <vector>

#include "game/progression/UnlockElement.h"
#include "game/progression/UnlockWish.h"

class Unlocker {
public:
    Unlocker() = default;
    explicit Unlocker(std::vector<UnlockElement> unlockList) : _unlockList(std::move(unlockList)) {}

    const std::vector<UnlockElement>& UnlockList() const { return _unlockList; }

    // The first entry whose level is exactly the player's level (what the unlock windows announce).
    // `unlockElement` points into this schedule, or is null when the answer is false.
    bool HasUnlock(const UnlockElement*& unlockElement) const;
    // Whether some entry of the wish's kind and type has a level not above the player's level.
    // A wish of kind None is never unlocked.
    bool IsUnlock(const UnlockWish& unlockWish) const;

private:
    std::vector<UnlockElement> _unlockList;
};
