#pragma once
// A card's picture: the name of a sprite the UI draws ("cards/MeleeA").
#include <string>

namespace Gameplay::Cards {

class CardData {
public:
    CardData() = default;
    explicit CardData(std::string icon) : _icon(std::move(icon)) {}
    const std::string& Icon() const { return _icon; }

private:
    std::string _icon;
};

}  // namespace Gameplay::Cards
