/*
 * Collects presses in one bit set while readers test another, so a press becomes visible only once
 * BeginFrame copies it over.
 */
#include "engine/input/Keyboard.h"

namespace engine {

std::bitset<Keyboard::kKeyCount>& Keyboard::Queued() {
    static std::bitset<kKeyCount> keys;
    return keys;
}

std::bitset<Keyboard::kKeyCount>& Keyboard::Current() {
    static std::bitset<kKeyCount> keys;
    return keys;
}

void Keyboard::Press(int key) {
    if (Valid(key)) Queued().set(static_cast<std::size_t>(key));
}

bool Keyboard::WasPressed(int key) {
    return Valid(key) && Current().test(static_cast<std::size_t>(key));
}

void Keyboard::BeginFrame() {
    // Copy first, then clear: the other order would lose the presses.
    Current() = Queued();
    Queued().reset();
}

void Keyboard::Reset() {
    Queued().reset();
    Current().reset();
}

}  // namespace engine
