#include "game/progression/StoredValue.h"

#include "engine/storage/KeyValueStore.h"

namespace Common::SavableValues {

namespace {
engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Current();
}
}  // namespace

void StoredValue::Read(const std::string& key, bool& out) {
    out = Store().GetInt(key, 0) == 1;
}
void StoredValue::Read(const std::string& key, int& out) {
    out = Store().GetInt(key, 0);
}
void StoredValue::Read(const std::string& key, float& out) {
    out = Store().GetFloat(key, 0.0f);
}
void StoredValue::Read(const std::string& key, std::string& out) {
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
