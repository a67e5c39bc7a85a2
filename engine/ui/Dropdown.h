#pragma once
// A drop-down list of text entries. Shows the chosen entry's text (and an arrow) over the node's
// own image; a click opens the list below it (above when there is no room), a click on an entry
// chooses it and raises OnValueChanged with its position, a press anywhere else closes the list
// and goes nowhere else. The list draws above every canvas.
//
//   dropdown.ClearOptions();
//   dropdown.AddOptions({"Level 1", "Level 2"});
//   dropdown.OnValueChanged().AddListener(*this, [this](int i) { Load(i); });
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Dropdown final : public UiBehaviour {
public:
    static void RegisterType();

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    void AddOption(std::string option);
    const std::vector<std::string>& Options() const { return options_; }

    // The chosen position; 0 when there are no entries.
    int Value() const { return value_; }
    // Clamped to the entries; raises OnValueChanged when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    UiEvent<int>& OnValueChanged() { return onValueChanged_; }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide();

    float FontSize() const { return fontSize_; }
    void SetFontSize(float s) { fontSize_ = s; }

    // The open list, in screen pixels (empty when closed), and the entry under a screen point (-1: none).
    Rect ListRect() const;
    int EntryAt(Vector2 screenPoint) const;
    // Draws the open list (the UI calls it after every canvas).
    void DrawList(UiPainter& painter, float alpha) const;

    bool TakesTouches() const override { return true; }
    bool HandlesPointer() const override { return true; }
    void Draw(UiPainter& painter, const UiElementState& state) override;
    void OnPointerClick(const UiPointerEvent&) override;
    void OnElementDisable() override;

private:
    float EntryHeightPx() const;
    UiElementState LastState() const;

    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
    bool interactable_ = true;
    float fontSize_ = 36;
    float entryHeight_ = 80;  // canvas units
    Color textColor_ = Color::Black();
    Color listColor_{0.95f, 0.95f, 0.95f, 1};
    Color highlightColor_{0.75f, 0.85f, 1.0f, 1};
    UiEvent<int> onValueChanged_;
};

}  // namespace engine
