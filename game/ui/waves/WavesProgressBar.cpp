/*
 * Keeps a growing list of wave markers and shows as many as the level has waves. Initialize first
 * makes sure enough markers exist, then lays them out, resets them and shows them; SetCurrentWave
 * afterwards lights them up to the current one.
 */
#include "game/ui/waves/WavesProgressBar.h"

#include <algorithm>

#include "engine/runtime/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/common/TemplateInstance.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/ui/waves/WaveProgressElement.h"

namespace UI {

void WavesProgressBar::Awake() {
    if (!_elementTemplate.empty()) Gameplay::Entities::LoadEntityTemplate(_elementTemplate);
}

void WavesProgressBar::HideAll() {
    for (const auto& element : _elements)
        if (element) element->GetNode().SetActive(false);
    if (engine::RectTransform* backdrop = _backdrop.Get()) backdrop->GetNode().SetActive(false);
}

void WavesProgressBar::UpdateAvailableElements(int targetCount) {
    // Arrange and the loops after it dereference markers unchecked, so destroyed ones must leave
    // the list here first.
    std::erase_if(_elements, [](const engine::Ref<WaveProgressElement>& e) { return !e; });
    while (static_cast<int>(_elements.size()) < targetCount) {
        auto& element = Common::InstantiateUnder<WaveProgressElement>(
            _elementTemplate, _parent ? *_parent : GetNode(), "WaveProgressElement");
        element.GetNode().SetActive(false);
        _elements.emplace_back(&element);
    }
}

// Markers beyond targetCount are left as they are, so going from a longer row to a shorter one
// takes a HideAll first.
void WavesProgressBar::EnableTargetElements(int targetCount) {
    const int count = std::min(targetCount, static_cast<int>(_elements.size()));
    Arrange(count);
    for (int i = 0; i < count; ++i) {
        WaveProgressElement& element = *_elements[static_cast<std::size_t>(i)];
        element.Deactivate();
        element.GetNode().SetActive(true);
    }
}

// Three markers at spacing 72 sit at -72, 0 and 72, and with padding 16 the backdrop is 3 * 72 +
// 16 = 232 wide. `count` must not exceed the list's size.
void WavesProgressBar::Arrange(int count) {
    if (engine::RectTransform* backdrop = _backdrop.Get()) {
        backdrop->SetSizeDelta(
            {static_cast<float>(count) * _spacing + _backdropPadding, backdrop->SizeDelta().y});
        backdrop->GetNode().SetActive(count > 0);
    }
    for (int i = 0; i < count; ++i)
        if (auto* rect =
                _elements[static_cast<std::size_t>(i)]->GetNode().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(
                {(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * _spacing, 0});
}

void WavesProgressBar::Initialize(int totalWavesCount) {
    UpdateAvailableElements(totalWavesCount);
    EnableTargetElements(totalWavesCount);
}

// The index is zero-based: 2 activates the first three markers. One past the end is clamped, and a
// negative one activates none.
void WavesProgressBar::SetCurrentWave(int currentWaveIndex) {
    const int last = std::min(currentWaveIndex, static_cast<int>(_elements.size()) - 1);
    for (int i = 0; i <= last; ++i) _elements[static_cast<std::size_t>(i)]->Activate();
}

}  // namespace UI
