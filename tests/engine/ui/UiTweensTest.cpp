#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class UiTweensTest : public UiFixture {
protected:
    TweenManager tweens{TweenManager::Manual{}};
    void Advance(float seconds) {
        for (int i = 0; i < 10; ++i) tweens.Update(seconds / 10, seconds / 10);
    }
};

}  // namespace

// Windows show with a fade and take touches only once shown; they stop touches as soon as they
// start hiding, and are off once hidden.
TEST_F(UiTweensTest, ShowAndHideFadeTheGroupAndGateTouches) {
    RectTransform& window = Box(canvas.GetNode(), "Window", 0, 0, 1080, 1920);
    CanvasGroup& group = window.GetNode().AddComponent<CanvasGroup>();
    RectTransform& okRect = Box(window.GetNode(), "Ok", 100, 100, 200, 200);
    int clicks = 0;
    okRect.GetNode().AddComponent<Button>().OnClick().AddListener([&] { ++clicks; });
    group.SetAlpha(0);
    window.GetNode().SetActive(false);

    bool shown = false, hidden = false;
    UiTweens::Show(
        group, 0.5f, [&] { shown = true; }, tweens);
    EXPECT_TRUE(window.GetNode().ActiveSelf());
    Advance(0.25f);
    EXPECT_GT(group.Alpha(), 0);
    EXPECT_LT(group.Alpha(), 1);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);  // mid-fade: no touches yet
    Advance(0.3f);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    UiTweens::Hide(
        group, 0.5f, [&] { hidden = true; }, tweens);
    Press({150, 150});
    EXPECT_FALSE(Input::IsPointerTakenByUi());  // a hiding window lets presses through at once
    Release({150, 150});
    EXPECT_EQ(clicks, 1);
    Advance(0.6f);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(window.GetNode().ActiveSelf());
}

TEST_F(UiTweensTest, ColourPositionAndTextTweensReachTheirEndsAndDieWithTheirTarget) {
    RectTransform& card = Box(canvas.GetNode(), "Card", 0, 0, 100, 100);
    Image& image = *card.GetNode().GetComponent<Image>();
    Text& label = card.GetNode().AddComponent<Text>();
    UiTweens::ColorTo(image, {1, 0, 0, 1}, 0.2f, tweens);
    UiTweens::MoveTo(card, {300, 50}, 0.2f, tweens);
    UiTweens::FadeText(label, 0.25f, 0.2f, tweens);
    Advance(0.3f);
    EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(card.AnchoredPosition(), (Vector2{300, 50}));
    EXPECT_FLOAT_EQ(label.GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(label.GetColor().r, 1);

    UiTweens::FadeImage(image, 0, 1, tweens);
    DestroyImmediate(card.GetNode());
    Advance(1);  // the tween dies with the image instead of writing into it
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
