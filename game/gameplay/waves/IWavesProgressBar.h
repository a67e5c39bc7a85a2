#pragma once
// What the wave system tells the game window's waves progress bar: how many waves the level has,
// which one is coming, and when to hide it. The window implements it; a level without a window
// (headless tools, tests) runs without one.
namespace Gameplay {

class IWavesProgressBar {
public:
    virtual ~IWavesProgressBar() = default;
    virtual void HideAll() = 0;
    virtual void UpdateAvailableElements(int count) = 0;
    virtual void EnableTargetElements(int count) = 0;
    virtual void SetCurrentWave(int index) = 0;
};

}  // namespace Gameplay
