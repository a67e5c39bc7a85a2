#pragma once
// The player's progress, read from and written to the current key–value store on every call
// (no copy in memory). Each setter flushes the store at once. A stored value of another type or
// out of range (an edited or damaged store) reads as the default or the nearest sound value, with
// a warning; the store keeps it until the game writes the key.

class Statistics {
public:
    static int PlayerLevel();  // level number shown to the player: completed levels + 1, at least 1
    static void SetPlayerLevel(int value);
    static int CurrentLevelIndex();  // zero-based position in the level manager's list
    static void SetCurrentLevelIndex(int value);
    static bool AllLevelsCompleted();
    static void SetAllLevelsCompleted(bool value);
    // The upgrade levels: at least 1.
    static int ShelterLevel();
    static void SetShelterLevel(int value);
    static int EnergyLevel();
    static void SetEnergyLevel(int value);
    static int EarningsLevel();
    static void SetEarningsLevel(int value);
};
