#pragma once
// Clips its element's children (and their children) to the element's rectangle, in drawing and in
// touches: what lies outside is neither seen nor pressed. Nested masks clip to their overlap. A
// turned mask clips to its unturned rectangle. The element itself draws nothing for the mask.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectMask final : public UiBehaviour {
public:
    static void RegisterType();
};

}  // namespace engine
