#pragma once
// Placement of a freshly created entity; each call writes the object's own world transform.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Node;
}

namespace Gameplay::Entities {

class ISpawnable {
public:
    virtual ~ISpawnable() = default;
    virtual void SetPosition(engine::Vector3 position) = 0;
    virtual void SetRotation(engine::Quaternion rotation) = 0;
    virtual void SetRotation(engine::Vector3 eulerDegrees) = 0;
    virtual void SetPositionAndRotation(engine::Vector3 position, engine::Quaternion rotation) = 0;
};

// The same four operations on a node, shared by the implementers.
class NodeSpawnable : public ISpawnable {
protected:
    virtual engine::Node& SpawnNode() = 0;

public:
    void SetPosition(engine::Vector3 position) override;
    void SetRotation(engine::Quaternion rotation) override;
    void SetRotation(engine::Vector3 eulerDegrees) override;
    void SetPositionAndRotation(engine::Vector3 position, engine::Quaternion rotation) override;
};

}  // namespace Gameplay::Entities
