#pragma once
// Keys pressed this frame, for game shortcuts (Space, 1, 2, 3). The window queues presses as they
// arrive; the input phase makes them this frame's, so every reader in one frame sees the same keys.
// Keys are the ASCII codes of their characters (' ', '1'); others are ignored.
//
//   if (Keyboard::WasPressed(' ')) TogglePause();
#include <bitset>

namespace engine {

class Keyboard {
public:
    static constexpr int kKeyCount = 128;

    // Queues a press for the next input phase (the window calls this).
    static void Press(int key);
    // Pressed during the frame that the last BeginFrame started.
    static bool WasPressed(int key);
    // Moves queued presses into the frame and forgets the last frame's (the input system calls this).
    static void BeginFrame();
    // Forgets queued and current presses (runtime reset, tests).
    static void Reset();

private:
    static bool Valid(int key) { return key >= 0 && key < kKeyCount; }
    static std::bitset<kKeyCount>& Queued();
    static std::bitset<kKeyCount>& Current();
};

}  // namespace engine
