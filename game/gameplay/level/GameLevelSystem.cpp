/*
 * Turns the primary pointer into ability calls for the card selected in the hand, over the life of
 * one level. Starting the level creates the deck and a hand controller that deals from it; each
 * frame then takes the controller's selected card and runs a drawing or a zone step, both of which
 * get their ground points from GetPosition. A finished stroke or a placement is reported to the
 * controller, which clears the selection and brings in the next card. The static values are not
 * tied to one instance, so ReleaseHand, used by unloading and destruction alike, resets them only
 * while they still belong to this level.
 */
#include "game/gameplay/level/GameLevelSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/gameplay/abilities/IAbility.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/IDeckFactory.h"
#include "game/gameplay/hands/HandController.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/Statistics.h"
#include "game/ui/DrawingInputZone.h"
#include "game/ui/hands/HandView.h"

using Gameplay::Abilities::AbilityInteractionType;
using Gameplay::Abilities::DrawingAbility;
using Gameplay::Abilities::ZoneAbility;
using Gameplay::Cards::ICard;

Gameplay::Hands::HandController* GameLevelSystem::s_handController = nullptr;
int GameLevelSystem::s_drawingObjectsAmount = 0;
bool GameLevelSystem::s_constantDrawing = false;
std::optional<engine::Rect> GameLevelSystem::s_bounds;

namespace {
// The placement ray's length, and the steepest ground a body may stand on (cos of about 25.8°).
constexpr float kRayLength = 2147483648.0f;
constexpr float kFlatGround = 0.9f;
}  // namespace

GameLevelSystem::GameLevelSystem(Gameplay::Cards::IDeckFactory& deckFactory, UI::Hands::HandView* handView,
                                 Gameplay::Abilities::IEnergyStorage& energyStorage,
                                 DrawingInputZone* drawingInputZone, const GameBalanceConfig& gameBalance,
                                 Gameplay::Entities::Shelter& shelter,
                                 Gameplay::Abilities::UnitPlacementLayerMask unitPlacementLayerMask)
    : _deckFactory(&deckFactory),
      _handView(handView),
      _energyStorage(&energyStorage),
      _drawingInputZone(drawingInputZone),
      _unitPlacementLayerMask(unitPlacementLayerMask),
      _gameBalance(&gameBalance),
      _shelter(&shelter) {}

GameLevelSystem::~GameLevelSystem() {
    // Does no harm after OnLevelUnloading: the second Deinit returns at once, and the statics are
    // compared with this controller before they are reset.
    ReleaseHand();
}

void GameLevelSystem::ResetStatics() {
    s_handController = nullptr;
    s_drawingObjectsAmount = 0;
    s_constantDrawing = false;
    s_bounds.reset();
}

void GameLevelSystem::OnLevelLoaded() {
    _camera = engine::Camera::Main();
    if (UI::Hands::HandView* hand = _handView.Get()) hand->Enable(false);
}

void GameLevelSystem::OnLevelStarted() {
    // The controller is kept after the level finishes or unloads, so a repeated start does not
    // deal a second hand.
    if (_handController) return;
    _deck = _deckFactory->Create();
    // Has to come before Init, which deals from the top of the deck.
    _deck->Shuffle();
    if (UI::Hands::HandView* hand = _handView.Get()) {
        _handController = std::make_unique<Gameplay::Hands::HandController>(*_deck, *hand, *_energyStorage);
        s_handController = _handController.get();
        _handController->Init();
    } else {
        engine::Log::Error("The game scene has no hand view: the level is played without cards");
    }
    // Follows Init, which subscribes the hand to the storage's Changed event, so a change raised
    // here reaches the energy view and the blocked cards.
    _energyStorage->SetMax(_gameBalance->UpgradeData().EnergyStatInfo().GetValue(Statistics::EnergyLevel()));
    if (Gameplay::Entities::Shelter* shelter = _shelter.Get())
        shelter->Initialize(
            _gameBalance->UpgradeData().ShelterStatInfo().GetValue(Statistics::ShelterLevel()));
}

void GameLevelSystem::OnLevelFinished() {
    // The controller stays allocated but no longer initialized, which is what stops OnFrameUpdate;
    // the statics keep their values until the level is released.
    if (_handController) _handController->Deinit();
    _isDrawing = false;
    _startedDrawing = false;
}

// A level left before it ends (a restart) gets no finished phase: let go of the shared views and
// of the process-wide values here, so the next level starts clean.
void GameLevelSystem::OnLevelUnloading() {
    ReleaseHand();
}

void GameLevelSystem::ReleaseHand() {
    if (!_handController) return;
    _handController->Deinit();
    // Another level may have started and published its own controller before this one is released;
    // its bounds and flags must then survive.
    if (s_handController == _handController.get()) ResetStatics();
    _isDrawing = false;
    _startedDrawing = false;
}

