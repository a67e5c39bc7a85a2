/*
 * Reads the user interface and the battlefield into plain lists that the autoplayer can act on.
 * Refresh takes one look and fills the buttons, the hand with its energy, and the field with its
 * enemies; these stay as they are until the next look. A button or card is listed only when it is
 * opaque, has kept its rectangle over two looks and wins the hit test at its centre. ToScreen,
 * OnDrawingZone and Hint are answered on demand instead, from the live camera, UI and tutorial.
 */
#include "app/AutoplayView.h"

#include <charconv>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/level/Level.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialHint.h"
#include "game/ui/DrawingInputZone.h"
#include "game/ui/MyButton.h"
#include "game/ui/hands/HandView.h"

namespace {

constexpr float kOpaque = 0.99f;
constexpr float kSmallest = 8;  // pixels: a button still swelling in from nothing

// "12" -> 12; the number a text starts with.
std::optional<int> LeadingNumber(std::string_view text) {
    int value = 0;
    // Parsing stops at the first character that is no digit, so "12/20" gives 12; text that starts
    // with a space or a letter, or a number too big for int, gives nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

std::string PathOf(const engine::Node& node) {
    std::string path = node.Name();
    for (const engine::Node* up = node.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

template <class F>
void ForEachRoot(engine::SceneManager& scenes, F&& f) {
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i)
        for (const auto& root : scenes.GetSceneAt(i).Roots()) f(*root);
    for (const auto& root : scenes.PersistentScene().Roots()) f(*root);
}

}  // namespace

template <class T>
T* AutoplayView::Find(engine::Ref<T>& kept) const {
    // A kept object that is being destroyed or is hidden is given up, and the scenes are searched
    // again.
    if (T* t = kept.Get(); t && !t->IsDestroying() && t->GetNode().ActiveInHierarchy()) return t;
    kept = runtime_.Scenes().FindFirstObjectOfType<T>();
    return kept.Get();
}

void AutoplayView::Refresh() {
    // The rectangles of the previous look move to lastRects_ for Settled to compare with. laidOut_
    // has to be cleared before ReadButtons makes the first hit test.
    lastRects_.swap(rects_);
    rects_.clear();
    laidOut_ = false;
    ReadButtons();
    ReadHand();
    ReadField();
}

// The rectangle is recorded before it is judged, so a node seen for the first time fails now and
// can pass on the next look. The comparison is exact: any movement starts the wait again.
bool AutoplayView::Settled(const engine::Node& node, engine::Rect rect) {
    rects_[&node] = rect;
    const auto last = lastRects_.find(&node);
    return rect.width >= kSmallest && rect.height >= kSmallest && last != lastRects_.end() &&
           last->second == rect;
}

bool AutoplayView::OnTop(const engine::Node& node, engine::Vector2 point) const {
    engine::UiSystem* ui = engine::UiSystem::Find();
    // Nothing on screen changes between the questions of one look: it is laid out once, when the
    // first is asked.
    const engine::RectTransform* hit = !ui        ? nullptr
                                       : laidOut_ ? ui->RaycastAsLaidOut(point)
                                                  : ui->Raycast(point);
    laidOut_ = laidOut_ || ui;
    // The hit may be a child of the node, such as a label, so the walk goes up its parents.
    for (const engine::Node* n = hit ? &hit->GetNode() : nullptr; n; n = n->Parent())
        if (n == &node) return true;
    return false;
}

void AutoplayView::ReadButtons() {
    buttons_.clear();
    std::vector<engine::Button*> found;
    ForEachRoot(runtime_.Scenes(), [&](engine::Node& root) { root.GetComponentsInChildren(found); });
    for (engine::Button* button : found) {
        const engine::Node& node = button->GetNode();
        const auto* rect = node.GetComponent<engine::RectTransform>();
        const auto* mine = node.GetComponent<UI::MyButton>();
        if (!rect || !button->IsInteractable() || (mine && !mine->Interactable())) continue;
        // Alpha is tested first, so a fading button records no rectangle and needs two more looks
        // once it is opaque.
        if (rect->State().alpha < kOpaque || !Settled(node, rect->ScreenRect())) continue;
        const engine::Vector2 centre = rect->ScreenRect().Center();
        if (!OnTop(node, centre)) continue;
        buttons_.push_back({node.Name(), PathOf(node), centre});
    }
}

void AutoplayView::ReadHand() {
    cards_.clear();
    // Cleared before the early return, so a hidden or fading hand leaves cards and energy both
    // empty; Autoplayer takes that as its cue to forget what it drew in the level.
    energy_.reset();
    auto* hand = Find(hand_);
    if (!hand || !hand->IsShown() || !hand->Group() || hand->Group()->Alpha() < kOpaque) return;
    if (const auto* energy = hand->_energyView.Get()) energy_ = LeadingNumber(energy->AmountText());
    for (const auto& ref : hand->CardViews()) {
        const UI::Cards::CardView* card = ref.Get();
        if (!card || !card->GetNode().ActiveInHierarchy()) continue;
        if (card->State() == UI::Cards::CardViewState::Blocked || card->ClickBlocked()) continue;
        const auto* rect = card->GetNode().GetComponent<engine::RectTransform>();
        const std::optional<int> cost = LeadingNumber(card->CostText());
        if (!rect || !cost || rect->State().alpha < kOpaque || !Settled(card->GetNode(), rect->ScreenRect()))
            continue;
        const engine::Vector2 centre = rect->ScreenRect().Center();
        if (!OnTop(card->GetNode(), centre)) continue;
        cards_.push_back(
            {card->IconSprite(), *cost, card->State() == UI::Cards::CardViewState::Selected, centre});
    }
}

void AutoplayView::ReadField() {
    field_.reset();
    enemies_.clear();
    for (const Gameplay::Entities::Enemy* enemy : Gameplay::Entities::Enemy::List) {
        if (enemy->IsDead() || !enemy->GetNode().ActiveInHierarchy()) continue;
        const engine::Vector3 p = enemy->GetNode().Position();
        // Visibility is tested at the enemy's real height; then the height is dropped, as strokes
        // are planned on the ground plane.
        if (ToScreen(p)) enemies_.push_back({p.x, 0, p.z});
    }
    auto* controller = Find(controller_);
    Infrastructure::LevelManagerBase* manager = controller ? controller->Current() : nullptr;
    Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr;
    if (level && level->GetNode().ActiveInHierarchy()) field_ = Battlefield::Read(level->GetNode());
}

std::optional<engine::Vector2> AutoplayView::ToScreen(engine::Vector3 world) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    // A point behind the camera can still project to an x and y within the window, so depth is
    // tested first.
    if (p.z <= 0) return std::nullopt;
    const engine::Vector2 screen{p.x, p.y};
    const engine::ScreenSize size = engine::Screen::Size();
    if (screen.x < 0 || screen.y < 0 || screen.x >= size.width || screen.y >= size.height)
        return std::nullopt;
    return screen;
}

bool AutoplayView::OnDrawingZone(engine::Vector2 screen) const {
    const DrawingInputZone* zone = Find(zone_);
    return zone && OnTop(zone->GetNode(), screen);
}

Tutorial::TutorialHint AutoplayView::Hint() const {
    const Tutorial::Tutorial* tutorial = Find(tutorial_);
    return tutorial ? tutorial->Hint() : Tutorial::TutorialHint{};
}
