// The kit's record files in the player's data folder: the anonymous user ("identifier.uid") and its
// statistics ("statsInfo.uid"). Both share one file format, so every input is read as each. A record
// that reads must survive its own save: written back and read again it holds the same values.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "game/publisher/AnonymusUserData.h"
#include "game/publisher/KitRecordFile.h"

namespace {
template <class Record>
std::optional<Record> ReadBack(const Record& record) {
    const std::optional<nlohmann::json> json =
        Publisher::KitRecordFile::Decode(Publisher::KitRecordFile::Encode(record.ToJson()));
    return json ? Record::FromJson(*json) : std::nullopt;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Publisher;
    fuzzsupport::SetUpOnce();
    const std::optional<nlohmann::json> json = KitRecordFile::Decode(fuzzsupport::Text(data, size));
    if (!json) return 0;
    if (const std::optional<AnonymusUserData> user = AnonymusUserData::FromJson(*json)) {
        const std::optional<AnonymusUserData> again = ReadBack(*user);
        if (!again || again->m_uuid != user->m_uuid || again->m_consentSatus != user->m_consentSatus)
            std::abort();
    }
    if (const std::optional<AnonStatisticsData> stats = AnonStatisticsData::FromJson(*json)) {
        const std::optional<AnonStatisticsData> again = ReadBack(*stats);
        if (!again || again->m_levelCount != stats->m_levelCount ||
            again->m_interCount != stats->m_interCount || again->m_rewardCount != stats->m_rewardCount)
            std::abort();
    }
    return 0;
}
