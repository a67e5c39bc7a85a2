#pragma once
// The desktop stand-in for the analytics service: named events with typed parameters and user
// properties, recorded into tables of the player's database so they can be read with sqlite3:
//
//   analytics_events(id, session, logged_at, name)
//   analytics_event_parameters(event_id, position, name, type, value)   type: text|integer|real
//   analytics_user_properties(name, value, set_at)
//
// Nothing is recorded before Start() (the service is started only once the player allowed it).
// Every write is one prepared statement inside one transaction per call. Main thread only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class AnalyticsStandIn {
public:
    using Value = std::variant<std::string, std::int64_t, double>;
    struct Parameter {
        std::string name;
        Value value;
    };
    struct RecordedEvent {
        std::int64_t id = 0;
        std::string name;
        std::vector<Parameter> parameters;
    };

    // `database`: the player's database file (its folder must exist); empty: a memory database.
    // Throws StorageError naming the file when it cannot be opened.
    explicit AnalyticsStandIn(const std::filesystem::path& database);
    ~AnalyticsStandIn();
    AnalyticsStandIn(const AnalyticsStandIn&) = delete;
    AnalyticsStandIn& operator=(const AnalyticsStandIn&) = delete;

    // Starts recording (the service's dependency check always passes).
    void Start();
    bool IsStarted() const { return started_; }

    // Before Start: dropped with a debug line. A write failure is logged; the game goes on.
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {});
    void SetUserProperty(std::string_view name, std::string_view value);

    // Reading back (tests, developer tools): this session's events in order, or every session's.
    std::vector<RecordedEvent> Events(bool allSessions = false) const;
    std::optional<std::string> UserProperty(std::string_view name) const;
    std::int64_t Session() const { return session_; }

private:
    bool Exec(const char* sql);
    bool Step(sqlite3_stmt* statement, const char* what);
    void Prepare(sqlite3_stmt** statement, const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insertEvent_ = nullptr;
    sqlite3_stmt* insertParameter_ = nullptr;
    sqlite3_stmt* upsertProperty_ = nullptr;
    std::int64_t session_ = 0;
    bool started_ = false;
};

}  // namespace engine
