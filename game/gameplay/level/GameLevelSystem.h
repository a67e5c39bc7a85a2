#pragma once
// The level's hand and drawing input. When the level starts it builds and shuffles the deck, deals
// the hand and fills the energy; every frame it drives the selected card's ability with the
// primary pointer: a drawing card places along a stroke that begins inside the drawing zone, a
// zone card places once at the first valid touch. Points come from a ray from the camera through
// the pointer onto flat ground of the placement layers.
//
// The process-wide values below are read and set by the tutorial; they belong to the level being
// played and are reset when it is unloaded.
#include <memory>
#include <optional>

#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/runtime/Object.h"
#include "game/gameplay/abilities/UnitPlacementLayerMask.h"
#include "game/infrastructure/systems/ISystem.h"

class GameBalanceConfig;
class DrawingInputZone;
namespace engine {
class Camera;
}
namespace Gameplay::Abilities {
class IEnergyStorage;
class DrawingAbility;
class ZoneAbility;
}  // namespace Gameplay::Abilities
namespace Gameplay::Cards {
class CardDeck;
class IDeckFactory;
class ICard;
}  // namespace Gameplay::Cards
namespace Gameplay::Entities {
class Shelter;
}
namespace Gameplay::Hands {
class HandController;
}
namespace UI::Hands {
class HandView;
}

class GameLevelSystem final : public Infrastructure::Systems::ISystem,
                              public Infrastructure::Systems::ILevelLoadedHandler,
                              public Infrastructure::Systems::ILevelStartedHandler,
                              public Infrastructure::Systems::ILevelFinishedHandler,
                              public Infrastructure::Systems::IFrameUpdateHandler,
                              public Infrastructure::Systems::ILevelUnloadingHandler {
public:
    // The hand view and the drawing zone are the game scene's; without them (a scene set up without
    // the hand) the level plays without cards, which is logged when it starts.
    using Inject = GameLevelSystem(Gameplay::Cards::IDeckFactory&, UI::Hands::HandView*,
                                   Gameplay::Abilities::IEnergyStorage&, DrawingInputZone*,
                                   const GameBalanceConfig&, Gameplay::Entities::Shelter&,
                                   Gameplay::Abilities::UnitPlacementLayerMask);
    GameLevelSystem(Gameplay::Cards::IDeckFactory& deckFactory, UI::Hands::HandView* handView,
                    Gameplay::Abilities::IEnergyStorage& energyStorage, DrawingInputZone* drawingInputZone,
                    const GameBalanceConfig& gameBalance, Gameplay::Entities::Shelter& shelter,
                    Gameplay::Abilities::UnitPlacementLayerMask unitPlacementLayerMask);
    ~GameLevelSystem() override;

    void OnLevelLoaded() override;
    void OnLevelStarted() override;
    void OnLevelFinished() override;
    void OnFrameUpdate() override;
    void OnLevelUnloading() override;

    // This level's controller (null before the level starts).
    Gameplay::Hands::HandController* OwnHandController() const { return _handController.get(); }
    Gameplay::Cards::CardDeck* Deck() const { return _deck.get(); }
    bool IsDrawing() const { return _isDrawing; }

    // --- Process-wide, shared with the tutorial ---
    // The controller of the most recently started level that is still loaded.
    static Gameplay::Hands::HandController* HandController() { return s_handController; }
    // Objects placed so far in the current stroke.
    static int DrawingObjectsAmount() { return s_drawingObjectsAmount; }
    // While true, lifting the finger does not end a stroke.
    static bool ConstantDrawing() { return s_constantDrawing; }
    static void SetConstantDrawing(bool value) { s_constantDrawing = value; }
    // Touches outside `rect` (screen pixels) are ignored until ResetBounds().
    static void SetBounds(engine::Rect rect) { s_bounds = rect; }
    static void ResetBounds() { s_bounds.reset(); }
    static std::optional<engine::Rect> Bounds() { return s_bounds; }
    // Back to the defaults (no controller, no bounds, no constant drawing, no count).
    static void ResetStatics();

private:
    bool Holding() const;
    bool GetPosition(engine::Vector3& point);
    void DrawingStep(Gameplay::Cards::ICard& card, Gameplay::Abilities::DrawingAbility& ability);
    void ZoneStep(Gameplay::Cards::ICard& card, Gameplay::Abilities::ZoneAbility& ability);
    void FinishStroke(Gameplay::Cards::ICard& card, Gameplay::Abilities::DrawingAbility& ability);
    void ReleaseHand();

    Gameplay::Cards::IDeckFactory* _deckFactory;
    engine::Ref<UI::Hands::HandView> _handView;
    Gameplay::Abilities::IEnergyStorage* _energyStorage;
    engine::Ref<DrawingInputZone> _drawingInputZone;
    Gameplay::Abilities::UnitPlacementLayerMask _unitPlacementLayerMask;
    std::unique_ptr<Gameplay::Cards::CardDeck> _deck;
    std::unique_ptr<Gameplay::Hands::HandController> _handController;
    engine::Ref<engine::Camera> _camera;
    const GameBalanceConfig* _gameBalance;
    engine::Ref<Gameplay::Entities::Shelter> _shelter;
    bool _isDrawing = false;
    bool _startedDrawing = false;
    // A press that began where no stroke may begin is ignored until it is released.
    bool pressIgnored_ = false;

    static Gameplay::Hands::HandController* s_handController;
    static int s_drawingObjectsAmount;
    static bool s_constantDrawing;
    static std::optional<engine::Rect> s_bounds;
};
