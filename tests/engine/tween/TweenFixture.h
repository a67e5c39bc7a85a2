#pragma once
// A manually stepped tween manager, float values to tween, and a log of what fired when.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace tweentest {

class TweenFixture : public ::testing::Test {
protected:
    engine::TweenManager tweens{engine::TweenManager::Manual{}};
    std::vector<std::string> log;
    double now = 0;

    // A linear tween of `value` to `to`, logging "<name> start" and "<name> complete".
    engine::Tween Value(float& value, float to, float duration, const std::string& name = "") {
        engine::Tween t =
            tweens.To([&value] { return value; }, [&value](float x) { value = x; }, to, duration)
                .SetEase(engine::Ease::Linear);
        if (!name.empty()) t.OnStart(Note(name + " start")).OnComplete(Note(name + " complete"));
        return t;
    }
    // Appends "<what>@<milliseconds of the frame>" when called.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(std::lround(now * 1000))); };
    }
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            now += seconds;
            tweens.Update(static_cast<float>(seconds), static_cast<float>(seconds));
        }
    }
};

}  // namespace tweentest
