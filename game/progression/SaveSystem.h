#pragma once
// Stores any JSON-serialisable object as JSON text under a key of the current key–value store
// (a string saves as a JSON string literal: 3;1;2 is stored as "3;1;2", quotes included).
// Nothing here flushes. T needs nlohmann-json's to_json/from_json (built-ins, or its own).
#include <nlohmann/json.hpp>

#include <map>
#include <string>

class SaveSystem {
public:
    // When true, Save keeps texts in memory until SaveCached(). The game never sets it.
    static inline bool Cached = false;

    template <class T>
    static void Save(const std::string& saveKey, const T& data) {
        std::string text = nlohmann::json(data).dump();
        if (Cached)
            CachedData()[saveKey] = std::move(text);
        else
            WriteText(saveKey, text);
    }

    // Sets `data` to T's default, then reads the store (never the cache). A missing, empty or
    // all-blank entry answers false. Text that is not valid JSON for T also answers false, with a
    // warning, and leaves `data` at T's default; the stored text stays untouched.
    template <class T>
    static bool TryLoad(const std::string& saveKey, T& data) {
        data = T{};
        std::string text;
        if (!ReadText(saveKey, text)) return false;
        try {
            data = nlohmann::json::parse(text).get<T>();
            return true;
        } catch (const nlohmann::json::exception& e) {
            data = T{};
            WarnUnreadable(saveKey, e.what());
            return false;
        }
    }

    // Writes every cached text to the store; the cache keeps them.
    static void SaveCached();

    static const std::map<std::string, std::string>& CachedEntries() { return CachedData(); }

private:
    static std::map<std::string, std::string>& CachedData();
    static void WriteText(const std::string& key, const std::string& text);
    // False when the entry is missing or only white space.
    static bool ReadText(const std::string& key, std::string& text);
    static void WarnUnreadable(const std::string& key, const char* problem);
};
