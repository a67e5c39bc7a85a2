#include "game/gameplay/hands/HandController.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/common/MyVibration.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/cards/CardDeck.h"
#include "game/tutorial/TutorialLocator.h"
#include "game/ui/hands/HandView.h"

namespace Gameplay::Hands {

using Cards::ICard;
using UI::Cards::CardView;
using UI::Cards::CardViewState;

namespace {

// The tutorial's "first stage done" flag; until it is set the tutorial picks the cards.
bool FirstTutorialStageComplete() {
    return Tutorial::TutorialLocator::FirstStage().Value();
}

// UI elements are laid out by their rectangles (the slots and the deck views share the hand panel's
// frame), other nodes by their positions.
engine::RectTransform* RectOf(engine::Node& node) {
    return node.GetComponent<engine::RectTransform>();
}

engine::Tween MoveOnto(engine::Node& node, engine::Node& target, float duration) {
    engine::RectTransform* rect = RectOf(node);
    engine::RectTransform* to = RectOf(target);
    if (rect && to) return engine::UiTweens::MoveTo(*rect, to->AnchoredPosition(), duration);
    return engine::Tweens().Move(node, target.Position(), duration);
}

void PlaceOnto(engine::Node& node, engine::Node& target) {
    engine::RectTransform* rect = RectOf(node);
    engine::RectTransform* to = RectOf(target);
    if (rect && to)
        rect->SetAnchoredPosition(to->AnchoredPosition());
    else
        node.SetPosition(target.Position());
}

UI::Cards::DeckView* DeckViewAt(const UI::Hands::HandView& hand, std::size_t index) {
    return index < hand.DeckViews().size() ? hand.DeckViews()[index].Get() : nullptr;
}

}  // namespace

HandController::HandController(Cards::CardDeck& deck, UI::Hands::HandView& handView,
                               Abilities::IEnergyStorage& energyStorage)
    : _cardDeck(&deck), _handView(&handView), _energyStorage(&energyStorage) {}

namespace {
const std::vector<engine::Ref<CardView>> kNoViews;
}

HandController::~HandController() {
    Deinit();
}

void HandController::Init() {
    if (initialized_) return;
    initialized_ = true;
    _energyStorage->Changed().Subscribe(this, &HandController::OnEnergyStorageChanged);
    OnEnergyStorageChanged(*_energyStorage);
    UI::Hands::HandView* hand = _handView.Get();
    if (!hand) return;
    hand->Enable(true);
    for (const auto& ref : hand->CardViews()) {
        CardView* view = ref.Get();
        if (!view) continue;
        view->OnClick.Subscribe(this, &HandController::OnCardViewClick);
        if (ICard* card = TakeTopCardFromDeck())
            BindCardToView(*card, *view);
        else
            view->Enable(false, 0, 0);  // a deck shorter than the hand: this slot stays empty
    }
    UpdateCardDeckPreview();
    UpdateCardStates();
    const auto& views = hand->CardViews();
    if (views.size() > 1 && views[1] && FirstTutorialStageComplete()) OnCardViewClick(*views[1]);
}

void HandController::Deinit() {
    if (!initialized_) return;
    initialized_ = false;
    // A replacement still flying would bind a card of this level to a shared view once it lands.
    replacement_.Kill();
    _energyStorage->Changed().Unsubscribe(this, &HandController::OnEnergyStorageChanged);
    UI::Hands::HandView* hand = _handView.Get();
    if (hand) hand->Enable(false);
    for (const auto& ref : hand ? hand->CardViews() : kNoViews) {
        CardView* view = ref.Get();
        if (!view) continue;
        view->OnClick.Unsubscribe(this, &HandController::OnCardViewClick);
        view->Unselect();
    }
    ClearSelection();
}

ICard* HandController::CardOf(const CardView& view) const {
    auto it = _modelsMap.find(&view);
    return it == _modelsMap.end() ? nullptr : it->second;
}

ICard* HandController::TakeTopCardFromDeck() {
    ICard* card = _cardDeck->GetTopCard();
    if (card) _cardDeck->RemoveFromTop();
    return card;
}

void HandController::BindCardToView(ICard& card, CardView& view) {
    _viewsMap[&card] = &view;
    _modelsMap[&view] = &card;
    view.Initialize(card.Data().Icon(), card.Cost(), &card);
    view.Enable(true);
    UpdateCardStates();
}

void HandController::OnEnergyStorageChanged(Abilities::IEnergyStorage& storage) {
    UI::Hands::EnergyView* energy = _handView ? _handView->_energyView.Get() : nullptr;
    if (energy) {
        energy->SetMaxAmount(storage.MaxAmount());
        energy->SetAmount(storage.Amount());
        energy->PunchEnergyIcon();
    }
    UpdateCardStates();
}

void HandController::UpdateCardStates() {
    const int amount = _energyStorage->Amount();
    UI::Hands::HandView* hand = _handView.Get();
    for (const auto& ref : hand ? hand->CardViews() : kNoViews) {
        CardView* view = ref.Get();
        if (!view) continue;
        ICard* card = CardOf(*view);
        if (!card) break;
        if (amount < card->Cost()) {
            view->Block();
            // The held card always takes clicks, so it can be put down even while unaffordable.
            if (view == _selectedView) view->SetClickBlocking(false);
        } else if (view == _selectedView) {
            // The held card shows as held again once it is affordable (it may have been blocked
            // when it was picked, or since).
            view->Select();
            view->SetClickBlocking(false);
        } else if (view->State() != CardViewState::Selected) {
            view->Unselect();
        }
    }
}

void HandController::UpdateCardDeckPreview() {
    UI::Cards::DeckView* preview = _handView ? DeckViewAt(*_handView, 0) : nullptr;
    if (!preview) return;
    ICard* top = _cardDeck->GetTopCard();
    preview->GetNode().SetActive(top != nullptr);
    if (top) preview->Initialize(top->Data().Icon(), top->Cost());
}

void HandController::OnCardViewClick(CardView& view) {
    ICard* card = CardOf(view);
    if (!card) return;  // an empty slot, or one whose replacement is still flying
    const bool same = &view == _selectedView;
    if (_selectedView) _selectedView->Unselect();
    if (same) {
        ClearSelection();
        UpdateCardStates();
        return;
    }
    _selectedView = &view;
    view.Select();
    _selected = card;
    SelectedCardChanged.Raise(card);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    // Picked while blocked (the tutorial's pre-selection at energy 0): show it blocked until affordable.
    UpdateCardStates();
}

void HandController::ClearSelection() {
    _selectedView = nullptr;
    _selected = nullptr;
    SelectedCardChanged.Raise(nullptr);
}

void HandController::OnUsedCard(ICard& card) {
    auto it = _viewsMap.find(&card);
    if (it == _viewsMap.end()) {
        engine::Log::Warning("A card that is not in the hand was reported used; ignored");
        return;
    }
    // One flight at a time: a card used while the previous replacement still flies lands that one first.
    if (replacement_.IsActive()) replacement_.Complete();
    it = _viewsMap.find(&card);
    CardView& slot = *it->second;
    slot.Unselect();
    _viewsMap.erase(it);
    _modelsMap.erase(&slot);
    _cardDeck->AddToBottom(card);
    ICard* top = _cardDeck->GetTopCard();
    if (top && &top->Ability() != &card.Ability()) {
        UpdateCardDeckPreview();
        slot.Enable(false);
    }
    _selected = nullptr;
    SelectedCardChanged.Raise(nullptr);
    _selectedView = nullptr;

    ICard* next = TakeTopCardFromDeck();
    if (!next) return;
    PlayReplacement(*next, slot);
}

void HandController::PlayReplacement(ICard& next, CardView& slot) {
    UI::Cards::DeckView* preview = _handView ? DeckViewAt(*_handView, 0) : nullptr;
    if (!preview) {
        FinishReplacement(next, slot);
        return;
    }
    auto& tweens = engine::Tweens();
    engine::Node& flying = preview->GetNode();
    replacement_ = tweens.CreateSequence()
                       .Append(MoveOnto(flying, slot.GetNode(), 0.25f))
                       .Join(tweens.Scale(flying, 1.0f, 0.25f));
    // A UI element is placed by its rectangle, which a position shake would not move: it rests instead.
    if (RectOf(flying))
        replacement_.AppendInterval(0.25f);
    else
        replacement_.Append(tweens.ShakePosition(flying, 0.25f, engine::Vector3{10, 10, 10}, 5, 90, true));
    replacement_.SetEase(engine::Ease::InExpo);
    replacement_.OnComplete([this, &next, &slot] { FinishReplacement(next, slot); });
}

void HandController::FinishReplacement(ICard& next, CardView& slot) {
    BindCardToView(next, slot);
    UI::Cards::DeckView* preview = _handView ? DeckViewAt(*_handView, 0) : nullptr;
    UI::Cards::DeckView* rest = _handView ? DeckViewAt(*_handView, 1) : nullptr;
    if (preview) {
        engine::Node& node = preview->GetNode();
        // Face down at the deck, then flipped up: the flip reveals the next card.
        node.SetRotation(node.Rotation() * engine::Quaternion::AngleAxis(180, engine::Vector3::Up()));
        if (rest) PlaceOnto(node, rest->GetNode());
        node.SetLocalScale(engine::Vector3{0.5f, 0.5f, 0.5f});
        engine::Tweens().Rotate(node, engine::Quaternion::Identity(), 0.15f);
    }
    UpdateCardDeckPreview();
}

}  // namespace Gameplay::Hands
