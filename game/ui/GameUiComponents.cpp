/*
 * Binds the game's UI components to the content that configures them: each type gets a registered
 * name, the keys content may set and the members those keys fill. Fields inherited from a base
 * class sit in helper templates that build on one another, from panel to window to level-end or
 * unlock window, and a type's own keys are added after them. Sprite names, enums and the resource
 * list go through reader functions instead of plain member pointers. Types with a Construct method
 * to inject hand it to the injection layer right after their fields.
 */
#include "game/ui/GameUiComponents.h"

#include "engine/di/ComponentInjection.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiContent.h"
#include "game/ui/GameWindow.h"
#include "game/ui/LevelEndWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/SceneUI.h"
#include "game/ui/SettingsExpandButton.h"
#include "game/ui/StatUpgradeView.h"
#include "game/ui/StatUpgradeViewGroup.h"
#include "game/ui/UnlockWindow.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/VibroButton.h"
#include "game/ui/resources/ResourceView.h"
#include "game/ui/resources/ResourceViewElement.h"
#include "game/ui/waves/WaveProgressElement.h"
#include "game/ui/waves/WavesProgressBar.h"

namespace UI {

namespace {

using engine::BuildContext;
using engine::JsonView;

// A base class's member as a member of the registered type.
template <class T, class B, class V>
V T::*Of(V B::*member) {
    // The caller names T, while V and B are deduced from the argument. A pointer to an inherited
    // member keeps the base's type, so this cast lets one helper serve several registered types.
    // It compiles only when B is T itself or an unambiguous, non-virtual base of it.
    return static_cast<V T::*>(member);
}

// Used directly for UpgradeWindow, which gets no _canvas key, and through WindowFields for the
// windows. The delay and the two durations are the values Enable falls back on when it is called
// with negative arguments.
template <class T>
void PanelFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("_showDelay", Of<T>(&CanvasGroupBased::_showDelay))
        .Field("_fadeInDuration", Of<T>(&CanvasGroupBased::_fadeInDuration))
        .Field("_fadeOutDuration", Of<T>(&CanvasGroupBased::_fadeOutDuration))
        .Field("_canvasGroup", Of<T>(&CanvasGroupBased::_canvasGroup));
}

// Builds on PanelFields, so a key added there reaches the window types as well; the canvas added
// here is the one SwitchSurface turns on and off.
template <class T>
void WindowFields(engine::ComponentTypeBuilder<T>& b) {
    PanelFields(b);
    b.Field("_canvas", Of<T>(&CanvasBasedWindow::_canvas));
}

// Serves MyButton itself as well as the button types built on it; for MyButton the cast in Of
// changes nothing.
template <class T>
void ButtonFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("_scalerDuration", Of<T>(&MyButton::_scalerDuration))
        .Field("_interactable", Of<T>(&MyButton::_interactable))
        .Field("_button", Of<T>(&MyButton::_button))
        .Field("_image", Of<T>(&MyButton::_image));
}

// A sprite name of the UI atlas into a string member.
template <class T>
auto Sprite(std::string T::*member) {
    // The reader holds the member pointer by value, so it remains usable after Sprite has
    // returned. It sends the JSON value through ReadSpriteName, a step that binding the string
    // member directly would not ask for.
    return [member](T& t, const JsonView& v, BuildContext&) { t.*member = engine::ReadSpriteName(v); };
}

// The button's key is a parameter because the two windows name it differently: victory content
// says _continueButton and losing content says _restartButton, yet both fill
// LevelEndWindow::_button. The other keys are the same for both.
template <class T>
void LevelEndFields(engine::ComponentTypeBuilder<T>& b, const char* buttonField) {
    WindowFields(b);
    b.Field(buttonField, Of<T>(&LevelEndWindow::_button))
        .Field("_earningsValues", Of<T>(&LevelEndWindow::_earningsValues))
        .Field("_hasEarningsObjects", Of<T>(&LevelEndWindow::_hasEarningsObjects))
        .Field("_hasNoEarningsObjects", Of<T>(&LevelEndWindow::_hasNoEarningsObjects))
        .Field("_statisticsObjects", Of<T>(&LevelEndWindow::_statisticsObjects))
        .Field("_timeValue", Of<T>(&LevelEndWindow::_timeValue))
        .Field("_enemiesKilledValue", Of<T>(&LevelEndWindow::_enemiesKilledValue))
        .Field("_unitsPlacedValue", Of<T>(&LevelEndWindow::_unitsPlacedValue))
        .Field("_obstaclesPlacedValue", Of<T>(&LevelEndWindow::_obstaclesPlacedValue))
        .Field("_energySpentValue", Of<T>(&LevelEndWindow::_energySpentValue))
        .Field("_shelterHealthValue", Of<T>(&LevelEndWindow::_shelterHealthValue));
}

