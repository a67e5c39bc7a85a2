#pragma once
// The on-screen frame-rate display: a small overlay with the frames per second averaged over the
// last half second of real time. Whether it shows is the developer panel's switch.
#include "engine/runtime/Component.h"

class FpsCounter : public engine::Component {
public:
    static constexpr const char* ShowFpsCounterKey = "showFpsCounterKey";

    bool _isShow = false;  // editor-set; the display starts hidden unless the scene says otherwise

    bool IsShow() const { return _isShow; }
    // Writes 1/0 under ShowFpsCounterKey (not flushed, never read back) and shows or hides.
    void SetActiveFpsCounter(bool value);
    // The figure the display shows.
    int Fps() const { return fps_; }

    void Update() override;
    void Awake() override;

private:
    void Draw();

    float window_ = 0;
    int frames_ = 0;
    int fps_ = 0;
};
