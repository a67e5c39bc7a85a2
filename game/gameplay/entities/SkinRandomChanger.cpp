/*
 * Hides every listed skin that still exists, then activates one drawn by index; an empty list
 * leaves nothing to draw from.
 */
#include "game/gameplay/entities/SkinRandomChanger.h"

#include "engine/core/Random.h"

namespace Gameplay::Entities {

void SkinRandomChanger::Awake() {
    if (_skins.empty()) return;
    for (const auto& skin : _skins)
        if (engine::Node* node = skin.Get()) node->SetActive(false);
    const int pick = engine::Random::Global().Range(0, static_cast<int>(_skins.size()));
    // If the drawn reference is empty, no skin is shown.
    if (engine::Node* node = _skins[static_cast<std::size_t>(pick)].Get()) node->SetActive(true);
}

}  // namespace Gameplay::Entities
