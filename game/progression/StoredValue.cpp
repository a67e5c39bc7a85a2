/*
 * Moves single values between the current key–value store and C++ variables, with one overload per
 * savable type. A read first lets the type check log any mismatch, then asks the store with a zero
 * or empty default, so the out parameter is assigned in either case. Writes replace the key's
 * value and leave flushing to the caller.
 */
#include "game/progression/StoredValue.h"

#include "engine/core/Log.h"

namespace Common::SavableValues {

namespace {
using Kind = engine::KeyValueStore::Kind;

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Current();
}

const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "a whole number";
        case Kind::Float:
            return "a decimal number";
        case Kind::String:
            return "text";
        case Kind::None:
            break;
    }
    return "nothing";
}
}  // namespace

void StoredValue::WarnIfOtherType(std::string_view key, Kind expected) {
    const Kind held = Store().KindOf(key);
    // The order of the tests matters: FirstReportOf is reached only for a real mismatch, so a
    // missing or correctly typed key never consults it.
    if (held == Kind::None || held == expected || !Store().FirstReportOf(key)) return;
    engine::Log::Warning("Saved value \"{}\" is {} where {} belongs; reading the default", key, NameOf(held),
                         NameOf(expected));
}

void StoredValue::Read(const std::string& key, bool& out) {
    // A bool shares the Int kind, so an int found here passes without a warning: a stored 5 simply
    // reads as false.
    WarnIfOtherType(key, Kind::Int);
    out = Store().GetInt(key, 0) == 1;
}
void StoredValue::Read(const std::string& key, int& out) {
    WarnIfOtherType(key, Kind::Int);
    out = Store().GetInt(key, 0);
}
void StoredValue::Read(const std::string& key, float& out) {
    WarnIfOtherType(key, Kind::Float);
    out = Store().GetFloat(key, 0.0f);
}
void StoredValue::Read(const std::string& key, std::string& out) {
    WarnIfOtherType(key, Kind::String);
    out = Store().GetString(key, "");
}

void StoredValue::Write(const std::string& key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}
void StoredValue::Write(const std::string& key, int value) {
    Store().SetInt(key, value);
}
void StoredValue::Write(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
void StoredValue::Write(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}

bool StoredValue::Has(const std::string& key) {
    return Store().HasKey(key);
}

}  // namespace Common::SavableValues
