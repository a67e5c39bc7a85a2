/*
 * Converts the user record and the statistics counters to and from JSON, and checks or creates the
 * GUID text that identifies a user. Reading is strict: a missing key, a wrong type or a value out
 * of range refuses the whole record, so a caller gets a complete record or nothing.
 */
#include "game/publisher/AnonymusUserData.h"

#include <uuid/uuid.h>

#include <cctype>
#include <climits>

namespace Publisher {

nlohmann::json AnonymusUserData::ToJson() const {
    return {{"m_uuid", m_uuid}, {"m_consentSatus", m_consentSatus}};
}

// Accepts 32 hex digits of either case, grouped 8-4-4-4-12 by hyphens.
bool AnonymusUserData::IsGuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because isxdigit is undefined for negative char values.
        if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string AnonymusUserData::NewGuid() {
    uuid_t id;
    uuid_generate(id);
    // Room for 36 characters and the terminating zero.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

std::optional<AnonymusUserData> AnonymusUserData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    auto id = json.find("m_uuid");
    auto consent = json.find("m_consentSatus");
    if (id == json.end() || consent == json.end() || !id->is_string() || !consent->is_number_integer())
        return std::nullopt;
    AnonymusUserData data{id->get<std::string>(), 0};
    // Read wide and range-checked before narrowing; cut to a 32-bit int first, 4294967297 would
    // pass as 1.
    long long value = consent->get<long long>();
    if (!IsGuid(data.m_uuid) || value < 0 || value > 2) return std::nullopt;
    data.m_consentSatus = static_cast<int>(value);
    return data;
}

nlohmann::json AnonStatisticsData::ToJson() const {
    return {{"m_levelCount", m_levelCount}, {"m_interCount", m_interCount}, {"m_rewardCount", m_rewardCount}};
}

std::optional<AnonStatisticsData> AnonStatisticsData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    AnonStatisticsData data;
    // Pairing each key with the field it fills gives the three counters the same checks.
    for (auto [key, field] :
         {std::pair{"m_levelCount", &data.m_levelCount}, std::pair{"m_interCount", &data.m_interCount},
          std::pair{"m_rewardCount", &data.m_rewardCount}}) {
        auto it = json.find(key);
        if (it == json.end() || !it->is_number_integer()) return std::nullopt;
        long long value = it->get<long long>();
        if (value < 0 || value > INT_MAX) return std::nullopt;
        *field = static_cast<int>(value);
    }
    return data;
}

}  // namespace Publisher
