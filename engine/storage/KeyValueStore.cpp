/*
 * Keeps string keys and typed values in a hash map and mirrors them to an SQLite table. Opening
 * checks the file, loads all its rows and prepares the write statements; an unreadable file is
 * renamed and the opening is tried once more on a new one. Setters and deletes change the map at
 * once and queue the entry in dirty_; Flush() has Commit() write the queue in one transaction and
 * then drops the deleted entries. The queue holds pointers into the map, so entries may leave the
 * map only together with their place in the queue.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/StorageError.h"

namespace engine {

namespace {

// Process-wide and not owned: whoever sets it must keep the store alive while it is current. A
// store clears it in its destructor if it is the one set.
KeyValueStore* g_current = nullptr;

// One table; the value column has no declared type, so SQLite keeps each value's own type
// (INTEGER, REAL or TEXT) and we read it back as written.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Result codes that mean "the file is not a database we can read" rather than an I/O problem.
bool IsUnreadable(int rc) {
    // Extended result codes carry the primary code in their low byte, so 267 (a form of
    // SQLITE_CORRUPT) masks to 11. SQLITE_ERROR belongs here because a kv table with other columns
    // makes the probing SELECT fail with it.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC, so the name does not depend on the machine's time zone.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Finalized at the end of scope, also when opening fails with an exception.
struct Statement {
    // Null until a prepare succeeds; finalizing null does nothing, so leaving the scope early is
    // fine.
    sqlite3_stmt* s = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(s); }
};

// The column can hold 64-bit integers, while the map holds int: 3000000000 loads as 2147483647.
// Loading does not mark the entry dirty, so the row in the file stays as it is until the key is
// written.
int ClampToInt(sqlite3_int64 v) {
    return static_cast<int>(
        std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    std::string problem;
    if (TryOpen(problem) == OpenResult::Ok) return;
    // The connection is closed before the rename, so that SQLite no longer works on the file or
    // its journals while they are moved.
    Close();
    MoveAside(problem);
    // Only one retry: the path is now free, so a second unreadable result is reported as an error
    // instead of moving files again.
    if (TryOpen(problem) != OpenResult::Ok) {
        Close();
        throw StorageError(file_, "cannot create the key-value store " + file_.string() + ": " + problem);
    }
}

KeyValueStore::~KeyValueStore() {
    // Must come before Close(): without a connection Flush() would treat the store as memory-only
    // and write nothing.
    Flush();
    Close();
    if (g_current == this) g_current = nullptr;
}

void KeyValueStore::Fail(const std::string& what) {
    // The message belongs to the connection, so it is copied before Close(). Closing here also
    // matters because Fail runs during construction, and the destructor does not run for an object
    // whose constructor throws.
    std::string detail = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    throw StorageError(
        file_, "cannot open the key-value store " + file_.string() + ": " + what + " (" + detail + ")");
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(std::string& problem) {
    // SQLite usually sets db_ even when opening fails, so Fail can read the reason from it and
    // Close() has to release it. NOMUTEX leaves out SQLite's own locking, which requires that the
    // connection is not used by two threads at once.
    int rc = sqlite3_open_v2(file_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) Fail("the file cannot be opened or created");
    sqlite3_extended_result_codes(db_, 1);
    // Another process holding a lock is waited for up to 2000 ms before SQLite reports busy. Busy
    // is not an "unreadable" code, so during opening it throws and the file is not moved aside.
    sqlite3_busy_timeout(db_, 2000);

    // Runs one statement of the opening sequence: Ok, Unreadable (problem set) or throws.
    auto run = [&](const char* sql) -> bool {
        char* message = nullptr;
        int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        // SQLite may leave the message null, so the general text for the code stands in.
        std::string text = message ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        if (code == SQLITE_OK) return true;
        if (IsUnreadable(code)) {
            problem = text;
            return false;
        }
        Fail(text);
    };

    // After a prepare or step: true when the file proved unreadable (problem set); throws on I/O faults.
    auto unreadable = [&](int code, int expected, const char* what) -> bool {
        if (code == expected) return false;
        if (!IsUnreadable(code)) Fail(what);
        problem = sqlite3_errmsg(db_);
        return true;
    };

    // Read-only checks first: a file we then call unreadable must be moved aside untouched.
    {
        // Opening does not yet read the file's contents, so garbage first shows up here. The step
        // runs only if the prepare succeeded, and a healthy database answers with a single row,
        // "ok".
        Statement check;
        if (unreadable(sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr), SQLITE_OK,
                       "integrity check") ||
            unreadable(sqlite3_step(check.s), SQLITE_ROW, "integrity check"))
            return OpenResult::Unreadable;
        std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (verdict != "ok") {
            problem = "integrity check failed: " + verdict;
            return OpenResult::Unreadable;
        }
    }
    // LIMIT 0 makes SQLite resolve the table and both columns without reading rows. A missing
    // table is accepted, as in a newly created file; a kv table without these columns is not.
    if (!run("SELECT key, value FROM kv LIMIT 0") && problem.find("no such table") == std::string::npos)
        return OpenResult::Unreadable;
    problem.clear();

    // WAL with full sync: a commit is durable once Flush() returns, and a torn write is never seen.
    if (!run("PRAGMA journal_mode=WAL") || !run("PRAGMA synchronous=FULL") || !run(kSchema))
        return OpenResult::Unreadable;
    // SQLite can fall back to a read-only connection when the file is write-protected, so a
    // successful open does not prove that saving will work.
    if (sqlite3_db_readonly(db_, "main") == 1) Fail("the file is read-only");

    Statement select;
    if (unreadable(sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select.s, nullptr), SQLITE_OK,
                   "reading the values"))
        return OpenResult::Unreadable;
    // Rows go into a local map first, so a read that fails halfway leaves values_ untouched.
    Map loaded;
    while ((rc = sqlite3_step(select.s)) == SQLITE_ROW) {
        sqlite3_stmt* row = select.s;
        // Passing the byte count keeps a zero byte inside the key from cutting it short.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER:
                loaded[key].value = ClampToInt(sqlite3_column_int64(row, 1));
                break;
            case SQLITE_FLOAT:
                // Floats were widened to double when written, so narrowing gives back the same
                // value.
                loaded[key].value = static_cast<float>(sqlite3_column_double(row, 1));
                break;
            // SQLite stores a NaN double as NULL; NaN is the only float that reaches the file as one.
            case SQLITE_NULL:
                loaded[key].value = std::numeric_limits<float>::quiet_NaN();
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
                loaded[key].value =
                    std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
            }
        }
    }
    // The loop ends on any code but SQLITE_ROW; only SQLITE_DONE means that all rows were read.
    if (unreadable(rc, SQLITE_DONE, "reading the values")) return OpenResult::Unreadable;

    // Prepared once the table is known to exist and reused by each Commit(). The upsert inserts a
    // new key or replaces the value of an existing one, so callers need not know whether the row
    // is there.
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET "
                           "value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK)
        Fail("preparing statements");
    values_ = std::move(loaded);
    return OpenResult::Ok;
}

void KeyValueStore::MoveAside(const std::string& problem) {
    std::filesystem::path aside = file_.string() + ".corrupt-" + Timestamp();
    // Two moves within the same second would get the same name, and a rename could overwrite the
    // earlier copy; the counter gives "-2", "-3" and so on until a name is free.
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = file_.string() + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec)
        throw StorageError(file_, "the key-value store " + file_.string() + " is not a readable database (" +
                                      problem + ") and cannot be moved aside: " + ec.message());
    // The journal files belong to the bad file; left behind they would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // The suffix goes after the new name, so the moved files still match each other the way
        // SQLite names a database and its journals.
        std::filesystem::path side = file_.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, aside.string() + suffix, ec);
    }
    movedAside_ = aside;
    Log::Warning(
        "The key-value store {} is not a readable database ({}); moved it aside to {} and started with "
        "defaults",
        file_.string(), problem, aside.string());
}

// Can be called repeatedly: the pointers are reset, and finalizing null does nothing.
// sqlite3_close_v2 also accepts a connection with a statement still open, as when Fail throws out
// of TryOpen while a local Statement exists, and frees it once that statement is finalized.
void KeyValueStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::MarkDirty(Map::value_type& item) {
    // A written value is a new one: a fault found in the old one may be reported again.
    if (!reported_.empty()) reported_.erase(item.first);
    // The flag keeps an entry from being queued twice: setting a key ten times between flushes
    // leaves one pointer and writes only the latest value.
    if (item.second.dirty) return;
    item.second.dirty = true;
    dirty_.push_back(&item);
}

// Returns null for an unknown key, a tombstone and a value of another type alike, so each getter
// falls back to its default in all three cases. There is no conversion: a stored 5.0f is not found
// as an int. The pointer refers into the map and is good only until the entry changes.
template <class T>
const T* KeyValueStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second.value);
}

template <class T>
void KeyValueStore::Set(std::string_view key, T&& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Entry{}).first;
    } else if (std::holds_alternative<std::monostate>(it->second.value)) {
        // Writing to a deleted key revives its entry. It is still queued from the delete, so
        // MarkDirty adds nothing and the next flush writes the new value instead of deleting the
        // row.
        --tombstones_;
    }
    it->second.value = std::forward<T>(value);
    MarkDirty(*it);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// A tombstone has variant index 0 and so maps to Kind::None, the same answer as for an unknown
// key.
KeyValueStore::Kind KeyValueStore::KindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Kind::None;
    // The variant's order after the tombstone is the enum's.
    static_assert(std::is_same_v<std::variant_alternative_t<1, Value>, int> &&
                  std::is_same_v<std::variant_alternative_t<2, Value>, float> &&
                  std::is_same_v<std::variant_alternative_t<3, Value>, std::string>);
    return static_cast<Kind>(it->second.value.index());
}

// MarkDirty() removes the key from reported_, so writing or deleting it makes the next call answer
// true again.
bool KeyValueStore::FirstReportOf(std::string_view key) {
    if (reported_.find(key) != reported_.end()) return false;
    reported_.emplace(key);
    return true;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && !std::holds_alternative<std::monostate>(it->second.value);
}

// The entry stays as a tombstone because Commit() needs its key to delete the row. Returning early
// for an absent or already deleted key keeps tombstones_ from counting it twice, which Size()
// relies on.
void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || std::holds_alternative<std::monostate>(it->second.value)) return;
    it->second.value = std::monostate{};
    ++tombstones_;
    MarkDirty(*it);
}

// dirty_ has to be emptied along with values_, since its pointers lead into the map. Writes made
// afterwards are queued as usual, and Commit() applies them after clearing the table, so they
// survive.
void KeyValueStore::DeleteAll() {
    values_.clear();
    reported_.clear();
    dirty_.clear();
    tombstones_ = 0;
    clearAll_ = true;
}

// The map has no useful order, so the names are sorted to give the same list for the same
// contents.
std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, entry] : values_)
        if (!std::holds_alternative<std::monostate>(entry.value)) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool KeyValueStore::Flush() {
    if (dirty_.empty() && !clearAll_) return true;
    // A failed commit returns before any state changes, so the queue and clearAll_ are intact for
    // the next attempt. A memory store skips the commit but still does the cleanup below.
    if (db_ && !Commit()) return false;
    for (Map::value_type* item : dirty_) item->second.dirty = false;
    for (Map::value_type* item : dirty_)
        if (std::holds_alternative<std::monostate>(item->second.value))
            values_.erase(values_.find(item->first));  // by iterator: the key lives in the node erased
    dirty_.clear();
    // Each tombstone was queued when it was made, so the loop above has removed them all.
    tombstones_ = 0;
    clearAll_ = false;
    return true;
}

bool KeyValueStore::Commit() {
    // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows up
    // before any row is changed. From here rc carries the first failure: the loop stops, COMMIT is
    // skipped and the error path below runs.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && clearAll_) rc = sqlite3_exec(db_, "DELETE FROM kv", nullptr, nullptr, nullptr);
    for (std::size_t i = 0; rc == SQLITE_OK && i < dirty_.size(); ++i) {
        const auto& [key, entry] = *dirty_[i];
        const Value& v = entry.value;
        sqlite3_stmt* st = std::holds_alternative<std::monostate>(v) ? erase_ : upsert_;
        // SQLITE_STATIC makes SQLite use the map's own bytes without copying, which holds because
        // no entry changes during the commit. A tombstone matches none of the branches below, and
        // the delete statement has just the one parameter.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* n = std::get_if<int>(&v))
            sqlite3_bind_int(st, 2, *n);
        else if (const float* f = std::get_if<float>(&v))
            sqlite3_bind_double(st, 2, *f);
        else if (const std::string* s = std::get_if<std::string>(&v))
            sqlite3_bind_text(st, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        rc = sqlite3_step(st);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        // The statement must be reset before the next entry can bind to it.
        sqlite3_reset(st);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // Read before the rollback, which would replace the connection's last error.
    std::string error = sqlite3_errmsg(db_);
    // Autocommit is on when no transaction is open: BEGIN itself failed, or SQLite already rolled
    // back by itself, as it may on a full disk. A ROLLBACK is then not needed.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error("Cannot save to the key-value store {}: {}; the changes are kept and retried at the next save",
               file_.string(), error);
    return false;
}

KeyValueStore& KeyValueStore::Current() {
    if (!g_current) throw InvalidOperationError("No key-value store is open");
    return *g_current;
}

bool KeyValueStore::HasCurrent() {
    return g_current != nullptr;
}
void KeyValueStore::SetCurrent(KeyValueStore* store) {
    g_current = store;
}

// Scopes nest if they end in reverse order, each restoring the store it found. That earlier store,
// if there was one, must still exist when the scope ends.
KeyValueStore::CurrentScope::CurrentScope(KeyValueStore& store) : previous_(g_current) {
    g_current = &store;
}
KeyValueStore::CurrentScope::~CurrentScope() {
    g_current = previous_;
}

}  // namespace engine
