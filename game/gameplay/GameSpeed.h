#pragma once
// Pause and game speed (x1, x2, x3), as the player sets them with the game window's buttons or
// Space and 1/2/3. Each holds its own factor in the time-scale owner ("pause", "speed"), so they
// compose with the tutorial's slow-downs, the window's focus hold and the consent screen's stop.
// The speed is a setting and survives restarts; pause does not.
namespace GameSpeed {

constexpr int kMinSpeed = 1;
constexpr int kMaxSpeed = 3;

bool Paused();
void SetPaused(bool paused);
void TogglePause();

// The speed in use (1..3).
int Speed();
// Sets the speed (clamped to 1..3) and saves it.
void SetSpeed(int speed);
// Applies the saved speed and unpauses (entering the game).
void ApplySaved();
// Drops both factors (leaving the game).
void Release();

}  // namespace GameSpeed
