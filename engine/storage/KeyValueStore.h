#pragma once
// The persistent key–value store: string keys holding an int, a float or a string, kept in a
// SQLite database in the player's data folder.
//
// Every value lives in memory; reads never touch the file and writes are visible at once in the
// process. Flush() commits every write made since the last flush in one transaction (WAL journal,
// full sync), so a crash or a power cut at any moment keeps exactly what the last Flush() wrote.
// Destroying the store flushes.
//
// A file that is not a readable database (garbage, truncated, another program's schema) is moved
// aside to "<name>.corrupt-<timestamp>" with one warning, and the store starts empty.
//
// A value read as another type than it was written with reads as the caller's default (HasKey
// still answers true). Main thread only.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // A store that lives in memory only (tests, tools): Flush() has nothing to write.
    KeyValueStore();
    // Opens or creates the database `file`; its folder must exist. Throws StorageError naming the
    // file when it cannot be opened, created or moved aside, or is locked by another process.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // What `key` holds, for readers that warn about a value of another type than they read.
    enum class Kind { None, Int, Float, String };
    Kind KindOf(std::string_view key) const;
    // True the first time it is asked for `key` since the key was last written: a reader that warns
    // about a damaged value says so once, not at every read.
    bool FirstReportOf(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits the pending writes in one transaction. On failure logs an error naming the file,
    // keeps the writes pending (the next Flush retries them) and answers false.
    bool Flush();
    // Keys written or deleted since the last successful Flush().
    std::size_t PendingCount() const { return dirty_.size() + (clearAll_ ? 1 : 0); }

    // Every key, sorted (developer dumps).
    std::vector<std::string> Keys() const;
    std::size_t Size() const { return values_.size() - tombstones_; }
    // The database file; empty for a memory store.
    const std::filesystem::path& File() const { return file_; }
    // Where an unreadable file found at open was moved; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAside_; }

    // The store behind the game's static classes (Statistics, Settings, saved values). Not owned.
    // Current() throws InvalidOperationError when none is set: progress must never go to a
    // store nobody opened.
    static KeyValueStore& Current();
    static bool HasCurrent();
    static void SetCurrent(KeyValueStore* store);

    // Makes `store` current for a scope and restores the previous one after (tests, tools).
    class CurrentScope {
    public:
        explicit CurrentScope(KeyValueStore& store);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        KeyValueStore* previous_;
    };

private:
    // monostate: deleted, and the delete not flushed yet (the key stays until then as a tombstone).
    using Value = std::variant<std::monostate, int, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;

    template <class T>
    void Set(std::string_view key, T&& value);
    template <class T>
    const T* Find(std::string_view key) const;

    enum class OpenResult { Ok, Unreadable };
    OpenResult TryOpen(std::string& problem);
    void MoveAside(const std::string& problem);
    void MarkDirty(Map::value_type& item);
    bool Commit();
    void Close();
    [[noreturn]] void Fail(const std::string& what);

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    Map values_;
    std::unordered_set<std::string, Hash, std::equal_to<>> reported_;
    std::vector<Map::value_type*> dirty_;  // map nodes keep their address across rehashes
    std::size_t tombstones_ = 0;
    bool clearAll_ = false;
};

}  // namespace engine
