#pragma once
// One card of the upgrade window: the stat's level ("LEVEL {0}"), value, the next level's gain
// ("(+{0})"), the price with a money icon greyed while unaffordable, one pip per level, and a buy
// button that takes clicks only while the stat can be bought.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "engine/tween/Tween.h"
#include "game/progression/Enums.h"
#include "game/progression/UpgradeType.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace UI {

class MyButton;

class StatUpgradeView : public engine::Component {
public:
    // A purchase went through; the card has its new data.
    engine::Event<StatUpgradeView&> Upgraded;
    // Set by the group: buys this card's stat, answers whether it went through.
    std::function<bool(StatUpgradeView&)> Buy;

    ::UpgradeType UpgradeType() const { return _upgradeType; }
    int Price() const { return _price; }
    bool CanBeUpgraded() const { return _canBeUpgraded; }
    MyButton* BuyButton() const { return _button.Get(); }

    void SetData(int price, bool canBeUpgraded, int currentLevel, int currentStatValue, int nextStatValue);
    // The button takes clicks, and the money icon is the normal one, only when the stat can be
    // upgraded and the money covers the price.
    void CheckMoney();
    static bool HasEnoughMoney(int price);
    void Show();
    void Hide();

    void Awake() override;
    void OnDestroy() override;

    // Editor-set.
    ::UpgradeType _upgradeType = ::UpgradeType::Shelter;
    engine::Ref<MyButton> _button;
    engine::Ref<engine::Node> _hasUpgradeContainer;
    engine::Ref<engine::Node> _hasNoUpgradeContainer;
    engine::Ref<engine::Text> _currentLevelValue;
    engine::Ref<engine::Text> _currentStatValue;
    engine::Ref<engine::Text> _nextStatValue;
    engine::Ref<engine::Text> _priceValue;
    engine::Ref<engine::Node> _iconTransform;
    std::vector<engine::Ref<engine::Image>> _progressIndicators;
    std::string _clearProgressIcon;  // sprite names
    std::string _fillProgressIcon;
    engine::Ref<engine::Image> _moneyImage;
    std::string _normalMoneyIcon;
    std::string _grayMoneyIcon;

private:
    void ButtonOnClick();
    void OnMoneyAmountChanged(Enums::ResourceType type, int count);

    int _price = 0;
    bool _canBeUpgraded = false;
    engine::Sequence _scalingSequence;
};

}  // namespace UI
