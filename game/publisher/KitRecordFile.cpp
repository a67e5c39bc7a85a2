/*
 * Turns a record's JSON into the bytes of a file and back. Encode dumps the JSON, converts it to
 * Base64 and puts the length in front; Decode undoes these steps in reverse and gives up at the
 * first that fails. The length counts Base64 characters, not JSON bytes.
 */
#include "game/publisher/KitRecordFile.h"

#include <array>

namespace Publisher::KitRecordFile {

namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string Base64Encode(std::string_view data) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // Up to three bytes are packed into 24 bits and read back as four 6-bit indexes: "Man"
        // gives "TWFu", and "M" alone gives "TQ==".
        std::uint32_t n = static_cast<std::uint8_t>(data[i]) << 16;
        if (i + 1 < data.size()) n |= static_cast<std::uint8_t>(data[i + 1]) << 8;
        if (i + 2 < data.size()) n |= static_cast<std::uint8_t>(data[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value;
    // -1 marks bytes outside the alphabet, '=' among them.
    value.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        value[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<int>(i);
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int pad = 0;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            bool last = i + 4 == text.size();
            // Padding is accepted only in the last two places of the final group, and a '=' in the
            // third place needs another in the fourth: "TQ==" passes, "TQ=u" does not.
            if (c == '=' && last && j >= 2 && (j == 3 || text[i + 3] == '=')) {
                ++pad;
                n <<= 6;
                continue;
            }
            if (pad > 0) return std::nullopt;
            int v = value[static_cast<std::uint8_t>(c)];
            if (v < 0) return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out += static_cast<char>((n >> 16) & 0xff);
        // Each '=' stands for one byte fewer, so two of them leave a single byte.
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xff);
        if (pad < 1) out += static_cast<char>(n & 0xff);
    }
    return out;
}

std::string Encode(const nlohmann::json& record) {
    std::string text = Base64Encode(record.dump());
    std::string out;
    // Writes seven bits at a time, lowest first, with the top bit set while more follow: 300
    // becomes 0xAC 0x02.
    for (std::size_t n = text.size();; n >>= 7) {
        if (n < 0x80) {
            out += static_cast<char>(n);
            break;
        }
        out += static_cast<char>((n & 0x7f) | 0x80);
    }
    return out + text;
}

std::optional<nlohmann::json> Decode(std::string_view bytes) {
    if (bytes.size() > kMaxBytes) return std::nullopt;
    std::size_t length = 0, at = 0;
    for (int shift = 0;; shift += 7) {
        // Refuses a prefix that is cut short or runs past five bytes.
        if (at >= bytes.size() || shift > 28) return std::nullopt;
        auto b = static_cast<std::uint8_t>(bytes[at++]);
        length |= static_cast<std::size_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    // An exact match catches a shortened file as well as extra bytes.
    if (length != bytes.size() - at) return std::nullopt;
    std::optional<std::string> json = Base64Decode(bytes.substr(at));
    if (!json) return std::nullopt;
    // The false turns parse exceptions off; bad JSON comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(*json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

}  // namespace Publisher::KitRecordFile
