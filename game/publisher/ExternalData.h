#pragma once
// Owns the kit's two records and their files in the player's data folder ("identifier.uid",
// "statsInfo.uid"). Both are loaded on first use and written atomically (a crash mid-write keeps
// the old file, so the player never loses the id). A file that cannot be decoded gets one warning,
// is moved aside, is reported as an analytics event, and a fresh record takes its place.
#include <filesystem>
#include <optional>
#include <string>

#include "game/publisher/AnonymusUserData.h"

namespace Publisher {

class ExternalData {
public:
    // True when no user file existed at the first read; stays true for the whole run.
    static bool IsFirstLaunch();
    static AnonymusUserData& AnonUserData();
    static AnonStatisticsData& StatsData();
    // Creates the user record with `uuid` (a manual start); an existing file wins, with a log line.
    static AnonymusUserData& CreateAnonUserData(const std::string& uuid);

    static std::filesystem::path AnonUserDataPath();
    static std::filesystem::path StatsPath();
    static bool IsAnonUserDataFileExist();
    static bool IsStatsFileExist();
    // Read straight from the file (the developer commands); a damaged file is handled as above
    // and answers nothing.
    static std::optional<AnonymusUserData> ReadAnonUserDataFromFile();
    static std::optional<AnonStatisticsData> ReadStatsDataFromFile();

    // Atomic writes; a failure is logged as an error and the record stays in memory.
    static void SaveAnonUserData();
    static void SaveStatsData();

    static void Reset();  // forgets the loaded records (a new run, tests)
};

}  // namespace Publisher
