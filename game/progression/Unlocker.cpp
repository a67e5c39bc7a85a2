/*
 * Answers unlock questions by scanning the schedule from the front against the player's level,
 * which is read once per call.
 */
#include "game/progression/Unlocker.h"

#include "game/progression/Statistics.h"

namespace {
// Looks only at the field chosen by the wish's kind and ignores the entry's own kind, so IsUnlock
// compares the kinds first.
bool SameType(const UnlockElement& element, const UnlockWish& wish) {
    switch (wish.UnlockType()) {
        case UnlockType::Agent:
            return element.AgentType() == wish.AgentType();
        case UnlockType::Obstacle:
            return element.ObstacleType() == wish.ObstacleType();
        case UnlockType::Defender:
            return element.DefenderType() == wish.DefenderType();
        case UnlockType::None:
            break;
    }
    return false;
}
}  // namespace

bool Unlocker::HasUnlock(const UnlockElement*& unlockElement) const {
    const int playerLevel = Statistics::PlayerLevel();
    for (const UnlockElement& element : _unlockList) {
        if (element.Level() == playerLevel) {
            // Points into the list itself, so the result must not outlive this Unlocker.
            unlockElement = &element;
            return true;
        }
    }
    unlockElement = nullptr;
    return false;
}

bool Unlocker::IsUnlock(const UnlockWish& unlockWish) const {
    if (unlockWish.UnlockType() == UnlockType::None) return false;
    const int playerLevel = Statistics::PlayerLevel();
    for (const UnlockElement& element : _unlockList) {
        // With one type listed at levels 3 and 5, a player at level 4 has it through the first
        // entry.
        if (element.UnlockType() == unlockWish.UnlockType() && SameType(element, unlockWish) &&
            element.Level() <= playerLevel)
            return true;
    }
    return false;
}
