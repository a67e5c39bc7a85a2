#pragma once
// How each savable type sits in the current key–value store: ints, floats and strings natively,
// a bool as 1 or 0 (only a stored 1 reads as true). Missing keys read as 0, false or "", and so
// does a value of another type (an edited or damaged store), with a warning.
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace Common::SavableValues::StoredValue {

void Read(const std::string& key, bool& out);
void Read(const std::string& key, int& out);
void Read(const std::string& key, float& out);
void Read(const std::string& key, std::string& out);

void Write(const std::string& key, bool value);
void Write(const std::string& key, int value);
void Write(const std::string& key, float value);
void Write(const std::string& key, const std::string& value);

bool Has(const std::string& key);

// Warns when `key` holds a value of another type than `expected`: it then reads as the reader's
// default, and the store keeps it until the game writes the key again.
void WarnIfOtherType(std::string_view key, engine::KeyValueStore::Kind expected);

}  // namespace Common::SavableValues::StoredValue
