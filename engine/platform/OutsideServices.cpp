/*
 * Loads the settings of the simulated services, builds the services from them and passes elapsed
 * real time on to those that wait on a clock. A process-wide pointer makes one set reachable from
 * elsewhere. That pointer does not own the set: the caller of SetCurrent keeps the object alive
 * while it is current and passes null before destroying it.
 */
#include "engine/platform/OutsideServices.h"

#include "engine/core/Errors.h"
#include "engine/storage/JsonView.h"

namespace engine {

namespace {
OutsideServices* g_current = nullptr;
}

OutsideServicesSettings OutsideServicesSettings::Load(const std::string& file) {
    nlohmann::json doc = JsonView::LoadFile(file);
    JsonView root(doc, file);
    root.RequireOnly({"adMediation", "remoteConfigFile", "remoteConfigFetchSeconds",
                      "attributionStartSeconds", "socialInitializeSeconds"});
    OutsideServicesSettings s;
    if (auto ads = root.Optional("adMediation")) s.adMediation = AdMediationStandInSettings::FromJson(*ads);
    s.remoteConfigFile = root.String("remoteConfigFile", s.remoteConfigFile);
    // The name is later joined to the data folder, where an absolute path would replace the folder
    // and ".." could climb out of it. The test looks for the substring, so "a..b.json" is refused
    // too. An empty name passes and means no file.
    if (root.Has("remoteConfigFile") && (s.remoteConfigFile.find("..") != std::string::npos ||
                                         std::filesystem::path(s.remoteConfigFile).is_absolute()))
        root["remoteConfigFile"].Fail("expected a file name inside the data folder");
    auto seconds = [&](const char* key, float fallback) {
        return root.Has(key) ? root[key].Float(0, 60) : fallback;
    };
    s.remoteConfigFetchSeconds = seconds("remoteConfigFetchSeconds", s.remoteConfigFetchSeconds);
    s.attributionStartSeconds = seconds("attributionStartSeconds", s.attributionStartSeconds);
    s.socialInitializeSeconds = seconds("socialInitializeSeconds", s.socialInitializeSeconds);
    return s;
}

// An empty file name becomes an empty path instead of being joined, since joining would yield the
// data folder itself; the remote configuration then fails its fetches without reading anything.
OutsideServices::OutsideServices(const OutsideServicesSettings& settings,
                                 const std::filesystem::path& dataFolder,
                                 const std::filesystem::path& database)
    : adMediation_(settings.adMediation),
      analytics_(database),
      remoteConfig_(settings.remoteConfigFile.empty() ? std::filesystem::path()
                                                      : dataFolder / settings.remoteConfigFile,
                    settings.remoteConfigFetchSeconds),
      attribution_(settings.attributionStartSeconds),
      social_(settings.socialInitializeSeconds) {}

// A remote-configuration callback that falls due runs inside this call, before attribution and
// social advance.
void OutsideServices::Tick(float realSeconds) {
    adMediation_.Tick(realSeconds);
    remoteConfig_.Tick(realSeconds);
    attribution_.Tick(realSeconds);
    social_.Tick(realSeconds);
}

bool OutsideServices::HasCurrent() {
    return g_current != nullptr;
}

// Ask HasCurrent first where a missing set is acceptable.
OutsideServices& OutsideServices::Current() {
    if (!g_current) throw InvalidOperationError("No outside services are set");
    return *g_current;
}

void OutsideServices::SetCurrent(OutsideServices* services) {
    g_current = services;
}

}  // namespace engine
