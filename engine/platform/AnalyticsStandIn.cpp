/*
 * Records analytics events and user properties in SQLite tables and reads them back. The
 * constructor opens the database, creates the tables, prepares the insert statements that later
 * calls reuse, and picks a session number. Writes are dropped until Start is called; after that
 * LogEvent stores an event and its parameters as one transaction, while SetUserProperty keeps one
 * row per name. Events and UserProperty prepare their own queries and work whether or not
 * recording has started.
 */
#include "engine/platform/AnalyticsStandIn.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/storage/StorageError.h"

namespace engine {

namespace {

// Runs at every opening, so IF NOT EXISTS keeps the rows of earlier sessions. The parameters'
// value column has no declared type, so SQLite stores text, integers and reals as they were bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_events(id INTEGER PRIMARY KEY, session INTEGER NOT NULL, "
    "logged_at REAL NOT NULL, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS analytics_event_parameters(event_id INTEGER NOT NULL, position INTEGER NOT "
    "NULL, name TEXT NOT NULL, type TEXT NOT NULL, value, PRIMARY KEY(event_id, position));"
    "CREATE TABLE IF NOT EXISTS analytics_user_properties(name TEXT PRIMARY KEY, value TEXT NOT NULL, "
    "set_at REAL NOT NULL);";

// Wall-clock seconds with a fraction. This clock can be set back, so reading sorts by event id and
// not by time.
double UnixNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Finalizes its statement on every way out of a scope, exceptions and early returns included;
// finalizing a null statement does nothing.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

AnalyticsStandIn::AnalyticsStandIn(const std::filesystem::path& database) : file_(database) {
    // SQLite takes ":memory:" as a private database that vanishes when the connection closes.
    std::string name = database.empty() ? ":memory:" : database.string();
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // it is null only when SQLite could not allocate it. The text is copied first because
        // closing frees it.
        std::string detail = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StorageError(file_, "cannot open the analytics tables in " + name + ": " + detail);
    }
    // Lets a statement wait up to 2000 ms for another connection's lock before it fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec(kSchema)) {
        std::string detail = sqlite3_errmsg(db_);
        // The destructor does not run when a constructor throws, so the connection is closed here.
        sqlite3_close(db_);
        throw StorageError(file_, "cannot create the analytics tables in " + name + ": " + detail);
    }
    Prepare(&insertEvent_, "INSERT INTO analytics_events(session, logged_at, name) VALUES(?1, ?2, ?3)");
    Prepare(&insertParameter_,
            "INSERT INTO analytics_event_parameters(event_id, position, name, type, value) "
            "VALUES(?1, ?2, ?3, ?4, ?5)");
    Prepare(&upsertProperty_,
            "INSERT INTO analytics_user_properties(name, value, set_at) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(name) DO UPDATE SET value = excluded.value, set_at = excluded.set_at");
    Statement last;
    Prepare(&last.s, "SELECT COALESCE(MAX(session), 0) FROM analytics_events");
    // One above the highest session stored: 1 for an empty table, where MAX gives NULL and
    // COALESCE turns it into 0, or 5 when the highest is 4. Only events carry the number, so a
    // session that logs none leaves it to be taken again by the next run.
    if (sqlite3_step(last.s) == SQLITE_ROW) session_ = sqlite3_column_int64(last.s, 0) + 1;
}

AnalyticsStandIn::~AnalyticsStandIn() {
    // Statements go before the connection: sqlite3_close refuses to close while any is left
    // unfinalized.
    sqlite3_finalize(insertEvent_);
    sqlite3_finalize(insertParameter_);
    sqlite3_finalize(upsertProperty_);
    sqlite3_close(db_);
}

void AnalyticsStandIn::Prepare(sqlite3_stmt** statement, const char* sql) {
    if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK)
        throw StorageError(file_,
                           std::string("cannot prepare an analytics statement: ") + sqlite3_errmsg(db_));
}

bool AnalyticsStandIn::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a bound write once and makes the statement ready for its next use. Only for statements that
// return no rows, as anything but SQLITE_DONE counts as a failure.
bool AnalyticsStandIn::Step(sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    // Reset also after a failure, or the statement could not be bound again. It keeps the old
    // bindings, so these are cleared separately and no value carries over into the next write.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("Analytics stand-in: cannot record {} in {}: {}", what, file_.string(), sqlite3_errmsg(db_));
    return false;
}

void AnalyticsStandIn::Start() {
    if (started_) return;
    started_ = true;
    Log::Debug("[Analytics stand-in] started, session {}", session_);
}