// The icon's key varies in the same way: _iconTransform for the friendly window and
// _entityIconTransform for the enemy one both fill UnlockWindow::_iconTransform.
template <class T>
void UnlockFields(engine::ComponentTypeBuilder<T>& b, const char* iconField) {
    WindowFields(b);
    b.Field("_nextButton", Of<T>(&UnlockWindow::_nextButton))
        .Field("_entityImage", Of<T>(&UnlockWindow::_entityImage))
        .Field("_rayTransform", Of<T>(&UnlockWindow::_rayTransform))
        .Field(iconField, Of<T>(&UnlockWindow::_iconTransform))
        .Field("_rotationSpeed", Of<T>(&UnlockWindow::_rotationSpeed));
}

ResourceData ReadResourceData(const JsonView& v) {
    // Names the keys an entry may have; a new key has to be added here as well as read below.
    v.RequireOnly({"_type", "_price", "_resourceIcon", "_resourceMesh"});
    ResourceData data;
    // Read without a Has check, so an entry is expected to name its type; the three keys after it
    // may be left out and then keep ResourceData's own defaults. The result is cast straight to
    // ResourceType, so the list of names must stay in step with that enum.
    data._type = static_cast<Enums::ResourceType>(v["_type"].Enum({"Money", "Resource2", "Resource3"}));
    if (v.Has("_price")) data._price = v["_price"].Int();
    if (v.Has("_resourceIcon")) data._resourceIcon = engine::ReadSpriteName(v["_resourceIcon"]);
    if (v.Has("_resourceMesh")) data._resourceMesh = v["_resourceMesh"].String();
    return data;
}

}  // namespace

