#pragma once
// The game booted on its first real level, played through a scripted pointer: one pointer event
// per frame, at screen points the main camera sees world points at. Cards are picked by tapping
// their slot.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/gameplay/abilities/AbilityType.h"
#include "tests/game/combat/RealLevelBattle.h"

class GameLevelSystem;
namespace Gameplay::Abilities {
class IEnergyStorage;
}
namespace Gameplay::Hands {
class HandController;
}
namespace UI::Hands {
class HandView;
}
namespace UI::Cards {
class CardView;
}

namespace drawingtest {

class DrawingFixture {
public:
    // Boots at this saved player level (which decides the deck) on the level at `levelIndex` of the
    // level list. Without waves the level's own are replaced by one that never comes in a test's time.
    // `beforeStart`, when given, runs between the load and tap to play (a test's own waves).
    explicit DrawingFixture(int playerLevel = 1, std::uint32_t seed = 5, bool withWaves = false,
                            int levelIndex = 0,
                            const std::function<void(combattest::RealLevelBattle&)>& beforeStart = {});
    ~DrawingFixture();

    combattest::RealLevelBattle& Battle() { return *battle_; }
    GameLevelSystem& System() const;
    Gameplay::Hands::HandController& Hand() const;
    UI::Hands::HandView& HandView() const;
    Gameplay::Abilities::IEnergyStorage& Energy() const;

    // The slot showing a card of this ability type, or null.
    UI::Cards::CardView* SlotOf(Gameplay::Abilities::AbilityType type) const;
    // Taps the slot of that card with the pointer (two frames).
    void Pick(Gameplay::Abilities::AbilityType type);
    // Clicks it without the pointer (as code does while a finger is down on the field).
    void Click(Gameplay::Abilities::AbilityType type);
    // The screen point the main camera shows `world` at.
    engine::Vector2 Screen(engine::Vector3 world) const;

    // One pointer event, then one frame.
    void Down(engine::Vector2 screen);
    void Move(engine::Vector2 screen);
    void Up(engine::Vector2 screen);
    void Frames(int count);
    // Down at `from`, `steps` moves evenly to `to` (one a frame), up at `to`.
    void Stroke(engine::Vector3 from, engine::Vector3 to, int steps);

private:
    void Event(engine::PointerEventType type, engine::Vector2 screen);

    std::unique_ptr<combattest::RealLevelBattle> battle_;
    engine::ScriptedInputSource* input_ = nullptr;
};

}  // namespace drawingtest
