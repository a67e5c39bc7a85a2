#pragma once
// What the autoplayer sees on the screen, read the way a player's eyes would: the buttons that are
// shown, settled and on top where they are (so a tap there would press them), the cards of the
// hand with their icons and costs, the energy gauge's "amount/max" text, and the battlefield
// through the main camera with the enemies on it. Reading never changes the game.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Battlefield.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include "engine/runtime/Object.h"

class DrawingInputZone;
namespace Infrastructure {
class LevelManagerController;
}
namespace Tutorial {
class Tutorial;
struct TutorialHint;
}  // namespace Tutorial
namespace UI::Hands {
class HandView;
}
namespace engine {
class Node;
class Runtime;
}  // namespace engine

struct SeenButton {
    std::string name;  // the button's own name ("Play", "Buy", "Button", ...)
    std::string path;  // from its window down, "VictoryWindow/Content/Panel/Button"
    engine::Vector2 centre;
};

struct SeenCard {
    std::string icon;  // the sprite drawn on it: what kind of card a player recognises
    int cost = 0;
    bool selected = false;
    engine::Vector2 centre;
};

class AutoplayView {
public:
    explicit AutoplayView(engine::Runtime& runtime) : runtime_(runtime) {}

    // Looks again: call once per frame before the questions below.
    void Refresh();

    const std::vector<SeenButton>& Buttons() const { return buttons_; }
    // The hand while a level is being played (empty otherwise); blocked cards are left out.
    const std::vector<SeenCard>& Cards() const { return cards_; }
    std::optional<int> Energy() const { return energy_; }
    const std::optional<Battlefield>& Field() const { return field_; }
    // Where the enemies on the field stand (on the ground), the ones shown on screen.
    const std::vector<engine::Vector3>& Enemies() const { return enemies_; }

    // Where the main camera shows a ground point; empty when it is behind the camera.
    std::optional<engine::Vector2> ToScreen(engine::Vector3 world) const;
    // Whether a press at this point lands on the battlefield's drawing zone (not on a window,
    // the hand or a button above it).
    bool OnDrawingZone(engine::Vector2 screen) const;
    // What the tutorial asks for now (nothing without one).
    Tutorial::TutorialHint Hint() const;

private:
    void ReadButtons();
    void ReadHand();
    void ReadField();
    // On screen now and at the same place as at the last look: not fading, swelling or flying.
    bool Settled(const engine::Node& node, engine::Rect rect);
    bool OnTop(const engine::Node& node, engine::Vector2 point) const;

    engine::Runtime& runtime_;
    std::vector<SeenButton> buttons_;
    std::vector<SeenCard> cards_;
    std::optional<int> energy_;
    std::optional<Battlefield> field_;
    std::vector<engine::Vector3> enemies_;
    std::map<const engine::Node*, engine::Rect> lastRects_, rects_;
    // The game scene's one of each, kept while it lives and shows: finding one walks the whole scene.
    template <class T>
    T* Find(engine::Ref<T>& kept) const;
    mutable engine::Ref<DrawingInputZone> zone_;
    mutable engine::Ref<UI::Hands::HandView> hand_;
    mutable engine::Ref<Infrastructure::LevelManagerController> controller_;
    mutable engine::Ref<Tutorial::Tutorial> tutorial_;
    mutable bool laidOut_ = false;  // the UI laid out for this look (at its first hit test)
};
