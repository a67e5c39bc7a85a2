/*
 * Serves configuration values from three maps: defaults, fetched and active. FetchAsync starts a
 * countdown, Tick runs it down and reads the file into the fetched map, and Activate copies that
 * map over the active one. Lookups consult the active map and then the defaults, so fetched values
 * stay invisible until Activate is called.
 */
#include "engine/platform/RemoteConfigStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DamagedFile.h"
#include "engine/storage/Files.h"

namespace engine {

RemoteConfigStandIn::RemoteConfigStandIn(std::filesystem::path file, float fetchSeconds)
    : file_(std::move(file)), fetchSeconds_(fetchSeconds) {}

// Only one fetch is pending at a time: a second call restarts the countdown and drops the first
// callback uncalled. With zero latency the callback runs before this returns.
void RemoteConfigStandIn::FetchAsync(std::function<void(bool)> done) {
    pending_ = std::move(done);
    remaining_ = fetchSeconds_;
    if (remaining_ <= 0) Tick(0);
}

void RemoteConfigStandIn::Tick(float realSeconds) {
    if (!pending_) return;
    remaining_ -= realSeconds;
    if (remaining_ > 0) return;
    // The callback is taken out and the slot cleared before it is called, so it may start another
    // fetch without that request being wiped.
    auto done = std::move(pending_);
    pending_ = nullptr;
    std::map<std::string, Value> values;
    bool ok = ReadFile(values);
    // A failed read leaves the previously fetched values in place.
    if (ok) fetched_ = std::move(values);
    done(ok);
}

bool RemoteConfigStandIn::ReadFile(std::map<std::string, Value>& out) {
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return false;
    // Yields the reason for refusing the file, or an empty string when every member was accepted.
    auto problem = [&]() -> std::string {
        if (std::filesystem::file_size(file_, ec) > kMaxFileBytes) return "larger than 1 MiB";
        std::optional<std::string> text = Files::ReadWhole(file_);
        if (!text) return "cannot be read";
        // The false turns off parse exceptions; bad input comes back as a discarded value.
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) return "not valid JSON";
        if (!doc.is_object()) return "not a JSON object";
        for (const auto& [key, value] : doc.items()) {
            if (value.is_string())
                out[key] = value.get<std::string>();
            else if (value.is_boolean())
                out[key] = value.get<bool>();
            else if (value.is_number())
                out[key] = value.get<double>();
            else
                return "member \"" + key + "\" is not text, a number or a boolean";
        }
        return {};
    }();
    if (problem.empty()) return true;
    // Members ahead of the bad one are already stored, so they are dropped: a file counts whole or
    // not at all.
    out.clear();
    DamagedFile::MoveAside(file_, "remote configuration " + problem + "; using the defaults");
    return false;
}

// The fetched map is copied, not moved, so a second call without a new fetch answers false.
bool RemoteConfigStandIn::Activate() {
    bool changed = fetched_ != active_;
    active_ = fetched_;
    return changed;
}

const RemoteConfigStandIn::Value* RemoteConfigStandIn::Find(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

bool RemoteConfigStandIn::Has(const std::string& key) const {
    return Find(key) != nullptr;
}

std::string RemoteConfigStandIn::GetString(const std::string& key) const {
    const Value* v = Find(key);
    if (!v) return {};
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    // Numbers are held as double, so a 5 in the file reads back as "5.0".
    if (const auto* d = std::get_if<double>(v)) return nlohmann::json(*d).dump();
    return std::get<bool>(*v) ? "true" : "false";
}

double RemoteConfigStandIn::GetNumber(const std::string& key) const {
    const Value* v = Find(key);
    if (const auto* d = v ? std::get_if<double>(v) : nullptr) return *d;
    // A missing key also gives 0; Has tells the two apart.
    return 0;
}

}  // namespace engine
