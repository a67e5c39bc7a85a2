#pragma once
// The row of wave markers on the game window, driven by the wave system: markers are made on
// demand from a template and reused by later levels; the ones of waves that have come show the
// activated sprite. An optional backdrop behind them is sized to the row shown, so the markers
// read over any ground, and hides with them.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "game/gameplay/waves/IWavesProgressBar.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace UI {

class WaveProgressElement;

class WavesProgressBar : public engine::Component, public Gameplay::IWavesProgressBar {
public:
    void HideAll() override;
    void UpdateAvailableElements(int targetCount) override;
    void EnableTargetElements(int targetCount) override;
    void SetCurrentWave(int currentWaveIndex) override;
    void Initialize(int totalWavesCount);

    std::size_t ElementCount() const { return _elements.size(); }
    WaveProgressElement* Element(std::size_t i) const { return _elements[i].Get(); }

    void Awake() override;

    // Editor-set.
    std::string _elementTemplate;                  // a node with a WaveProgressElement on its root
    engine::Ref<engine::Node> _parent;             // where new markers go (this node when not set)
    float _spacing = 72;                           // canvas units between the centres of two markers
    engine::Ref<engine::RectTransform> _backdrop;  // sized to the shown row; none when not set
    float _backdropPadding = 16;                   // canvas units it reaches past the row's slots

private:
    // Lays the first `count` markers out in a row centred on the parent.
    void Arrange(int count);

    std::vector<engine::Ref<WaveProgressElement>> _elements;
};

}  // namespace UI
