/*
 * Routes the pointer into the UI once per input phase and builds the ImGui draw data when the
 * render system asks for it. Each of the two lays the tree out first, because hit tests and
 * drawing read the rectangles the last layout stored. ProcessPointer compares the new hit with the
 * remembered target and press, and sends the resulting events through Deliver. Listeners may
 * destroy elements, so what must outlast a call is held in Ref handles and looked up again, while
 * tree indices serve only until the next delivery.
 */
#include "engine/ui/UiSystem.h"

#include <imgui.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiPainter.h"

namespace engine {

namespace {
// After the input system's poll (order 0), before any gameplay hook of the phase.
constexpr int kInputHookOrder = 100;
}  // namespace

UiSystem::UiSystem() : runtime_(&Runtime::Current()) {
    inputHook_ = runtime_->AddHook(
        FramePhase::Input, [this] { ProcessPointer(); }, kInputHookOrder);
    runtime_->Service<RenderSystem>().SetUiSource([this] { return BuildFrame(); });
}

// Both callbacks capture `this`, so they are withdrawn before the members go. The render system is
// looked up with FindService because it may already be gone.
UiSystem::~UiSystem() {
    runtime_->RemoveHook(inputHook_);
    if (RenderSystem* render = runtime_->FindService<RenderSystem>()) render->SetUiSource(nullptr);
    if (context_) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::DestroyContext(context_);
        // If this context was the current one, `previous` now points at freed memory and must not
        // be set again.
        if (previous != context_) ImGui::SetCurrentContext(previous);
    }
}

UiSystem* UiSystem::Find() {
    return Runtime::HasCurrent() ? Runtime::Current().FindService<UiSystem>() : nullptr;
}

void UiSystem::UpdateLayout() {
    UpdateLayout(Screen::Size());
}

void UiSystem::UpdateLayout(ScreenSize screen) {
    tree_.Layout(screen);
    stats_.elements = tree_.Elements().size();
    stats_.computed = static_cast<std::size_t>(tree_.ComputedByLastLayout());
}

RectTransform* UiSystem::Raycast(Vector2 point) {
    UpdateLayout();
    return RaycastAsLaidOut(point);
}

RectTransform* UiSystem::RaycastAsLaidOut(Vector2 point) {
    // Brings the element array up to date without computing positions, so the index HitTest
    // returns fits Elements().
    tree_.EnsureBuilt();
    const int hit = tree_.HitTest(point);
    return hit >= 0 ? tree_.Elements()[hit].rect : nullptr;
}

bool UiSystem::IsPointerOver(const RectTransform& element) {
    const RectTransform* hovered = hovered_.Get();
    if (!hovered) return false;
    tree_.EnsureBuilt();
    // A subtree is one contiguous run of indices: an element at 4 whose end is 7 covers 4, 5 and
    // 6. An element that is not in the tree has index -1, which gives false.
    return tree_.IsWithin(tree_.IndexOf(*hovered), tree_.IndexOf(element));
}

void UiSystem::SetExpandedDropdown(Dropdown* dropdown) {
    Dropdown* open = expanded_.Get();
    if (open == dropdown) return;
    // Recorded before the old list is hidden, so code run by Hide already sees the new one. Null
    // just closes the open list.
    expanded_ = dropdown;
    if (open) open->Hide();
}

void UiSystem::MakeCurrent() const {
    if (context_) ImGui::SetCurrentContext(context_);
}

bool UiSystem::DeveloperWindowsWantPointer() const {
    if (!context_) return false;
    MakeCurrent();
    // As of the last drawn frame: the windows the pointer was over then.
    return ImGui::GetIO().WantCaptureMouse;
}

void UiSystem::Deliver(const Ref<RectTransform>& target, PointerKind kind) {
    RectTransform* rect = target.Get();
    if (!rect) return;
    UiPointerEvent event{Input::PointerPosition(), pressPosition_, rect};
    // The element's listeners, then its components. Either may destroy anything: the components
    // are taken as handles first and each is checked before its call.
    Ref<UiBehaviour> handlers[8];
    // At most eight handlers are called per element, in component order. An element no longer in
    // the tree has none, but its own listeners still hear the event, such as the exit of one just
    // hidden.
    int count = 0;
    tree_.EnsureBuilt();
    if (const int index = tree_.IndexOf(*rect); index >= 0)
        for (UiBehaviour* b : tree_.Behaviours(tree_.Elements()[index]))
            if (count < 8 && b->HandlesPointer()) handlers[count++] = b;
    using Listeners = UiEvent<const UiPointerEvent&>& (RectTransform::*)();
    using Handler = void (UiBehaviour::*)(const UiPointerEvent&);
    // Both tables are indexed by PointerKind and must keep its order: Down is 2 and picks
    // OnPointerDown in each.
    static constexpr Listeners kListeners[] = {&RectTransform::OnPointerEnter, &RectTransform::OnPointerExit,
                                               &RectTransform::OnPointerDown, &RectTransform::OnPointerUp,
                                               &RectTransform::OnPointerClick};
    static constexpr Handler kHandlers[] = {&UiBehaviour::OnPointerEnter, &UiBehaviour::OnPointerExit,
                                            &UiBehaviour::OnPointerDown, &UiBehaviour::OnPointerUp,
                                            &UiBehaviour::OnPointerClick};
    const int k = static_cast<int>(kind);
    (rect->*kListeners[k])().Invoke(event);
    for (int i = 0; i < count; ++i) {
        UiBehaviour* b = handlers[i].Get();
        if (!b || !target.Get()) return;
        (b->*kHandlers[k])(event);
    }
}

