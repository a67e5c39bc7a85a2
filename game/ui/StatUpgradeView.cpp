/*
 * Fills one upgrade card from the numbers given to SetData and passes its buy click on. Price and
 * upgradability are kept, so a later resource change can re-judge the button without new data. A
 * click goes through the Buy callback first; only a true answer raises Upgraded, bounces the icon
 * and plays the haptic.
 */
#include "game/ui/StatUpgradeView.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/MyVibration.h"
#include "game/progression/BaseUpgradeData.h"
#include "game/progression/ResourceHandler.h"
#include "game/ui/MyButton.h"

namespace UI {

void StatUpgradeView::Awake() {
    if (MyButton* button = _button.Get()) button->OnClick.Subscribe(this, &StatUpgradeView::ButtonOnClick);
    // This event is static and can outlive the card, so OnDestroy removes the same object and
    // method pair.
    ResourceHandler::OnValueChanged.Subscribe(this, &StatUpgradeView::OnMoneyAmountChanged);
}

void StatUpgradeView::OnDestroy() {
    if (MyButton* button = _button.Get()) button->OnClick.Unsubscribe(this, &StatUpgradeView::ButtonOnClick);
    ResourceHandler::OnValueChanged.Unsubscribe(this, &StatUpgradeView::OnMoneyAmountChanged);
    _scalingSequence.Kill();
}

// Which resource changed and by how much is ignored; the stored price is simply compared again.
void StatUpgradeView::OnMoneyAmountChanged(Enums::ResourceType, int) {
    CheckMoney();
}

bool StatUpgradeView::HasEnoughMoney(int price) {
    return BaseUpgradeData::HasEnoughMoney(price);
}

void StatUpgradeView::CheckMoney() {
    const bool affordable = _canBeUpgraded && HasEnoughMoney(_price);
    if (MyButton* button = _button.Get()) button->SetInteractable(affordable);
    if (engine::Image* money = _moneyImage.Get())
        money->SetSprite(affordable ? _normalMoneyIcon : _grayMoneyIcon);
}

void StatUpgradeView::SetData(int price, bool canBeUpgraded, int currentLevel, int currentStatValue,
                              int nextStatValue) {
    // Both fields must be set before CheckMoney, which reads them.
    _price = price;
    _canBeUpgraded = canBeUpgraded;
    CheckMoney();
    // The level is clamped before the cast, since a negative int would become a huge size. With
    // five pips, level -1 fills none, 3 fills three and 7 fills five.
    const std::size_t filled =
        std::min(static_cast<std::size_t>(std::max(currentLevel, 0)), _progressIndicators.size());
    for (std::size_t i = 0; i < filled; ++i)
        if (engine::Image* pip = _progressIndicators[i].Get()) pip->SetSprite(_fillProgressIcon);
    if (engine::Text* text = _priceValue.Get()) text->SetText(fmt::format("{}", price));
    if (engine::Text* text = _currentLevelValue.Get()) text->SetText(fmt::format("LEVEL {}", currentLevel));
    if (engine::Text* text = _currentStatValue.Get()) text->SetText(fmt::format("{}", currentStatValue));
    // The gain is a difference: 10 now and 15 next reads "(+5)".
    if (engine::Text* text = _nextStatValue.Get())
        text->SetText(canBeUpgraded ? fmt::format("(+{})", nextStatValue - currentStatValue) : std::string());
    if (engine::Node* node = _hasUpgradeContainer.Get()) node->SetActive(canBeUpgraded);
    if (engine::Node* node = _hasNoUpgradeContainer.Get()) node->SetActive(!canBeUpgraded);
}

void StatUpgradeView::Show() {
    GetNode().SetActive(true);
}

void StatUpgradeView::Hide() {
    GetNode().SetActive(false);
}

void StatUpgradeView::ButtonOnClick() {
    // A click that slips through on an unaffordable card is refused by the purchase itself.
    if (!Buy || !Buy(*this)) return;
    // Buy has refilled the card by now, so listeners see the next price.
    Upgraded.Raise(*this);
    // A second quick purchase restarts the bounce instead of leaving two sequences scaling one
    // icon.
    _scalingSequence.Kill();
    if (engine::Node* icon = _iconTransform.Get()) {
        _scalingSequence =
            engine::Tweens()
                .CreateSequence()
                .Append(engine::Tweens().Scale(*icon, 1.1f, 0.15f).SetEase(engine::Ease::OutBack))
                .Append(engine::Tweens().Scale(*icon, 1.0f, 0.25f))
                .SetTarget(*this);
    }
    MyVibration::Haptic(MyHapticTypes::Success);
}

}  // namespace UI