// Has to run before content that uses these type names is built. Builders that go through a helper
// are first stored in a variable, because the helpers take them by non-const reference.
void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
    auto myButton = registry.Register<MyButton>("MyButton");
    ButtonFields(myButton);
    auto vibro = registry.Register<VibroButton>("VibroButton");
    ButtonFields(vibro);
    // The target is bound as a member directly, while the on and off images are strings and go
    // through Sprite.
    vibro.Field("_targetImage", &VibroButton::_targetImage)
        .Field("_onImage", Sprite(&VibroButton::_onImage))
        .Field("_offImage", Sprite(&VibroButton::_offImage));

    auto hide = registry.Register<HideSettingsButton>("HideSettingsButton");
    ButtonFields(hide);
    auto expand = registry.Register<SettingsExpandButton>("SettingsExpandButton");
    ButtonFields(expand);
    expand.Field("_myRect", &SettingsExpandButton::_myRect)
        .Field("_expandRect", &SettingsExpandButton::_expandRect)
        .Field("_expandCanvas", &SettingsExpandButton::_expandCanvas)
        .Field("_settingsButton", &SettingsExpandButton::_settingsButton)
        .Field("_openDuration", &SettingsExpandButton::_openDuration);

    auto scene = registry.Register<SceneUI>("SceneUI");
    scene.Field("_gameWindow", &SceneUI::_gameWindow)
        .Field("_victoryWindow", &SceneUI::_victoryWindow)
        .Field("_friendlyUnlockWindow", &SceneUI::_friendlyUnlockWindow)
        .Field("_enemyUnlockWindow", &SceneUI::_enemyUnlockWindow)
        .Field("_losingWindow", &SceneUI::_losingWindow);
    // Dependencies arrive through Construct, separately from the window references above, which
    // content fills.
    engine::di::RegisterConstruct<SceneUI>(&SceneUI::Construct);

    auto game = registry.Register<GameWindow>("GameWindow");
    WindowFields(game);
    game.Field("_currentLevelText", &GameWindow::_currentLevelText)
        .Field("_hideLevelTextInterval", &GameWindow::_hideLevelTextInterval)
        .Field("_upgradeWindow", &GameWindow::_upgradeWindow)
        .Field("_restartButton", &GameWindow::_restartButton)
        .Field("_settingsButton", &GameWindow::_settingsButton)
        .Field("_playButton", &GameWindow::_playButton);
    engine::di::RegisterConstruct<GameWindow>(&GameWindow::Construct);

    auto victory = registry.Register<VictoryWindow>("VictoryWindow");
    LevelEndFields(victory, "_continueButton");
    engine::di::RegisterConstruct<VictoryWindow>(&VictoryWindow::Construct);
    auto losing = registry.Register<LosingWindow>("LosingWindow");
    LevelEndFields(losing, "_restartButton");
    engine::di::RegisterConstruct<LosingWindow>(&LosingWindow::Construct);

    auto friendly = registry.Register<FriendlyUnlockWindow>("FriendlyUnlockWindow");
    UnlockFields(friendly, "_iconTransform");
    engine::di::RegisterConstruct<FriendlyUnlockWindow>(&FriendlyUnlockWindow::Construct);
    auto enemy = registry.Register<EnemyUnlockWindow>("EnemyUnlockWindow");
    UnlockFields(enemy, "_entityIconTransform");
    engine::di::RegisterConstruct<EnemyUnlockWindow>(&EnemyUnlockWindow::Construct);

    auto upgrade = registry.Register<UpgradeWindow>("UpgradeWindow");
    PanelFields(upgrade);
    upgrade.Field("_exit", &UpgradeWindow::_exit).Field("_viewGroup", &UpgradeWindow::_viewGroup);
    registry.Register<StatUpgradeViewGroup>("StatUpgradeViewGroup")
        .Field("_shelterStatUpgradeView", &StatUpgradeViewGroup::_shelterStatUpgradeView)
        .Field("_energyStatUpgradeView", &StatUpgradeViewGroup::_energyStatUpgradeView)
        .Field("_earningsStatUpgradeView", &StatUpgradeViewGroup::_earningsStatUpgradeView);
    engine::di::RegisterConstruct<StatUpgradeViewGroup>(&StatUpgradeViewGroup::Construct);
    registry.Register<StatUpgradeView>("StatUpgradeView")
        .Field("_upgradeType",
               [](StatUpgradeView& s, const JsonView& v, BuildContext&) {
                   // The cast relies on the names matching the enum, as in ReadResourceData, so a
                   // new upgrade type has to be added in both places. The leading :: picks the
                   // UpgradeType declared outside namespace UI.
                   s._upgradeType = static_cast<::UpgradeType>(v.Enum({"Shelter", "Energy", "Earnings"}));
               })
        .Field("_button", &StatUpgradeView::_button)
        .Field("_hasUpgradeContainer", &StatUpgradeView::_hasUpgradeContainer)
        .Field("_hasNoUpgradeContainer", &StatUpgradeView::_hasNoUpgradeContainer)
        .Field("_currentLevelValue", &StatUpgradeView::_currentLevelValue)
        .Field("_currentStatValue", &StatUpgradeView::_currentStatValue)
        .Field("_nextStatValue", &StatUpgradeView::_nextStatValue)
        .Field("_priceValue", &StatUpgradeView::_priceValue)
        .Field("_iconTransform", &StatUpgradeView::_iconTransform)
        .Field("_progressIndicators", &StatUpgradeView::_progressIndicators)
        .Field("_clearProgressIcon", Sprite(&StatUpgradeView::_clearProgressIcon))
        .Field("_fillProgressIcon", Sprite(&StatUpgradeView::_fillProgressIcon))
        .Field("_moneyImage", &StatUpgradeView::_moneyImage)
        .Field("_normalMoneyIcon", Sprite(&StatUpgradeView::_normalMoneyIcon))
        .Field("_grayMoneyIcon", Sprite(&StatUpgradeView::_grayMoneyIcon));

    registry.Register<ResourceView>("ResourceView")
        .Field("_resourceViewElementParent", &ResourceView::_resourceViewElementParent)
        .Field("_resourceParent", &ResourceView::_resourceParent)
        .Field("_resourceViewElementTemplate", &ResourceView::_resourceViewElementTemplate)
        .Field("_resourceViewTemplate", &ResourceView::_resourceViewTemplate)
        .Field("_resourceFly", &ResourceView::_resourceFly)
        .Field("_autoHide", &ResourceView::_autoHide)
        .Field("_maxSpawnCount", &ResourceView::_maxSpawnCount)
        .Field("_minAddedValueAtOneTime", &ResourceView::_minAddedValueAtOneTime)
        .Field("_randomRadius", &ResourceView::_randomRadius)
        .Field("_showResourceData", [](ResourceView& r, const JsonView& v, BuildContext&) {
            // Content replaces the list instead of adding to it: entries already in the member are
            // dropped, and an empty array leaves the list empty.
            r._showResourceData.clear();
            // Entries keep the order of the JSON array, so with two of them At(0) is pushed first
            // and At(1) second.
            for (std::size_t i = 0; i < v.Size(); ++i)
                r._showResourceData.push_back(ReadResourceData(v.At(i)));
        });
    registry.Register<ResourceViewElement>("ResourceViewElement")
        .Field("_resourceCountText", &ResourceViewElement::_resourceCountText)
        .Field("_resourceIcon", &ResourceViewElement::_resourceIcon);

    registry.Register<WavesProgressBar>("WavesProgressBar")
        .Field("_elementTemplate", &WavesProgressBar::_elementTemplate)
        .Field("_parent", &WavesProgressBar::_parent)
        .Field("_spacing", &WavesProgressBar::_spacing)
        .Field("_backdrop", &WavesProgressBar::_backdrop)
        .Field("_backdropPadding", &WavesProgressBar::_backdropPadding);
    // One image with two sprite names, for the activated and the deactivated look, both read
    // through Sprite.
    registry.Register<WaveProgressElement>("WaveProgressElement")
        .Field("_image", &WaveProgressElement::_image)
        .Field("_activateSprite", Sprite(&WaveProgressElement::_activateSprite))
        .Field("_deactivateSprite", Sprite(&WaveProgressElement::_deactivateSprite));
}

}  // namespace UI
