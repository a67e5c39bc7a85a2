/*
 * Keeps text entries with one chosen position, and draws both the closed field and the open list.
 * A click toggles the list through Show and Hide, which also tell the UI which drop-down is open.
 * ListRect and EntryAt work from the same entry height and the element's last layout, so drawing
 * and hit-testing agree on where an entry lies. Screen y grows upward throughout.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Dropdown::ClearOptions() {
    options_.clear();
    // Reset directly, so listeners of onValueChanged_ are not called.
    value_ = 0;
    Hide();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::AddOption(std::string option) {
    options_.push_back(std::move(option));
}

void Dropdown::SetValueWithoutNotify(int value) {
    // The empty case is split off because std::clamp needs its upper bound to be no less than its
    // lower one, and here it would be -1. With three entries, 7 becomes 2.
    value_ = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetValue(int value) {
    const int before = value_;
    SetValueWithoutNotify(value);
    // Compares the clamped result, not the argument: with three entries and value 2, SetValue(9)
    // raises nothing.
    if (value_ != before) onValueChanged_.Invoke(value_);
}

void Dropdown::Show() {
    if (expanded_ || options_.empty()) return;
    expanded_ = true;
    if (UiSystem* ui = UiSystem::Find()) ui->SetExpandedDropdown(this);
}

void Dropdown::Hide() {
    // An already closed drop-down stops here, so clearing or disabling it does not reset the UI's
    // open drop-down, which may be another one.
    if (!expanded_) return;
    expanded_ = false;
    if (UiSystem* ui = UiSystem::Find()) ui->SetExpandedDropdown(nullptr);
}

void Dropdown::OnPointerClick(const UiPointerEvent&) {
    const RectTransform* rect = GetNode().GetComponent<RectTransform>();
    // The element's state can refuse the click as well as the drop-down's own flag; without a
    // RectTransform the flag alone decides.
    if (!interactable_ || (rect && !rect->State().interactable)) return;
    expanded_ ? Hide() : Show();
}

void Dropdown::OnElementDisable() {
    Hide();
}

// The list methods are not handed a state as Draw is, so they take the one stored in the
// RectTransform, or a default one if the node has none.
UiElementState Dropdown::LastState() const {
    const RectTransform* rect = GetNode().GetComponent<RectTransform>();
    return rect ? rect->State() : UiElementState{};
}

float Dropdown::EntryHeightPx() const {
    return entryHeight_ * LastState().scale.y;
}

Rect Dropdown::ListRect() const {
    if (!expanded_) return {};
    const Rect field = LastState().screenRect;
    const float h = EntryHeightPx() * static_cast<float>(options_.size());
    // Below the field, or above it when the screen ends first.
    if (field.y - h >= 0 || field.y + field.height + h > static_cast<float>(Screen::Height()))
        return {field.x, field.y - h, field.width, h};
    return {field.x, field.y + field.height, field.width, h};
}

int Dropdown::EntryAt(Vector2 p) const {
    const Rect list = ListRect();
    const float eh = EntryHeightPx();
    if (!expanded_ || !list.Contains(p) || eh <= 0) return -1;
    // Counts down from the list's top edge. With the list at y 100, 240 high and entries of 80, y
    // 250 gives 90 / 80, so entry 1. The bottom edge itself would give 3, which the clamp turns
    // into 2.
    const int fromTop = static_cast<int>((list.y + list.height - p.y) / eh);
    return std::clamp(fromTop, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Draw(UiPainter& painter, const UiElementState& state) {
    const Rect& r = state.screenRect;
    Color c = textColor_;
    c.a *= state.alpha;
    const float pad = 16 * state.scale.x;
    const float arrow = std::min(r.height * 0.5f, 40 * state.scale.x);
    if (!options_.empty()) {
        const Rect label{r.x + pad, r.y, std::max(r.width - 2 * pad - arrow, 0.0f), r.height};
        // RegisterType reads _value without comparing it to the number of options, so the index is
        // clamped again before use: 5 with three entries shows the last.
        const int shown = std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
        painter.Text(label, options_[shown], UiFont::Regular, fontSize_ * state.scale.y, c,
                     TextAlignment::MiddleLeft, false);
    }
    // A small downward triangle at the right end.
    const Rect a{r.x + r.width - pad - arrow, r.y + (r.height - arrow * 0.5f) * 0.5f, arrow, arrow * 0.5f};
    // The first two points are the upper corners and the third, at a.y, is the tip below them.
    painter.Triangle({a.x, a.y + a.height}, {a.x + a.width, a.y + a.height}, {a.x + a.width * 0.5f, a.y}, c);
}

void Dropdown::DrawList(UiPainter& painter, float alpha) const {
    if (!expanded_) return;
    const Rect list = ListRect();
    const UiElementState state = LastState();
    Color bg = listColor_, hi = highlightColor_, text = textColor_;
    bg.a *= alpha, hi.a *= alpha, text.a *= alpha;
    painter.Fill(list, bg);
    const float eh = EntryHeightPx();
    const int under = EntryAt(Input::PointerPosition());
    const float pad = 16 * state.scale.x;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        // Entry 0 is at the top, matching EntryAt: in a list at y 100, 240 high with entries of
        // 80, it starts at y 260 and entry 2 at y 100.
        const Rect entry{list.x, list.y + list.height - eh * static_cast<float>(i + 1), list.width, eh};
        // The entry under the pointer gets the full highlight, even if it is also the chosen one;
        // otherwise the chosen one gets half the opacity.
        if (static_cast<int>(i) == value_ || static_cast<int>(i) == under)
            painter.Fill(entry, static_cast<int>(i) == under ? hi : Color(hi.r, hi.g, hi.b, hi.a * 0.5f));
        const Rect label{entry.x + pad, entry.y, std::max(entry.width - 2 * pad, 0.0f), entry.height};
        painter.Text(label, options_[i], UiFont::Regular, fontSize_ * state.scale.y, text,
                     TextAlignment::MiddleLeft, false);
    }
}

void Dropdown::RegisterType() {
    using Reader = std::function<void(Dropdown&, const JsonView&, BuildContext&)>;
    ComponentRegistry::Instance()
        .Register<Dropdown>("Dropdown")
        .Field("_options", &Dropdown::options_)
        .Field("_value",
               Reader([](Dropdown& d, const JsonView& v, BuildContext&) { d.value_ = v.Int(0, 1 << 20); }))
        .Field("_interactable", &Dropdown::interactable_)
        .Field("_fontSize",
               Reader([](Dropdown& d, const JsonView& v, BuildContext&) { d.fontSize_ = v.Float(1, 1000); }))
        .Field("_entryHeight", Reader([](Dropdown& d, const JsonView& v, BuildContext&) {
                   d.entryHeight_ = v.Float(1, 10000);
               }))
        .Field("_textColor", &Dropdown::textColor_)
        .Field("_listColor", &Dropdown::listColor_)
        .Field("_highlightColor", &Dropdown::highlightColor_);
}

}  // namespace engine
