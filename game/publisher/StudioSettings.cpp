/*
 * Reads three switches from a JSON record and publishes them as static settings, falling back to
 * all off.
 */
#include "game/publisher/StudioSettings.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonView.h"
#include "game/content/ContentRoot.h"

namespace Publisher {

std::optional<SettingsData> SettingsData::Read(const std::string& file) {
    try {
        nlohmann::json doc = engine::JsonView::LoadFile(file);
        engine::JsonView root(doc, file);
        root.RequireOnly({"DevPanel", "Policies", "RateUs"});
        SettingsData data;
        data.DevPanel = root["DevPanel"].Bool();
        data.Policies = root["Policies"].Bool();
        data.RateUs = root["RateUs"].Bool();
        // Reached only when all three switches were read, so a half-filled record is never
        // returned.
        return data;
    } catch (const engine::ContentError& e) {
        engine::Log::Warning("The studio settings record is unusable, every optional prompt stays off: {}",
                             e.what());
        return std::nullopt;
    }
}

void StudioSettings::Awake() {
    std::string file = game::ContentFile(std::string("publisher/") + kResourceName + ".json");
    // A default SettingsData has every switch false.
    Set(SettingsData::Read(file).value_or(SettingsData{}));
}

}  // namespace Publisher
