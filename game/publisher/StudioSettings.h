#pragma once
// The studio's settings record: the build's switches for the developer panel, the policies prompt
// and the rate-us prompt, read from the content's "Fernwick" record ("publisher/Fernwick.json")
// when the component is created and copied into static switches. A damaged record gets one
// warning and every switch stays off: the game starts without the optional prompts.
#include <optional>
#include <string>

#include "engine/runtime/Component.h"

namespace Publisher {

struct SettingsData {
    bool DevPanel = false;
    bool Policies = false;
    bool RateUs = false;

    // Nothing (with one warning naming the fault) when the file is missing or damaged.
    static std::optional<SettingsData> Read(const std::string& file);
};

class StudioSettings : public engine::Component {
public:
    static constexpr const char* kResourceName = "Fernwick";

    void Awake() override;

    static bool DevPanel() { return current_.DevPanel; }
    static bool Policies() { return current_.Policies; }
    static bool RateUs() { return current_.RateUs; }
    static void Set(const SettingsData& data) { current_ = data; }
    static const SettingsData& Current() { return current_; }

private:
    static inline SettingsData current_;
};

}  // namespace Publisher
