// The settings records (content/publisher): the kit's settings and the studio's switches. Both
// fall back to defaults on a damaged record; neither may crash on one.
#include "fuzz/FuzzInput.h"
#include "game/publisher/StudioSettings.h"
#include "game/publisher/VelmoraSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::SetUpOnce();
    const std::string file = fuzzsupport::WriteScratch(data, size, "settings.json");
    Publisher::VelmoraSettings::Load(file);
    Publisher::SettingsData::Read(file);
    return 0;
}
