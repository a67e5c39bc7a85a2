#pragma once
// How a resource kind is shown: its type, price and icon (content inline in the views using it).
#include <string>

#include "game/progression/Enums.h"

namespace UI {

struct ResourceData {
    Enums::ResourceType _type = Enums::ResourceType::Money;
    int _price = 0;
    std::string _resourceIcon;  // sprite name
    std::string _resourceMesh;  // unused by the 2D views

    Enums::ResourceType Type() const { return _type; }
    int Price() const { return _price; }
    const std::string& ResourceIcon() const { return _resourceIcon; }
};

}  // namespace UI
