/*
 * Carries the texts made by the header's templates to and from the current store, or holds them in
 * the cache.
 */
#include "game/progression/SaveSystem.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

std::map<std::string, std::string>& SaveSystem::CachedData() {
    static std::map<std::string, std::string> data;
    return data;
}

void SaveSystem::SaveCached() {
    // The map holds the last text saved per key, so earlier ones are not written.
    for (const auto& [key, text] : CachedData()) WriteText(key, text);
}

void SaveSystem::WriteText(const std::string& key, const std::string& text) {
    engine::KeyValueStore::Current().SetString(key, text);
}

bool SaveSystem::ReadText(const std::string& key, std::string& text) {
    text = engine::KeyValueStore::Current().GetString(key, "");
    // Text of white space alone yields npos, hence false.
    return text.find_first_not_of(" \t\r\n\v\f") != std::string::npos;
}

void SaveSystem::WarnUnreadable(const std::string& key, const char* problem) {
    engine::Log::Warning("Saved record \"{}\" is not readable ({}); using defaults", key, problem);
}
