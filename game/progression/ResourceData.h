#pragma once
// How one resource is shown (editor data): its kind, price, icon and mesh. The money counter view
// reads Type and ResourceIcon.
#include <string>

#include "game/progression/Enums.h"

class ResourceData {
public:
    ResourceData() = default;
    ResourceData(Enums::ResourceType type, int price, std::string resourceIcon, std::string resourceMesh)
        : _type(type),
          _price(price),
          _resourceIcon(std::move(resourceIcon)),
          _resourceMesh(std::move(resourceMesh)) {}

    Enums::ResourceType Type() const { return _type; }
    int Price() const { return _price; }
    // Content names of the picture and of the model shape.
    const std::string& ResourceIcon() const { return _resourceIcon; }
    const std::string& ResourceMesh() const { return _resourceMesh; }

private:
    Enums::ResourceType _type = Enums::ResourceType::Money;
    int _price = 0;
    std::string _resourceIcon;
    std::string _resourceMesh;
};
