#pragma once
// A new player going through the tutorial on the booted game, looking only at the screen: waits
// for a hole in the dark overlay, taps the card it frames, draws strokes across a drawing hole,
// taps the buy button it frames; and between stages plays levels to their end.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Rect.h"
#include "tests/game/ui/GameBoot.h"

namespace tutorialtest {

class TutorialDriver {
public:
    explicit TutorialDriver(uitest::GameBoot& game) : game_(game) {}

    // Frames until `predicate` holds, at most `seconds` of frames; returns whether it held.
    template <class F>
    bool Until(F predicate, float seconds = 60) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            if (predicate()) return true;
            game_.Frames(1);
        }
        return predicate();
    }

    // The overlay "TutorialLayout/<name>" is fully shown (its hole open).
    bool HoleShown(const std::string& name) const;
    // Its hole in screen pixels.
    engine::Rect HoleOf(const std::string& name) const;
    bool TextShown(const std::string& name) const;

    // Waits for the hole, then taps its centre.
    bool TapHole(const std::string& name);
    // Waits for the hole, then draws strokes from its left to its right side (finger down, moving
    // in small steps, up) until it closes; returns the strokes drawn (0: the hole never opened).
    int DrawInHole(const std::string& name);

    // One card step and its drawing step of the first stage.
    void CardAndDraw(const std::string& area);
    // The whole first stage from the level's start.
    void FirstStage();

    // Kills every enemy as it comes until the level is won, then continues through the victory
    // and unlock windows until the next level has loaded and its game window shows.
    void WinAndContinue();
    // Taps play on the game window.
    void Play();

private:
    uitest::GameBoot& game_;
};

}  // namespace tutorialtest
