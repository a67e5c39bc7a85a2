/*
 * Loads, creates and saves the user record and the statistics, keeping one copy of each in shared
 * state. The first access reads the file; if that gives nothing, a record is built from the
 * key-value store or from defaults. Accessors return references into the shared state, so a caller
 * changes a record in place and then calls the matching save function.
 */
#include "game/publisher/ExternalData.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DamagedFile.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageError.h"
#include "game/publisher/KitRecordFile.h"
#include "game/publisher/VelmoraEventQueue.h"

namespace Publisher {

namespace {

// An empty member means not loaded, or for firstLaunch not decided yet.
struct State {
    std::optional<bool> firstLaunch;
    std::unique_ptr<AnonymusUserData> user;
    std::unique_ptr<AnonStatisticsData> stats;
};
State& S() {
    static State state;
    return state;
}

engine::KeyValueStore* Store() {
    return engine::KeyValueStore::HasCurrent() ? &engine::KeyValueStore::Current() : nullptr;
}

void Write(const std::filesystem::path& file, const nlohmann::json& record) {
    try {
        engine::Files::WriteWholeAtomic(file, KitRecordFile::Encode(record));
    } catch (const engine::StorageError& e) {
        engine::Log::Error("{}", e.what());
    }
}

// The record in `file`, or nothing when it does not exist or is damaged (then moved aside,
// warned about once, and reported as `corruptEvent`).
template <class Record>
std::optional<Record> Read(const std::filesystem::path& file, const char* corruptEvent) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::optional<Record> record;
    // The size is checked before reading, so an oversized file is never loaded into memory. If the
    // size query fails, file_size returns the largest possible value, and the file is treated as
    // damaged.
    if (std::filesystem::file_size(file, ec) <= KitRecordFile::kMaxBytes)
        if (std::optional<std::string> bytes = engine::Files::ReadWhole(file))
            if (std::optional<nlohmann::json> json = KitRecordFile::Decode(*bytes))
                record = Record::FromJson(*json);
    if (record) return record;
    engine::Log::Warning("====[Failed to parse file! Rebuild!]====");
    // Once the file is moved, later existence checks find nothing and a fresh record can be
    // written under the same name.
    engine::DamagedFile::MoveAsideQuietly(file, "the kit record cannot be decoded");
    auto event = std::make_unique<VelmoraAnalicsEvent>();
    event->m_eventName = corruptEvent;
    VelmoraEventQueue::ScheduleEvent(std::move(event));
    return std::nullopt;
}

// Takes over the id and the consent answer from the key-value store where they are valid. Each
// falls back separately: a bad id gets a new GUID while a stored consent of 2 is kept, and a
// consent of 7 becomes 0.
AnonymusUserData FirstLaunchUser() {
    AnonymusUserData user;
    engine::KeyValueStore* store = Store();
    std::string legacy = store ? store->GetString("UUID") : std::string();
    user.m_uuid = AnonymusUserData::IsGuid(legacy) ? legacy : AnonymusUserData::NewGuid();
    int consent = store ? store->GetInt("cStatus", 0) : 0;
    user.m_consentSatus = consent >= 0 && consent <= 2 ? consent : 0;
    return user;
}

}  // namespace

std::filesystem::path ExternalData::AnonUserDataPath() {
    return engine::Application::Current().DataFolder() / "identifier.uid";
}
std::filesystem::path ExternalData::StatsPath() {
    return engine::Application::Current().DataFolder() / "statsInfo.uid";
}
bool ExternalData::IsAnonUserDataFileExist() {
    std::error_code ec;
    return std::filesystem::exists(AnonUserDataPath(), ec);
}
bool ExternalData::IsStatsFileExist() {
    std::error_code ec;
    return std::filesystem::exists(StatsPath(), ec);
}

bool ExternalData::IsFirstLaunch() {
    // Decided once and cached, because the user file is created during a first launch and a later
    // check would find it.
    if (!S().firstLaunch) S().firstLaunch = !IsAnonUserDataFileExist();
    return *S().firstLaunch;
}

std::optional<AnonymusUserData> ExternalData::ReadAnonUserDataFromFile() {
    return Read<AnonymusUserData>(AnonUserDataPath(), "data_corrupt_user");
}
std::optional<AnonStatisticsData> ExternalData::ReadStatsDataFromFile() {
    return Read<AnonStatisticsData>(StatsPath(), "data_corrupt_stats");
}

AnonymusUserData& ExternalData::AnonUserData() {
    if (S().user) return *S().user;
    // Called only to fix the answer now, before the read can move a damaged file aside or the save
    // can create a new one. A run that finds a damaged file therefore does not count as a first
    // launch.
    IsFirstLaunch();
    std::optional<AnonymusUserData> read = ReadAnonUserDataFromFile();
    S().user = std::make_unique<AnonymusUserData>(read ? *read : FirstLaunchUser());
    if (!read) SaveAnonUserData();
    return *S().user;
}

// A record already in memory wins over an existing file, and either wins over `uuid`.
AnonymusUserData& ExternalData::CreateAnonUserData(const std::string& uuid) {
    if (S().user) return *S().user;
    IsFirstLaunch();
    if (IsAnonUserDataFileExist()) {
        engine::Log::Message("UserDataFile Alredy Exist!");
        return AnonUserData();
    }
    // Starting from FirstLaunchUser carries a stored consent answer over and leaves a usable id in
    // place if `uuid` is not a GUID.
    AnonymusUserData user = FirstLaunchUser();
    if (AnonymusUserData::IsGuid(uuid))
        user.m_uuid = uuid;
    else
        engine::Log::Warning("Manual start with an id that is not a GUID; using {}", user.m_uuid);
    S().user = std::make_unique<AnonymusUserData>(user);
    SaveAnonUserData();
    return *S().user;
}

AnonStatisticsData& ExternalData::StatsData() {
    if (S().stats) return *S().stats;
    std::optional<AnonStatisticsData> read = ReadStatsDataFromFile();
    if (!read) {
        read.emplace();
        if (engine::KeyValueStore* store = Store()) {
            // Negative counts are raised to zero, since FromJson would refuse a saved record that
            // held one.
            read->m_levelCount = std::max(0, store->GetInt("levelCount", 0));
            read->m_interCount = std::max(0, store->GetInt("interCount", 0));
            read->m_rewardCount = std::max(0, store->GetInt("rewardCount", 0));
        }
    }
    // Checked after the read, when a damaged file has been moved aside and counts as missing. A
    // file still in place is not rewritten here.
    bool fresh = !IsStatsFileExist();
    S().stats = std::make_unique<AnonStatisticsData>(*read);
    if (fresh) SaveStatsData();
    return *S().stats;
}

void ExternalData::SaveAnonUserData() {
    if (S().user) Write(AnonUserDataPath(), S().user->ToJson());
}
void ExternalData::SaveStatsData() {
    if (S().stats) Write(StatsPath(), S().stats->ToJson());
}

void ExternalData::Reset() {
    // Destroys both records, so references handed out earlier become invalid and unsaved changes
    // are lost.
    S() = State{};
}

}  // namespace Publisher
