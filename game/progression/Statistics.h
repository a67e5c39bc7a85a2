#pragma once
// The player's progress, read from and written to the current key–value store on every call
// (no copy in memory). Each setter flushes the store at once.

class Statistics {
public:
    static int PlayerLevel();  // level number shown to the player: completed levels + 1
    static void SetPlayerLevel(int value);
    static int CurrentLevelIndex();  // zero-based position in the level manager's list
    static void SetCurrentLevelIndex(int value);
    static bool AllLevelsCompleted();
    static void SetAllLevelsCompleted(bool value);
    static int ShelterLevel();
    static void SetShelterLevel(int value);
    static int EnergyLevel();
    static void SetEnergyLevel(int value);
    static int EarningsLevel();
    static void SetEarningsLevel(int value);
};
