#pragma once
// One kit analytics event: a name, typed parameters in order, and actions to run just before and
// just after it is logged (user-property updates that must follow the event's order).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Publisher {

enum class VelmoraParameterType { str = 0, lng = 1, doubl = 2, none = 3 };
enum class DispatchOrder { BeforeLog = 0, AfterLog = 1 };

struct VelmoraEventParameter {
    VelmoraParameterType valueType = VelmoraParameterType::none;
    std::string m_paramName;
    std::string m_stringValue;
    std::int64_t m_longValue = 0;
    double m_doubleValue = 0;

    static VelmoraEventParameter Text(std::string name, std::string value);
    static VelmoraEventParameter Long(std::string name, std::int64_t value);
    static VelmoraEventParameter Double(std::string name, double value);
};

struct VelmoraEventAction {
    DispatchOrder order = DispatchOrder::AfterLog;
    std::function<void()> action;
};

struct VelmoraAnalicsEvent {
    std::string m_eventName;
    std::vector<VelmoraEventParameter> m_eventParameters;
    std::vector<VelmoraEventAction> m_actions;

    VelmoraAnalicsEvent& Add(VelmoraEventParameter parameter) {
        m_eventParameters.push_back(std::move(parameter));
        return *this;
    }
    VelmoraAnalicsEvent& Attach(DispatchOrder order, std::function<void()> action) {
        m_actions.push_back({order, std::move(action)});
        return *this;
    }
    void RunActions(DispatchOrder order) const;
};

}  // namespace Publisher