void UiSystem::ProcessPointer() {
    UpdateLayout();
    PointerState& pointer = Input::State();
    const Vector2 position = pointer.Position();
    const bool developerWindows = DeveloperWindowsWantPointer();

    // Over a developer window nothing is hit, so the element that was the target gets its exit.
    int hit = developerWindows ? -1 : tree_.HitTest(position);
    // An open drop-down's list lies above everything: over it, the pointer is over the drop-down.
    if (const Dropdown* open = expanded_.Get(); open && open->ListRect().Contains(position)) {
        if (const RectTransform* rect = open->GetNode().GetComponent<RectTransform>())
            hit = tree_.IndexOf(*rect);
    }
    const int target = hit >= 0 ? tree_.EventTarget(hit) : -1;
    // Judged on the hit element itself, not on the ancestor its events bubble to.
    overStop_ = hit >= 0 && !tree_.Elements()[hit].passes;
    hovered_ = hit >= 0 ? tree_.Elements()[hit].rect : nullptr;
    Ref<RectTransform> now = target >= 0 ? tree_.Elements()[target].rect : nullptr;

    if (!(now == target_)) {
        const Ref<RectTransform> before = target_;
        // Stored before the events go out, so listeners of the exit already run with the new
        // target in place.
        target_ = now;
        Deliver(before, PointerKind::Exit);
        Deliver(now, PointerKind::Enter);
    }

    if (pointer.Down()) {
        pressPosition_ = position;
        dropdownPress_ = false;
        if (Dropdown* open = expanded_.Get()) {
            // An open list takes the press wherever it lands; outside it, the press only closes it.
            pointer.TakeForUi();
            // Remembered until the release, which then belongs to the list as well and reaches no
            // element.
            dropdownPress_ = true;
            pressedEntry_ = open->EntryAt(position);
            if (pressedEntry_ < 0) open->Hide();
            return;
        }
        if (developerWindows || overStop_) pointer.TakeForUi();
        pressed_ = now;
        Deliver(pressed_, PointerKind::Down);
    }

    if (pointer.Up()) {
        if (dropdownPress_) {
            dropdownPress_ = false;
            Dropdown* open = expanded_.Get();
            // Only a release on the entry the press began on chooses it. Pressing entry 2 and
            // releasing on 3 changes nothing and leaves the list open.
            if (open && pressedEntry_ >= 0 && open->EntryAt(position) == pressedEntry_) {
                open->Hide();
                open->SetValue(pressedEntry_);
            }
            pressedEntry_ = -1;
            return;
        }
        const Ref<RectTransform> pressed = pressed_;
        // Cleared before the up is delivered, so the press is over by the time listeners run.
        pressed_.Reset();
        Deliver(pressed, PointerKind::Up);
        // Recomputed: the up's listeners may have moved or destroyed things.
        if (pressed.Get() && pressed == target_ && target_.Get()) Deliver(pressed, PointerKind::Click);
    }
}

void UiSystem::EnsureContext() {
    if (context_) return;
    UiAtlas& atlas = UiAtlas::Shared();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext(&atlas.Fonts());
    // CreateContext puts back a context that was current before, so the new one is selected
    // explicitly before its IO is set up.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's files
    io.LogFilename = nullptr;
    io.FontDefault = atlas.Font(UiFont::Tools);
    // The GL backend draws with a base vertex, so a list may pass 65536 vertices with 16-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGui::StyleColorsDark();
    (void)previous;
}

UiDrawData UiSystem::BuildFrame() {
    EnsureContext();
    MakeCurrent();
    const UiAtlas& atlas = UiAtlas::Shared();
    ImGuiIO& io = ImGui::GetIO();
    const ScreenSize screen = Screen::Size();
    const float width = static_cast<float>(std::max(screen.width, 1));
    // A minimised window reports 0 x 0; ImGui and the painter then get 1 x 1.
    const float height = static_cast<float>(std::max(screen.height, 1));
    io.DisplaySize = {width, height};
    const float dt = Time::UnscaledDeltaTime();
    // ImGui requires a positive time step, so a zero one is replaced by a sixtieth of a second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    // The same pointer the UI and gameplay see, in ImGui's top-left space.
    const Vector2 p = Input::PointerPosition();
    // With a height of 1080, a pointer 100 pixels above the bottom is at 980 from the top.
    io.MousePos = {p.x, height - p.y};
    io.MouseDown[0] = Input::GetPointerHeld();

    ImGui::NewFrame();
    // Laid out again because elements may have changed since the input phase; unchanged ones keep
    // their results.
    UpdateLayout();
    UiPainter painter(*ImGui::GetBackgroundDrawList(), atlas, height);
    tree_.Draw(painter);
    if (const Dropdown* open = expanded_.Get()) {
        const RectTransform* rect = open->GetNode().GetComponent<RectTransform>();
        // The list is drawn after all canvases, so it takes its alpha from the drop-down's own
        // element to fade with it.
        open->DrawList(painter, rect ? rect->State().alpha : 1);
    }
    // Must run between NewFrame and Render, the only span in which listeners can submit windows.
    immediateGui_.Invoke();
    ImGui::Render();

    ImDrawData* data = ImGui::GetDrawData();
    stats_.vertices = data ? static_cast<std::size_t>(data->TotalVtxCount) : 0;
    stats_.indices = data ? static_cast<std::size_t>(data->TotalIdxCount) : 0;
    // Nothing is copied: the draw data belongs to the ImGui context and holds until its next
    // NewFrame, and the span points at the atlas's own texture.
    return {data, std::span<const UiTexture>(&atlas.Texture(), 1)};
}

}  // namespace engine
