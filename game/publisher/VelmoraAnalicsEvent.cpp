/*
 * Builds the typed parameters of an event and runs its attached actions. Each factory fills one
 * value field and sets the type tag to match, since VelmoraIntegration::LogToService picks the
 * field by that tag.
 */
#include "game/publisher/VelmoraAnalicsEvent.h"

namespace Publisher {

VelmoraEventParameter VelmoraEventParameter::Text(std::string name, std::string value) {
    VelmoraEventParameter p;
    p.valueType = VelmoraParameterType::str;
    p.m_paramName = std::move(name);
    p.m_stringValue = std::move(value);
    return p;
}

VelmoraEventParameter VelmoraEventParameter::Long(std::string name, std::int64_t value) {
    VelmoraEventParameter p;
    p.valueType = VelmoraParameterType::lng;
    p.m_paramName = std::move(name);
    p.m_longValue = value;
    return p;
}

VelmoraEventParameter VelmoraEventParameter::Double(std::string name, double value) {
    VelmoraEventParameter p;
    p.valueType = VelmoraParameterType::doubl;
    p.m_paramName = std::move(name);
    p.m_doubleValue = value;
    return p;
}

// Actions of one order run in the sequence they were attached; empty ones are skipped.
void VelmoraAnalicsEvent::RunActions(DispatchOrder order) const {
    for (const VelmoraEventAction& a : m_actions)
        if (a.order == order && a.action) a.action();
}

}  // namespace Publisher
