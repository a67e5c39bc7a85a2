#pragma once
// The built-in player. It is an input source: once a frame it looks at the screen (AutoplayView)
// and moves the primary pointer the way a person's finger would, never touching the game's state:
// taps the prompts away, follows the tutorial's pointing hand while it shows one (and keeps still
// while the tutorial holds the game), buys an upgrade it can afford, taps to play, picks a card it can pay
// for and draws with it between the roads and the Shelter (obstacles across the roads further out, fighters
// in front of the Shelter, archers behind them, the mortar where it covers the roads), and taps continue or
// restart when a level ends. Between actions it waits a while, as a person does, and when nothing on screen
// can be acted on it just watches.
//
// Everything it does follows from what it sees and its own generator seeded from the run's seed
// (never the game's), so the same seed plays the same game, and its events can be recorded and
// replayed without it.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayView.h"
#include "engine/core/Random.h"
#include "engine/input/IInputSource.h"

namespace engine {
class Runtime;
}
namespace Tutorial {
struct TutorialHint;
}

class Autoplayer final : public engine::IInputSource {
public:
    Autoplayer(engine::Runtime& runtime, std::uint64_t seed);

    void Poll(const engine::InputClock& clock, engine::IPointerSink& sink) override;
    // From now on it only watches (the run has played its levels); a gesture under way is finished,
    // so the pointer is never left pressed.
    void Rest() { resting_ = true; }

    // How often it put a stroke on the field and tapped, for logs and tests.
    int Strokes() const { return strokes_; }
    int Taps() const { return taps_; }

private:
    enum class Kind { Fighter, Archer, Obstacle, Mortar, Unknown };
    struct Step {
        int delay;  // frames after the previous step
        engine::PointerEvent event;
    };

    bool Act();
    bool TapButton(bool promptsOnly);
    bool FollowTutorial();
    bool PlayCard();
    bool Draw(const SeenCard& card, Kind kind, int energy);
    static Kind KindOf(const std::string& icon);
    std::optional<engine::Vector3> LeadingEnemy(engine::Vector3 shelterFront) const;
    std::vector<engine::Vector2> LineOnScreen(engine::Vector3 centre, engine::Vector3 along,
                                              float halfWidth) const;
    int Pause(int least, int most) { return random_.Range(least, most + 1); }

    void Tap(engine::Vector2 at);
    void Stroke(const std::vector<engine::Vector2>& points);
    void Queue(int delay, engine::PointerEventType type, engine::Vector2 at);

    engine::Runtime& runtime_;
    AutoplayView view_;
    engine::Random random_;
    std::deque<Step> steps_;
    int wait_ = 0;
    bool resting_ = false;
    bool looked_ = false;  // the view was refreshed on the previous frame
    // What it has drawn in the level being played (forgotten when the hand goes away).
    int obstacleStrokes_ = 0, fighterStrokes_ = 0, archerStrokes_ = 0, mortars_ = 0;
    int strokes_ = 0, taps_ = 0;
};
