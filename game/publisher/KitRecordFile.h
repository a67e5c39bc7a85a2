#pragma once
// The kit's record files: one length-prefixed string (a 7-bit variable-length byte count, then the
// bytes) holding the Base64 of the record's UTF-8 JSON. Decode answers nothing for anything that
// is not exactly that (bad prefix, trailing bytes, bad Base64, not a JSON object).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Publisher::KitRecordFile {

std::string Encode(const nlohmann::json& record);
std::optional<nlohmann::json> Decode(std::string_view bytes);

std::string Base64Encode(std::string_view data);
std::optional<std::string> Base64Decode(std::string_view text);

// Records are tiny; anything larger is not one of ours.
inline constexpr std::size_t kMaxBytes = 64 * 1024;

}  // namespace Publisher::KitRecordFile
