// The kit's record files and settings: round trips, legacy keys, atomic writes, and damaged or
// hostile files that must cost one warning and never stop the game.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/KeyValueStore.h"
#include "game/publisher/ExternalData.h"
#include "game/publisher/KitRecordFile.h"
#include "game/publisher/PublisherStatics.h"
#include "game/publisher/StudioSettings.h"
#include "game/publisher/VelmoraEventQueue.h"
#include "game/publisher/VelmoraSettings.h"
#include "tests/game/publisher/KitFixture.h"

namespace {

using Publisher::ExternalData;
namespace Kit = Publisher::KitRecordFile;

class KitRecords : public kittest::KitFixture {
protected:
    // A moved-aside record is known by ".corrupt-" in its path. The scan stays in the data folder
    // itself and does not enter subfolders.
    std::vector<std::filesystem::path> Aside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
            if (e.path().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
};

TEST_F(KitRecords, TheFileFormatRoundTripsAndRejectsAnythingElse) {
    nlohmann::json record = {{"m_uuid", "x"}, {"m_consentSatus", 1}};
    std::string bytes = Kit::Encode(record);
    // The JSON text here is 33 characters, which base64 turns into 44, so the first byte is 44 and
    // the whole record 45 bytes.
    EXPECT_EQ(static_cast<std::size_t>(bytes[0]), bytes.size() - 1) << "a one-byte length prefix";
    EXPECT_EQ(Kit::Base64Decode(bytes.substr(1)), record.dump());
    EXPECT_EQ(Kit::Decode(bytes), record);
    // 300 letters make a JSON text of 308 characters and 412 of base64. That does not fit in seven
    // bits, so the first length byte carries the continuation bit 0x80.
    std::string big = Kit::Encode({{"k", std::string(300, 'a')}});
    EXPECT_EQ(static_cast<unsigned char>(big[0]) & 0x80, 0x80) << "longer texts take a 7-bit varint";
    EXPECT_TRUE(Kit::Decode(big));
    // In order: nothing at all, one character short of the announced length, one too many, a right
    // length over characters outside base64, a length running past five bytes, and a well-encoded
    // record whose root is an array instead of an object.
    for (std::string bad :
         {std::string(), bytes.substr(0, bytes.size() - 1), bytes + "A", std::string("\x04####"),
          std::string("\xff\xff\xff\xff\xff\x01"), Kit::Encode(nlohmann::json::array())})
        EXPECT_FALSE(Kit::Decode(bad)) << bad;
}

TEST_F(KitRecords, AFirstLaunchTakesTheLegacyKeysAndLaterLaunchesReadTheFile) {
    store_.SetString("UUID", "0f8fad5b-d9cb-469f-a165-70867728950e");
    store_.SetInt("cStatus", 2);
    store_.SetInt("levelCount", 7);
    EXPECT_TRUE(ExternalData::IsFirstLaunch());
    EXPECT_EQ(ExternalData::AnonUserData().m_uuid, "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(ExternalData::AnonUserData().Consent(), Publisher::ConsentValue::declined);
    EXPECT_EQ(ExternalData::StatsData().m_levelCount, 7);
    ExternalData::StatsData().CountNewInter();
    ExternalData::SaveStatsData();

    // With the cached records dropped and the store emptied, the id and the counter below can come
    // only from the files.
    ExternalData::Reset();
    store_.DeleteAll();
    EXPECT_FALSE(ExternalData::IsFirstLaunch());
    EXPECT_EQ(ExternalData::AnonUserData().m_uuid, "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(ExternalData::StatsData().m_interCount, 1);
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << "no temp file is left behind";
}

TEST_F(KitRecords, ADamagedOrHostileRecordIsMovedAsideWithOneWarningAndTheGameGoesOn) {
    const std::string good = ExternalData::AnonUserData().m_uuid;
    // Three of the cases are correctly encoded and fail on their values: an id that is no GUID, a
    // consent of 9 and a numeric id. The garbage text gets an explicit length of 16 because its
    // first byte is zero and would otherwise end the string.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", Kit::Encode({{"m_uuid", good}, {"m_consentSatus", 1}}).substr(0, 20)},
        {"garbage", std::string("\x00\x01\x02 not a record", 16)},
        {"not base64", "\x08$(reboot)"},
        {"id is a command", Kit::Encode({{"m_uuid", "$(rm -rf ~)"}, {"m_consentSatus", 1}})},
        {"consent out of range", Kit::Encode({{"m_uuid", good}, {"m_consentSatus", 9}})},
        {"id of the wrong type", Kit::Encode({{"m_uuid", 12}, {"m_consentSatus", 1}})},
        {"huge", std::string(100000, 'A')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers of the previous case go first, so that the count of one below belongs to this
        // case alone.
        for (const auto& f : Aside()) std::filesystem::remove(f);
        testsupport::WriteFile(ExternalData::AnonUserDataPath(), c.bytes);
        Publisher::VelmoraEventQueue::Reset();
        // The damaged file must be in place before this reset: the next AnonUserData() call then
        // reads from disk, and the capture opened in between sees its warning.
        ExternalData::Reset();
        engine::LogCapture log;
        const Publisher::AnonymusUserData& user = ExternalData::AnonUserData();
        EXPECT_TRUE(Publisher::AnonymusUserData::IsGuid(user.m_uuid));
        EXPECT_NE(user.m_uuid, good) << "a fresh record";
        EXPECT_EQ(user.Consent(), Publisher::ConsentValue::none);
        int warnings = 0;
        for (const auto& line : log.Lines()) warnings += line.level == engine::LogLevel::Warning ? 1 : 0;
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "====[Failed to parse file! Rebuild!]===="));
        EXPECT_EQ(Aside().size(), 1u) << "the damaged file is kept aside";
        EXPECT_EQ(Publisher::VelmoraEventQueue::Count(), 1u) << "data_corrupt_user waits in the queue";
        EXPECT_TRUE(ExternalData::ReadAnonUserDataFromFile()) << "the fresh record was written";
    }
}

TEST_F(KitRecords, DamagedSettingsRecordsWarnOnceAndLeaveTheDefaults) {
    const auto kit = dir_.Path() / "kit.json";
    const auto studio = dir_.Path() / "studio.json";
    // The four texts are broken JSON, an unknown level name, a number for m_sdkKey and a root that
    // is no object. The second and third parse, yet hold none of the studio fields, so
    // SettingsData::Read must refuse them as well.
    for (const char* text : {"{", R"({"VelmoraGeneralSettings": {"m_velmoraEventsLogLevel": "Loud"}})",
                             R"({"VelmoraAdMediationSettings": {"m_sdkKey": 7}})", "[]"}) {
        SCOPED_TRACE(text);
        testsupport::WriteFile(kit, text);
        testsupport::WriteFile(studio, text);
        engine::LogCapture log;
        Publisher::VelmoraSettings::Load(kit.string());
        EXPECT_EQ(Publisher::VelmoraSettings::Instance().adMediation.GDPR_REGION_CODES.size(), 27u);
        EXPECT_EQ(Publisher::VelmoraSettings::Instance().general.m_velmoraEventsLogLevel,
                  Publisher::VelmoraLogLevel::Debug);
        EXPECT_FALSE(Publisher::SettingsData::Read(studio.string()));
        // One line from each of the two loaders.
        EXPECT_EQ(log.Lines().size(), 2u);
    }
    // Policies differs from the other two, so a reader giving every field the same value would
    // fail.
    testsupport::WriteFile(studio, R"({"DevPanel": true, "Policies": false, "RateUs": true})");
    auto read = Publisher::SettingsData::Read(studio.string());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->DevPanel && read->RateUs && !read->Policies);
}

}  // namespace
