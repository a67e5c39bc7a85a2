#pragma once
// The pop-in of a new unit or enemy: squashed to (0.5, 0.25, 0.5), bouncing up to full size in 0.5 s.
#include "engine/tween/Tween.h"

namespace engine {
class Node;
}

namespace Gameplay::Entities {

engine::Tween PlayAppearance(engine::Node& node);

}  // namespace Gameplay::Entities
