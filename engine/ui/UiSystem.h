#pragma once
// The UI of a run: its canvases, the pointer's routing, and the draw lists of every frame.
//
// UI before gameplay. At the input phase, right after the pointer is polled (and before any
// gameplay code reads it), the UI lays out and hit-tests the pointer:
//   - The target is the topmost element that takes touches (highest canvas sort order, then the
//     last drawn element); pointer events go to it, or to its nearest ancestor with handlers.
//   - Enter and exit when the target changes; down to the target of a press; up to the element
//     that got the down; click only when the up lands on that same element.
//   - A press that lands on an element whose filter is Stop (or on a developer window, or while a
//     drop-down list is open) is the UI's: PointerState::TakenByUi() is set from that press until
//     the frame after its release, and gameplay (which reads Input::GameplayPointer*) ignores it.
//   - A press on a Pass element (the battlefield's drawing zone) or on no element stays gameplay's,
//     even if the pointer later moves over a Stop element.
//   - Non-interactable groups still take touches (buttons below just ignore them); groups that do
//     not block touches let them fall through to what lies below.
//
// Drawing: each drawn frame the UI starts an ImGui frame, draws the enabled canvases back to front
// into the background draw list, then runs OnImmediateGui (developer panel, console: ordinary
// ImGui windows, on top of every canvas), and hands ImGui's draw data to the render system. All of
// it runs without GL; only the backend's drawing needs it.
#include <memory>

#include "engine/core/Vector2.h"
#include "engine/render/FrameData.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiTree.h"

struct ImGuiContext;

namespace engine {

class Canvas;
class Dropdown;
class Node;
class RectTransform;

class UiSystem final : public RuntimeService {
public:
    // Hooks into the current runtime (input phase, after the pointer is polled) and becomes the
    // render system's UI source.
    UiSystem();
    ~UiSystem() override;

    // The current runtime's UI, or null when none was created (components never create it just to
    // say they are leaving).
    static UiSystem* Find();

    // --- per frame (the hooks call these; tests may too) -----------------------------------------
    // Lays out every enabled canvas for the current screen size (or a given one: a minimised
    // window's 0 x 0 lays out without fault and the next real size recovers).
    void UpdateLayout();
    void UpdateLayout(ScreenSize screen);
    // Hit-tests the pointer of this frame and delivers its events (the input-phase hook).
    void ProcessPointer();
    // Lays out and builds this frame's draw lists.
    UiDrawData BuildFrame();

    // --- queries ------------------------------------------------------------------------------------
    // The topmost element taking touches at a screen point (null: none), laid out now.
    RectTransform* Raycast(Vector2 screenPoint);
    // As Raycast, against the layout as the last UpdateLayout or Raycast left it: for many
    // questions about a screen that has not changed since.
    RectTransform* RaycastAsLaidOut(Vector2 screenPoint);
    // The element the pointer is over (the hit, before bubbling) as of this frame's routing.
    RectTransform* HoveredElement() const { return hovered_.Get(); }
    // Whether the pointer is over `element` or one of its children.
    bool IsPointerOver(const RectTransform& element);
    // Whether the pointer is over an element that stops touches (not a Pass one).
    bool IsPointerOverUi() const { return overStop_; }

    // Developer windows: ImGui calls inside the frame, after the canvases. Add with an owner so the
    // callback ends with it.
    UiEvent<>& OnImmediateGui() { return immediateGui_; }
    // This UI's ImGui context (created with the first drawn frame; null before). Make it current
    // before feeding it platform events.
    ImGuiContext* Context() const { return context_; }
    void MakeCurrent() const;

    // --- for the components -----------------------------------------------------------------------
    void AddCanvas(Canvas& canvas) { tree_.AddCanvas(canvas); }
    void RemoveCanvas(Canvas& canvas) { tree_.RemoveCanvas(canvas); }
    void MarkDirty() { tree_.MarkDirty(); }
    void StructureChangedAt(const Node& node) { tree_.StructureChangedAt(node); }
    void SetExpandedDropdown(Dropdown* dropdown);
    UiTree& Tree() { return tree_; }
    const UiTree& Tree() const { return tree_; }

    struct Stats {
        std::size_t elements = 0;  // in the element arrays at the last pass
        std::size_t computed = 0;  // of them, computed again by the last pass (what changed)
        std::size_t vertices = 0;  // in the last frame's draw lists
        std::size_t indices = 0;
    };
    const Stats& FrameStats() const { return stats_; }

private:
    enum class PointerKind { Enter, Exit, Down, Up, Click };
    void Deliver(const Ref<RectTransform>& target, PointerKind kind);
    void EnsureContext();
    bool DeveloperWindowsWantPointer() const;

    Runtime* runtime_;
    HookToken inputHook_ = 0;
    UiTree tree_;
    ImGuiContext* context_ = nullptr;
    UiEvent<> immediateGui_;
    Ref<RectTransform> hovered_;  // the hit element
    Ref<RectTransform> target_;   // where the pointer's events go (hit, bubbled)
    Ref<RectTransform> pressed_;  // the target of the current press
    Ref<Dropdown> expanded_;
    int pressedEntry_ = -1;  // entry of the open list the press began on
    Vector2 pressPosition_;
    bool overStop_ = false;
    bool dropdownPress_ = false;
    Stats stats_;
};

// Tells the current UI (if any) that a UI component on `node` came or went, so it collects the
// elements of the canvas above it again.
inline void NotifyUiStructureChanged(const Node& node) {
    if (UiSystem* ui = UiSystem::Find()) ui->StructureChangedAt(node);
}

}  // namespace engine
