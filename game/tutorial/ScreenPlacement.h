#pragma once
// Puts a UI node's pivot on a screen point (pixels from the bottom-left), and once more after the
// frame's layout: a node shown for the first time (or after the screen changed) is placed against
// its parent's frame as last laid out, which a switched-off node never was.
#include <optional>

#include "engine/core/Vector2.h"

namespace engine {
class Node;
}

namespace Tutorial {

class ScreenPlacement {
public:
    void Place(engine::Node& node, engine::Vector2 screenPoint);
    // Called from the owner's LateUpdate.
    void PlaceAgain(engine::Node& node);

private:
    static void Put(engine::Node& node, engine::Vector2 screenPoint);

    std::optional<engine::Vector2> pending_;
};

}  // namespace Tutorial