void AnalyticsStandIn::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    if (!started_) {
        Log::Debug("[Analytics stand-in] not started: event {} dropped", name);
        return;
    }
    // IMMEDIATE takes the write lock at once, so a locked database is noticed here, before
    // anything is written, and not between the event and its parameters.
    if (!Exec("BEGIN IMMEDIATE")) {
        Log::Error("Analytics stand-in: cannot record the event {} in {}: {}", name, file_.string(),
                   sqlite3_errmsg(db_));
        return;
    }
    sqlite3_bind_int64(insertEvent_, 1, session_);
    sqlite3_bind_double(insertEvent_, 2, UnixNow());
    // The length is passed because a string_view need not end in a zero; SQLITE_TRANSIENT makes
    // SQLite copy the bytes.
    sqlite3_bind_text(insertEvent_, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    bool ok = Step(insertEvent_, "an event");
    // Read before the loop, since each parameter insert changes the last row id. If the event
    // insert failed, the value goes unused: ok is false and the loop is skipped.
    std::int64_t id = sqlite3_last_insert_rowid(db_);
    for (std::size_t i = 0; ok && i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        sqlite3_bind_int64(insertParameter_, 1, id);
        // The index gives the parameters their order on reading and, with the event id, their
        // primary key, so two parameters of one event may share a name.
        sqlite3_bind_int64(insertParameter_, 2, static_cast<std::int64_t>(i));
        sqlite3_bind_text(insertParameter_, 3, p.name.data(), static_cast<int>(p.name.size()),
                          SQLITE_TRANSIENT);
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            // The type tag must match the names Events tests for, where it decides which
            // alternative of Value is rebuilt. These literals outlive the statement, so
            // SQLITE_STATIC avoids a copy.
            sqlite3_bind_text(insertParameter_, 4, "text", -1, SQLITE_STATIC);
            sqlite3_bind_text(insertParameter_, 5, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        } else if (const auto* integer = std::get_if<std::int64_t>(&p.value)) {
            sqlite3_bind_text(insertParameter_, 4, "integer", -1, SQLITE_STATIC);
            sqlite3_bind_int64(insertParameter_, 5, *integer);
        } else {
            sqlite3_bind_text(insertParameter_, 4, "real", -1, SQLITE_STATIC);
            sqlite3_bind_double(insertParameter_, 5, std::get<double>(p.value));
        }
        ok = Step(insertParameter_, "a parameter");
    }
    // The first failed step ends the loop and rolls everything back, so no event is left with only
    // part of its parameters.
    Exec(ok ? "COMMIT" : "ROLLBACK");
}

void AnalyticsStandIn::SetUserProperty(std::string_view name, std::string_view value) {
    if (!started_) {
        Log::Debug("[Analytics stand-in] not started: user property {} dropped", name);
        return;
    }
    // A single statement outside BEGIN is its own transaction in SQLite. Setting a known name
    // replaces its value and time, so no earlier value remains.
    sqlite3_bind_text(upsertProperty_, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsertProperty_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(upsertProperty_, 3, UnixNow());
    Step(upsertProperty_, "a user property");
}

std::vector<AnalyticsStandIn::RecordedEvent> AnalyticsStandIn::Events(bool allSessions) const {
    std::vector<RecordedEvent> events;
    Statement select;
    // One row per parameter, and the LEFT JOIN adds one with NULL parameter columns for an event
    // that has none. A nonzero ?1 makes the condition true for every row, which turns the session
    // filter off.
    sqlite3_prepare_v2(db_,
                       "SELECT e.id, e.name, p.name, p.type, p.value FROM analytics_events e "
                       "LEFT JOIN analytics_event_parameters p ON p.event_id = e.id "
                       "WHERE ?1 OR e.session = ?2 ORDER BY e.id, p.position",
                       -1, &select.s, nullptr);
    sqlite3_bind_int(select.s, 1, allSessions ? 1 : 0);
    sqlite3_bind_int64(select.s, 2, session_);
    auto text = [&](int column) {
        const unsigned char* t = sqlite3_column_text(select.s, column);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    while (sqlite3_step(select.s) == SQLITE_ROW) {
        std::int64_t id = sqlite3_column_int64(select.s, 0);
        // Rows arrive sorted by event id, so a changed id starts a new event. Event 7 with two
        // parameters and event 8 with none give three rows and two entries.
        if (events.empty() || events.back().id != id) events.push_back({id, text(1), {}});
        // Parameter names are NOT NULL in the table, so a NULL here can only be the join's row for
        // an event without parameters.
        if (sqlite3_column_type(select.s, 2) == SQLITE_NULL) continue;
        std::string type = text(3);
        // Any tag other than "integer" or "real" is read as text.
        Value value = type == "integer" ? Value(static_cast<std::int64_t>(sqlite3_column_int64(select.s, 4)))
                      : type == "real"  ? Value(sqlite3_column_double(select.s, 4))
                                        : Value(text(4));
        events.back().parameters.push_back({text(2), std::move(value)});
    }
    return events;
}

std::optional<std::string> AnalyticsStandIn::UserProperty(std::string_view name) const {
    Statement select;
    sqlite3_prepare_v2(db_, "SELECT value FROM analytics_user_properties WHERE name = ?1", -1, &select.s,
                       nullptr);
    sqlite3_bind_text(select.s, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    // A name that was never set gives no row and so nullopt, which callers can tell apart from a
    // property set to an empty text.
    if (sqlite3_step(select.s) != SQLITE_ROW) return std::nullopt;
    // The column's text belongs to the statement, so it is copied into the result before select
    // finalizes it.
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select.s, 0)));
}

}  // namespace engine
