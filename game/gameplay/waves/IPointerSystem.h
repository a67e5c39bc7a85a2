#pragma once
// On-screen pointers at world spots: one per marked node, until it is unmarked.
namespace engine {
class Node;
}

namespace Gameplay {

class Pointer;

class IPointerSystem {
public:
    virtual ~IPointerSystem() = default;
    // The node's pointer, made now unless the node is already marked.
    virtual Pointer& Mark(engine::Node& point) = 0;
    // Removes the node's pointer; nothing when it has none.
    virtual void Unmark(engine::Node& point) = 0;
};

}  // namespace Gameplay
