#pragma once
// The desktop stand-in for remote configuration: values come from a JSON file (an object of
// text, number or boolean members) instead of a server. Fetch reads the file; Activate makes the
// fetched values current; defaults answer for every key the file lacks.
//
// A damaged or hostile file (not JSON, not an object, members of other types, oversized) gets one
// warning, is moved aside to "<name>.corrupt-<timestamp>", and the defaults stay in force.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

class RemoteConfigStandIn {
public:
    using Value = std::variant<std::string, double, bool>;

    // `file` may not exist (every key answers its default); `fetchSeconds` is the simulated latency.
    explicit RemoteConfigStandIn(std::filesystem::path file, float fetchSeconds = 0.2f);

    void SetDefaults(std::map<std::string, Value> defaults) { defaults_ = std::move(defaults); }
    // Reads the file after the latency, then calls `done` with whether fresh values were fetched.
    void FetchAsync(std::function<void(bool)> done);
    // Makes the last fetched values current; answers whether anything changed.
    bool Activate();

    std::string GetString(const std::string& key) const;
    double GetNumber(const std::string& key) const;  // text or booleans read as 0
    bool Has(const std::string& key) const;

    void Tick(float realSeconds);
    const std::filesystem::path& File() const { return file_; }

    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

private:
    bool ReadFile(std::map<std::string, Value>& out);
    const Value* Find(const std::string& key) const;

    std::filesystem::path file_;
    float fetchSeconds_;
    std::map<std::string, Value> defaults_, fetched_, active_;
    std::function<void(bool)> pending_;
    float remaining_ = 0;
};

}  // namespace engine