bool GameLevelSystem::Holding() const {
    const DrawingInputZone* zone = _drawingInputZone.Get();
    return engine::Input::GetGameplayPointerHeld() && !pressIgnored_ && zone && zone->IsInside();
}

bool GameLevelSystem::GetPosition(engine::Vector3& point) {
    // Set before any test can fail, so a caller that ignores the result gets the origin;
    // FinishStroke relies on this.
    point = engine::Vector3::Zero();
    const engine::Vector2 screen = engine::Input::PointerPosition();
    if (s_bounds) {
        const engine::Rect& r = *s_bounds;
        // The edges count as outside: with x = 100 and width = 50, a pointer at 101 or 149 passes,
        // one at 100 or 150 does not.
        if (!(screen.x > r.x && screen.x < r.x + r.width && screen.y > r.y && screen.y < r.y + r.height))
            return false;
    }
    if (!_camera) _camera = engine::Camera::Main();
    const engine::Camera* camera = _camera.Get();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(screen);
    engine::RayHit hit;
    if (!engine::PhysicsWorld::Get().Raycast(ray.origin, ray.direction, hit, kRayLength,
                                             _unitPlacementLayerMask.value))
        return false;
    // For a unit normal the dot product is the cosine of the slope: 20° gives about 0.94 and
    // passes, 30° gives about 0.87 and is refused.
    if (engine::Vector3::Dot(hit.normal, engine::Vector3::Up()) < kFlatGround) return false;
    point = hit.point;
    return true;
}

void GameLevelSystem::OnFrameUpdate() {
    // This level's own controller: a controller published by another level is none of ours.
    Gameplay::Hands::HandController* controller = _handController.get();
    if (!controller || !controller->Initialized()) return;

    // A press that lands outside the zone (on the hand, say) is not a stroke, even if it slides in.
    if (engine::Input::GetGameplayPointerDown()) {
        const DrawingInputZone* zone = _drawingInputZone.Get();
        pressIgnored_ = !(zone && zone->IsInside());
    } else if (!engine::Input::GetGameplayPointerHeld()) {
        pressIgnored_ = false;
    }

    ICard* card = controller->Selected();
    if (!card) {
        _isDrawing = false;
        _startedDrawing = false;
        return;
    }
    Gameplay::Abilities::IAbility& ability = card->Ability();
    switch (ability.InteractionType()) {
        case AbilityInteractionType::Drawing:
            // The cast is unchecked, so an ability that reports Drawing must derive from
            // DrawingAbility; the same holds for Zone and ZoneAbility below.
            DrawingStep(*card, static_cast<DrawingAbility&>(ability));
            break;
        case AbilityInteractionType::Zone:
            ZoneStep(*card, static_cast<ZoneAbility&>(ability));
            break;
        case AbilityInteractionType::Global:
            break;
    }
}

void GameLevelSystem::DrawingStep(ICard& card, DrawingAbility& ability) {
    engine::Vector3 point;
    // With constant drawing on, a lifted finger falls through to the other branch and the stroke
    // goes on following the pointer position.
    if (_isDrawing && !engine::Input::GetGameplayPointerHeld() && !s_constantDrawing) {
        FinishStroke(card, ability);
    } else {
        // The zone matters only for beginning a stroke. Once _isDrawing is set, the stroke may
        // leave the zone, and frames without a valid ground point are skipped without ending it.
        if (Holding() && GetPosition(point)) _isDrawing = true;
        if (_isDrawing) {
            if (!_startedDrawing) {
                if (GetPosition(point)) {
                    ability.StartDrawing(point);
                    _startedDrawing = true;
                }
            } else if (GetPosition(point)) {
                ability.DragDrawing(point);
            }
            // Tested after the step, as placing may have used up energy. At cost 3, an amount of 3
            // lets the stroke go on, while 2 ends it with the finger still down.
            if (_isDrawing && _energyStorage->Amount() < card.Cost()) FinishStroke(card, ability);
        }
    }
    s_drawingObjectsAmount = ability.DrawingObjectCount();
}

void GameLevelSystem::FinishStroke(ICard& card, DrawingAbility& ability) {
    _isDrawing = false;
    _startedDrawing = false;
    // Ended also when the finger lifts off the ground (over the hand, off the field): otherwise the
    // stroke's count would outlive it and its log line be lost. The point is the origin then.
    engine::Vector3 point;
    GetPosition(point);
    ability.EndDrawing(point);
    // Comes last because it puts the card at the bottom of the deck and clears the selection, so
    // the next frame no longer drives this ability.
    _handController->OnUsedCard(card);
}

void GameLevelSystem::ZoneStep(ICard& card, ZoneAbility& ability) {
    engine::Vector3 point;
    if (Holding() && GetPosition(point)) {
        ability.Place(point);
        // Clearing the selection here is what limits a touch to one placement: while the finger
        // stays down, the next frame finds no selected card.
        _handController->OnUsedCard(card);
    }
}
