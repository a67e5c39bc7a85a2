#pragma once
// A running 64-bit FNV-1a hash: stable across builds and platforms (words go in byte by byte, low
// byte first), for comparing runs and content. Not for anything an attacker chooses.
#include <bit>
#include <cstdint>
#include <string_view>

namespace engine {

class Fnv1a {
public:
    void AddByte(std::uint8_t byte) {
        value_ ^= byte;
        value_ *= 1099511628211ull;
    }
    void AddBytes(std::string_view bytes) {
        for (char c : bytes) AddByte(static_cast<std::uint8_t>(c));
    }
    // One piece of a sequence: its bytes and a separator, so "ab" + "c" differs from "a" + "bc".
    void AddPiece(std::string_view bytes) {
        AddBytes(bytes);
        AddByte(0xff);
    }
    void Add(std::uint64_t word) {
        for (int i = 0; i < 8; ++i) AddByte(static_cast<std::uint8_t>(word >> (8 * i)));
    }
    // Bit for bit: any drift at all shows.
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(int i) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i))); }

    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 1469598103934665603ull;
};

}  // namespace engine
