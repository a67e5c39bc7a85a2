#pragma once
// The kit's saved records: the anonymous user (id and consent answer) and its statistics.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "game/publisher/ConsentValue.h"

namespace Publisher {

struct AnonymusUserData {
    std::string m_uuid;
    int m_consentSatus = static_cast<int>(ConsentValue::none);

    ConsentValue Consent() const { return static_cast<ConsentValue>(m_consentSatus); }
    void UpdateConsentStatus(ConsentValue newStatus) { m_consentSatus = static_cast<int>(newStatus); }

    nlohmann::json ToJson() const;
    // Nothing unless the object holds a GUID text and a known consent value (other members are ignored).
    static std::optional<AnonymusUserData> FromJson(const nlohmann::json& json);
    static bool IsGuid(const std::string& text);
    static std::string NewGuid();
};

struct AnonStatisticsData {
    int m_levelCount = 0;
    int m_interCount = 0;
    int m_rewardCount = 0;

    int CountNewLevel() { return ++m_levelCount; }
    int CountNewInter() { return ++m_interCount; }
    int CountNewReward() { return ++m_rewardCount; }

    nlohmann::json ToJson() const;
    // Nothing unless the three counts are present as non-negative integers.
    static std::optional<AnonStatisticsData> FromJson(const nlohmann::json& json);
};

}  // namespace Publisher
