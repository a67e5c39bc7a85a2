/*
 * Checks UI layout from the canvas scale factor up to the element arrays that layout and hit tests
 * read. The tests build small trees with the fixture's Box, change them, call UpdateLayout and
 * compare screen rectangles, hits or counts with values worked out by hand. Two table-driven tests
 * instead compare an incremental update with a full one forced by MarkDirty, and their steps build
 * on each other, so the order of those tables matters. Expected positions mostly equal the
 * reference units, because the fixture resets the screen and the factor is then 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/ui/CanvasScale.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// The tolerance grows with the expected size: a rectangle 1840 high may be off by 1.84 and one of
// 200 by 0.2, while sizes below 1 keep a floor of 0.001. The position does not widen it, so a
// small element far from the origin is still checked tightly.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    const float tol = 1e-3f * std::max({1.0f, std::abs(expected.width), std::abs(expected.height)});
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.width, expected.width, tol) << what;
    EXPECT_NEAR(actual.height, expected.height, tol) << what;
}

class UiLayoutTest : public UiFixture {};

}  // namespace

// The expected factors come from two ratios, screen width / 1080 and screen height / 1920. For
// 1920x1080 these are about 1.78 and 0.5625: Expand takes the smaller and Shrink the larger. Match
// at 2160x1920 has the ratios 2 and 1, whose geometric mean is the square root of 2. Zero and
// negative screens have no meaningful ratio, so they are only required to give a usable positive
// number.
TEST(CanvasScaleTest, FactorPerModeStaysFiniteAndPositiveForAnyScreen) {
    struct Case {
        CanvasScaleMode mode;
        ScreenSize screen;
        float expected;  // < 0: only finite and positive is checked
    } cases[] = {
        {CanvasScaleMode::Expand, {1080, 1920}, 1},
        {CanvasScaleMode::Expand, {540, 960}, 0.5f},
        {CanvasScaleMode::Expand, {1920, 1080}, 1080.0f / 1920},  // landscape: height decides
        {CanvasScaleMode::Expand, {720, 1920}, 720.0f / 1080},    // narrower phone: width decides
        {CanvasScaleMode::Shrink, {1920, 1080}, 1920.0f / 1080},
        {CanvasScaleMode::Match, {2160, 1920}, std::sqrt(2.0f)},  // match 0.5: geometric mean
        {CanvasScaleMode::ConstantPixels, {1, 1}, 1},
        {CanvasScaleMode::Expand, {1, 1}, 1.0f / 1920},
        {CanvasScaleMode::Expand, {0, 0}, -1},
        {CanvasScaleMode::Match, {0, 0}, -1},
        {CanvasScaleMode::Shrink, {-5, 0}, -1},
    };
    for (const Case& c : cases) {
        CanvasScaleSettings s;
        s.mode = c.mode;
        const float f = CanvasScaleFactor(s, c.screen);
        EXPECT_TRUE(std::isfinite(f) && f > 0) << c.screen.width << "x" << c.screen.height;
        if (c.expected > 0) {
            EXPECT_NEAR(f, c.expected, 1e-4f) << c.screen.width << "x" << c.screen.height;
        }
    }
    // Unusable settings on an ordinary screen: a zero and a negative reference side would spoil
    // the divisions, and a NaN match would spread through the arithmetic. Only finiteness is asked
    // for here, not a particular value.
    CanvasScaleSettings broken;
    broken.mode = CanvasScaleMode::Match;
    broken.referenceResolution = {0, -3};
    broken.match = NAN;
    EXPECT_TRUE(std::isfinite(CanvasScaleFactor(broken, {800, 600})));
}

// Anchors, pivots and offsets at several screen sizes: pinned corners follow their edges, stretched
// rectangles follow the screen, children lay out inside their parent, all scaled by one factor.
TEST_F(UiLayoutTest, AnchorsAndPivotsFollowTheScreenAtEverySize) {
    RectTransform& corner = Box(canvas.GetNode(), "BottomLeft", 10, 20, 100, 50);

    RectTransform& topRight = AddUiNode(canvas.GetNode(), "TopRight", {1, 1}, {1, 1});
    // With anchors and pivot both in the top right corner, the position is the gap between the two
    // corners. The right edge lies 10 units inside the screen and the left edge 10 + 200 = 210
    // units in, hence W - 210 * f below.
    topRight.SetPivot({1, 1});
    topRight.SetAnchoredPosition({-10, -10});
    topRight.SetSizeDelta({200, 100});

    RectTransform& panel = AddUiNode(canvas.GetNode(), "Panel");
    // The insets are left, bottom, right and top, as the expected rectangle shows: it starts at
    // (40, 300) and loses 40 + 40 = 80 units of width and 300 + 200 = 500 units of height.
    panel.Stretch(40, 300, 40, 200);

    RectTransform& title = AddUiNode(panel.GetNode(), "Title", {0.5f, 1}, {0.5f, 1});
    // The pivot is the middle of the title's top edge, hung 20 units below the panel's top. The
    // bottom edge is then 20 + 100 = 120 units below it, and the left edge half the width, 150
    // units, left of the panel's centre.
    title.SetPivot({0.5f, 1});
    title.SetAnchoredPosition({0, -20});
    title.SetSizeDelta({300, 100});

    RectTransform& bar = AddUiNode(panel.GetNode(), "Bar", {0, 0}, {1, 0});
    bar.SetPivot({0.5f, 0});
    // On a stretched axis the size delta is added to the parent's width, so -20 makes the bar 20
    // units narrower than the panel. The centred pivot splits that evenly; on the other axis the
    // anchors coincide and 60 is the plain height.
    bar.SetSizeDelta({-20, 60});  // 10 in from each side

    const ScreenSize sizes[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {720, 1600}, {1, 1}};
    for (const ScreenSize screen : sizes) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        ui().UpdateLayout(screen);
        // Default settings are used for the expected factor, so the fixture's canvas has to keep
        // its defaults for this test to hold.
        const float f = CanvasScaleFactor({}, screen);
        const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
        ExpectRect(corner.ScreenRect(), {10 * f, 20 * f, 100 * f, 50 * f}, "corner");
        ExpectRect(topRight.ScreenRect(), {W - 210 * f, H - 110 * f, 200 * f, 100 * f}, "top right");
        const Rect p{40 * f, 300 * f, W - 80 * f, H - 500 * f};
        ExpectRect(panel.ScreenRect(), p, "panel");
        ExpectRect(title.ScreenRect(),
                   {p.x + p.width / 2 - 150 * f, p.y + p.height - 120 * f, 300 * f, 100 * f}, "title");
        ExpectRect(bar.ScreenRect(), {p.x + 10 * f, p.y, p.width - 20 * f, 60 * f}, "bar");
        // No node in this test is scaled, so an element's accumulated scale is the canvas factor
        // alone.
        EXPECT_NEAR(title.State().scale.x, f, 1e-6f);
    }
}

// A window without width or height must not leave NaN, infinite or negative values in the layout,
// since later layouts start from the same elements. With a width of 0 the two 40 unit margins
// exceed the space there is, so the size has to stop at zero rather than go negative. The last
// layout shows that nothing from the bad sizes sticks.
TEST_F(UiLayoutTest, MinimisedWindowLaysOutWithoutFaultAndRecovers) {
    RectTransform& panel = AddUiNode(canvas.GetNode(), "Panel");
    panel.Stretch(40, 40, 40, 40);
    RectTransform& child = AddUiNode(panel.GetNode(), "Child");
    child.SetSizeDelta({200, 200});
    for (ScreenSize s : {ScreenSize{0, 0}, ScreenSize{1, 1}, ScreenSize{0, 700}}) {
        ui().UpdateLayout(s);
        for (const RectTransform* r : {&panel, &child}) {
            const Rect x = r->ScreenRect();
            EXPECT_TRUE(std::isfinite(x.x) && std::isfinite(x.y) && x.width >= 0 && x.height >= 0);
        }
    }
    ui().UpdateLayout({1080, 1920});
    ExpectRect(panel.ScreenRect(), {40, 40, 1000, 1840}, "panel after restore");
    // The child was added without anchors and comes out centred in the panel: 40 + (1000 - 200) /
    // 2 = 440 across and 40 + (1840 - 200) / 2 = 860 up.
    ExpectRect(child.ScreenRect(), {440, 860, 200, 200}, "child after restore");
}

// The node's scale turns the element and everything below it about the element's pivot, which is
// how punch and scale tweens of nodes work on UI.
TEST_F(UiLayoutTest, NodeScaleScalesTheSubtreeAboutThePivot) {
    RectTransform& card = Box(canvas.GetNode(), "Card", 100, 100, 200, 300);
    card.SetPivot({0.5f, 0});
    card.SetAnchoredPosition({200, 100});  // pivot at (200, 100): rect 100..300 x 100..400
    RectTransform& icon = Box(card.GetNode(), "Icon", 20, 20, 40, 40);
    card.GetNode().SetLocalScale({2, 2, 1});
    ui().UpdateLayout();
    // The pivot at (200, 100) stays put while the size doubles to 400x600. It is the middle of the
    // bottom edge, so the card grows 200 to each side and only upwards: x 0..400, y 100..700.
    ExpectRect(card.ScreenRect(), {0, 100, 400, 600}, "card");
    // The icon's offset of 20 and size of 40 are both doubled, counted from the card's scaled
    // corner at (0, 100).
    ExpectRect(icon.ScreenRect(), {0 + 40, 100 + 40, 80, 80}, "icon");
    EXPECT_FLOAT_EQ(icon.State().scale.x, 2);

    // Putting the pivot on a screen point through the scaled parent.
    icon.SetScreenPosition({300, 500});
    // The screen point has to be converted to the card's own units: (300 - 0) / 2 = 150 across and
    // (500 - 100) / 2 = 200 up. Without the division by the scale the icon would land twice as far
    // from the card's corner.
    ui().UpdateLayout();
    EXPECT_NEAR(icon.ScreenRect().x, 300, 1e-3f);  // pivot (0, 0) is the corner
    EXPECT_NEAR(icon.ScreenRect().y, 500, 1e-3f);
}

// A node's rotation turns the element around its pivot, with its children; hit tests and the
// pivot's screen position follow the turn, and a child turned back stays upright.
TEST_F(UiLayoutTest, NodeRotationTurnsTheSubtreeAboutThePivot) {
    RectTransform& arrow = Box(canvas.GetNode(), "Arrow", 500, 500, 200, 40);  // pivot at its corner
    RectTransform& tip = Box(arrow.GetNode(), "Tip", 180, 0, 20, 40);
    arrow.GetNode().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ui().UpdateLayout();
    // Turned a quarter counter-clockwise about (500, 500): it now covers x 460..500, y 500..700.
    EXPECT_EQ(ui().Raycast({480, 600}), &arrow);
    EXPECT_EQ(ui().Raycast({600, 520}), nullptr);  // where it lay before the turn
    // A point (x, y) in the arrow's own units is now at (500 - y, 500 + x) on the screen. (480,
    // 690) is therefore (190, 20), inside the tip's 180..200, whereas (480, 600) above is (100,
    // 20) and meets only the arrow. The tip's pivot (180, 0) goes to (500, 680) in the same way.
    EXPECT_EQ(ui().Raycast({480, 690}), &tip);
    const Vector2 tipPivot = tip.PivotOnScreen();
    EXPECT_NEAR(tipPivot.x, 500, 1e-3f);
    EXPECT_NEAR(tipPivot.y, 680, 1e-3f);
    tip.GetNode().SetLocalRotation(Quaternion::Euler(0, 0, -90));  // upright again
    ui().UpdateLayout();
    const UiRotation& r = tip.State().rotation;
    // The arrow's 90 degrees and the tip's own -90 add up to no turn, so the accumulated rotation
    // should be back at 1 and 0 here.
    EXPECT_NEAR(r.a, 1, 1e-5f);
    EXPECT_NEAR(r.c, 0, 1e-5f);
    // Placing a turned child's pivot on a screen point.
    RectTransform& mark = Box(arrow.GetNode(), "Mark", 0, 0, 10, 10);
    ui().UpdateLayout();
    // Undoing the arrow's quarter turn gives (650 - 500, 500 - 470) = (150, 30) in its units. Both
    // the turn and the offset must be undone, or the mark would miss the point.
    mark.SetScreenPosition({470, 650});
    ui().UpdateLayout();
    EXPECT_NEAR(mark.PivotOnScreen().x, 470, 1e-3f);
    EXPECT_NEAR(mark.PivotOnScreen().y, 650, 1e-3f);
}

TEST_F(UiLayoutTest, ReparentingAndDeactivatingAreSeenByTheNextLayout) {
    RectTransform& left = Box(canvas.GetNode(), "Left", 0, 0, 500, 500);
    RectTransform& right = Box(canvas.GetNode(), "Right", 500, 0, 500, 500);
    RectTransform& child = Box(left.GetNode(), "Child", 10, 10, 50, 50);
    ui().UpdateLayout();
    EXPECT_FLOAT_EQ(child.ScreenRect().x, 10);
    // Passing false keeps the local placement, so the child's offset of 10 now counts from the
    // right box: 500 + 10 = 510.
    child.GetNode().SetParent(&right.GetNode(), false);
    ui().UpdateLayout();
    EXPECT_FLOAT_EQ(child.ScreenRect().x, 510);
    EXPECT_EQ(ui().Raycast({520, 20}), &child);
    right.GetNode().SetActive(false);
    ui().UpdateLayout();
    // Deactivating the parent takes the child out too. The left box ends at x 500, so nothing else
    // can be hit at (520, 20).
    EXPECT_EQ(ui().Raycast({520, 20}), nullptr);
}

// The layout computes again only what changed and what lies below it: after each kind of change,
// every element is where a layout from scratch puts it, and what did not change keeps its place.
TEST_F(UiLayoutTest, ALayoutOfWhatChangedIsTheLayoutFromScratch) {
    RectTransform& panel = Box(canvas.GetNode(), "Panel", 100, 100, 600, 800);
    CanvasGroup& group = panel.GetNode().AddComponent<CanvasGroup>();
    RectTransform& card = Box(panel.GetNode(), "Card", 50, 50, 200, 300);
    RectTransform& icon = Box(card.GetNode(), "Icon", 10, 10, 40, 40);
    RectTransform& other = Box(canvas.GetNode(), "Other", 800, 0, 100, 100);
    RectTransform* all[] = {&panel, &card, &icon, &other};
    // States are copied by value, so a snapshot stays as it was when later layouts overwrite the
    // elements' own state.
    const auto snapshot = [&] {
        std::vector<UiElementState> states;
        for (RectTransform* r : all) states.push_back(r->State());
        return states;
    };
    const auto expectSame = [](const std::vector<UiElementState>& got,
                               const std::vector<UiElementState>& want, const char* what) {
        for (std::size_t i = 0; i < got.size(); ++i) {
            ExpectRect(got[i].screenRect, want[i].screenRect, what);
            EXPECT_FLOAT_EQ(got[i].alpha, want[i].alpha) << what << ", element " << i;
            EXPECT_EQ(got[i].interactable, want[i].interactable) << what << ", element " << i;
            EXPECT_NEAR(got[i].rotation.a, want[i].rotation.a, 1e-5f) << what << ", element " << i;
        }
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Each step starts from where the previous one left the tree. By the time the icon is put on a
    // screen point, for example, the panel is turned by 30 degrees and the card scaled by 1.5, so
    // the point must be converted through both.
    const Change changes[] = {
        {"a parent moves",
         [&] {
             panel.SetAnchoredPosition({150, 120});
         }},
        {"a middle element grows",
         [&] {
             card.SetSizeDelta({260, 320});
         }},
        {"a node scales",
         [&] {
             card.GetNode().SetLocalScale({1.5f, 1.5f, 1});
         }},
        {"a node turns", [&] { panel.GetNode().SetLocalRotation(Quaternion::Euler(0, 0, 30)); }},
        {"a group fades and locks", [&] { group.SetAlpha(0.4f), group.SetInteractable(false); }},
        {"a child is put on a screen point",
         [&] {
             icon.SetScreenPosition({400, 500});
         }},
        {"an element stretches", [&] { card.Stretch(5, 5, 5, 5); }},
        {"the pivot and anchors move",
         [&] {
             card.SetPivot({1, 1}), card.SetAnchors({0.5f, 0.5f}, {1, 1});
         }},
        // Changes arrive in any order; the parent's must be computed first.
        {"a child and then its parent change",
         [&] {
             icon.SetSizeDelta({60, 30}), panel.SetSizeDelta({640, 820});
         }},
        {"a group fades while an element below it moves",
         [&] {
             group.SetAlpha(0.7f), icon.SetAnchoredPosition({5, 25});
         }},
        {"a group's own element moves as it fades",
         [&] {
             group.SetAlpha(0.9f), panel.SetAnchoredPosition({90, 80});
         }},
        // An element away from the UI (inactive) misses what its parents did meanwhile.
        {"an element returns after its parent moved",
         [&] {
             // The layout calls inside the step matter: they let a whole update pass while the
             // icon is absent. Without them the deactivation, move and return would merge into one
             // update and the stale placement would never arise.
             icon.GetNode().SetActive(false), ui().UpdateLayout();
             card.SetAnchoredPosition({70, 40}), ui().UpdateLayout();
             icon.GetNode().SetActive(true);
         }},
        {"an element returns after a group above it faded",
         [&] {
             card.GetNode().SetActive(false), ui().UpdateLayout();
             group.SetAlpha(0.3f), ui().UpdateLayout();
             card.GetNode().SetActive(true);
         }},
        {"an element changed while away returns",
         [&] {
             card.GetNode().SetActive(false), ui().UpdateLayout();
             card.SetSizeDelta({230, 280}), card.GetNode().SetLocalScale({1.2f, 1.2f, 1});
             card.GetNode().SetActive(true);
         }},
        {"an element moves to another parent", [&] { icon.GetNode().SetParent(&panel.GetNode(), false); }},
        {"the screen turns",
         [&] {
             Screen::SetSize({1920, 1080});
         }},
    };
    ui().UpdateLayout();
    for (const Change& change : changes) {
        const std::vector<UiElementState> before = snapshot();
        change.apply();
        ui().UpdateLayout();
        const std::vector<UiElementState> incremental = snapshot();
        // MarkDirty makes the next layout start from scratch, which gives the reference for the
        // comparison. It also resets the tree's state for the next step, so an error in one change
        // is reported under its own label and not carried on.
        ui().MarkDirty();
        ui().UpdateLayout();
        expectSame(incremental, snapshot(), change.what);
        // The other box, index 3 in `all`, lies outside every subtree changed above, so it must
        // not move. A new screen size changes the canvas itself, which is why that step is exempt.
        if (std::string(change.what) != "the screen turns")
            ExpectRect(other.ScreenRect(), before[3].screenRect, change.what);
    }
}

// The layout's cost follows what changed: rewriting the values an element already has computes
// nothing, a change computes the element and what lies below it, once however many changes it holds.
TEST_F(UiLayoutTest, OnlyWhatChangedIsComputedAgain) {
    RectTransform& panel = Box(canvas.GetNode(), "Panel", 100, 100, 600, 800);
    CanvasGroup& group = panel.GetNode().AddComponent<CanvasGroup>();
    RectTransform& card = Box(panel.GetNode(), "Card", 50, 50, 200, 300);
    RectTransform& icon = Box(card.GetNode(), "Icon", 10, 10, 40, 40);
    Box(canvas.GetNode(), "Other", 800, 0, 100, 100);
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::size_t computed;
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"the same values written again",
         [&] {
             // These writes describe the current state by other routes. Box gave a zero pivot and
             // zero anchors, and a card at (50, 50) of size 200x300 has its far corner at (250,
             // 350), so the offsets name the same rectangle.
             panel.SetAnchoredPosition(panel.AnchoredPosition()), panel.SetPivot({0, 0});
             card.SetAnchors({0, 0}, {0, 0}), card.SetOffsetMin({50, 50}), card.SetOffsetMax({250, 350});
             group.SetAlpha(1), group.SetInteractable(true), icon.GetNode().SetLocalScale({1, 1, 1});
         },
         0},
        {"a leaf moves",
         [&] {
             icon.SetAnchoredPosition({12, 10});
         },
         1},
        {"a leaf turns", [&] { icon.GetNode().SetLocalRotation(Quaternion::Euler(0, 0, 10)); }, 1},
        {"a middle element scales",
         [&] {
             card.GetNode().SetLocalScale({2, 2, 1});
         },
         2},
        {"a group fades", [&] { group.SetAlpha(0.5f); }, 3},
        {"a child, its parent and its grandparent change",
         [&] {
             // Taken separately these changes would cost 1 + 2 + 3 = 6 computations, since each
             // covers the subtree below it. The expected 3 shows that the overlapping subtrees are
             // merged before computing.
             icon.SetSizeDelta({30, 30}), card.SetPivot({0.5f, 0.5f}), panel.SetSizeDelta({500, 500});
         },
         3},
    };
    ui().UpdateLayout();
    // The four are panel, card, icon and the other box; neither the canvas nor the group counts as
    // an element of its own.
    EXPECT_EQ(ui().FrameStats().computed, 4u) << "the first layout computes everything";
    for (const Case& c : cases) {
        c.apply();
        ui().UpdateLayout();
        EXPECT_EQ(ui().FrameStats().computed, c.computed) << c.what;
    }
}

// Elements coming and going collect only their own canvas again: the elements of the canvases after
// it move in the arrays, and must keep their layout, their queued changes and their hits.
TEST_F(UiLayoutTest, CollectingOneCanvasAgainKeepsTheOthersRight) {
    Canvas& low = AddCanvasNode(scene, "Low", -1);  // before `canvas` in the arrays
    RectTransform& floor = Box(low.GetNode(), "Floor", 0, 0, 1080, 300);
    RectTransform& panel = Box(canvas.GetNode(), "Panel", 100, 400, 600, 800);
    RectTransform& card = Box(panel.GetNode(), "Card", 50, 50, 200, 300);
    Node& loose = scene.CreateNode("Loose");  // under no canvas
    RectTransform& stray = Box(loose, "Stray", 800, 1500, 100, 100);
    ui().UpdateLayout();
    const auto hit = [&](Vector2 p) {
        RectTransform* r = ui().Raycast(p);
        return r ? r->GetNode().Name() : std::string("none");
    };

    // In one frame: a change queued in the upper canvas, then a new element in the lower one.
    card.SetAnchoredPosition({300, 50});
    // The new element lengthens the lower canvas's part of the arrays, so the upper canvas's
    // elements shift while the card's change is still waiting. That change has to follow the card
    // to its new index.
    Box(low.GetNode(), "Step", 0, 300, 100, 100);
    ui().UpdateLayout();
    EXPECT_EQ(ui().FrameStats().computed, 2u) << "the new element and the moved card";
    // The card now starts at (100 + 300, 400 + 50) = (400, 450) and covers x 400..600, y 450..750.
    EXPECT_EQ(hit({450, 500}), "Card");
    EXPECT_EQ(hit({150, 500}), "Panel");
    EXPECT_EQ(hit({50, 350}), "Step");
    // Ancestry is looked up through array indexes, so this holds only if the shifted subtree
    // ranges were corrected along with the elements.
    EXPECT_TRUE(ui().Tree().IsWithin(ui().Tree().IndexOf(card), ui().Tree().IndexOf(panel)));

    // Elements destroyed in both canvases in one frame.
    DestroyImmediate(card.GetNode());
    DestroyImmediate(floor.GetNode());
    // There is no UpdateLayout after the destruction, so Raycast itself must notice the change and
    // not reach the destroyed elements. With the card gone the panel beneath is hit, and where the
    // floor lay there is nothing.
    EXPECT_EQ(hit({450, 500}), "Panel");
    EXPECT_EQ(hit({500, 100}), "none");
    EXPECT_EQ(hit({50, 350}), "Step");

    // An element moved under a canvas from elsewhere, and one moved between canvases.
    EXPECT_EQ(hit({850, 1550}), "none");
    stray.GetNode().SetParent(&canvas.GetNode(), false);
    EXPECT_EQ(hit({850, 1550}), "Stray");
    RectTransform* step = ui().Raycast({50, 350});
    ASSERT_NE(step, nullptr);
    step->GetNode().SetParent(&panel.GetNode(), false);
    // The step keeps its offset of (0, 300) under the panel at (100, 400), so it now covers x
    // 100..200, y 700..800.
    EXPECT_EQ(hit({150, 750}), "Step") << "placed from the panel's corner now";
    EXPECT_EQ(hit({50, 350}), "none");
}

// Components coming and going under an element collect only that element's subtree again: after
// each kind of change the arrays (elements, their parents, subtrees and components) and the layout
// are those a collection from scratch makes.
TEST_F(UiLayoutTest, ACollectionOfWhatChangedIsTheCollectionFromScratch) {
    Canvas& low = AddCanvasNode(scene, "Low", -1);
    RectTransform& floor = Box(low.GetNode(), "Floor", 0, 0, 1080, 300);
    RectTransform& panel = Box(canvas.GetNode(), "Panel", 100, 400, 600, 800);
    RectTransform& card = Box(panel.GetNode(), "Card", 50, 50, 200, 300);
    RectTransform& icon = Box(card.GetNode(), "Icon", 10, 10, 40, 40);
    RectTransform& card2 = Box(panel.GetNode(), "Card2", 300, 50, 200, 300);
    RectTransform& other = Box(canvas.GetNode(), "Other", 800, 0, 100, 100);
    Node& plain = low.GetNode().CreateChild("Plain");  // a node without a rectangle
    RectTransform& held = Box(plain, "Held", 500, 50, 100, 100);
    // One row of the arrays as plain data. Pointers are compared by identity, and `parent` and
    // `end` as stored, so an insertion or removal that leaves a position behind shows up even when
    // the rectangles still agree.
    struct Entry {
        const RectTransform* rect;
        int parent, end;
        std::vector<const UiBehaviour*> behaviours;
        bool touchTarget, passes;
        Rect screenRect;
    };
    const auto snapshot = [&] {
        std::vector<Entry> entries;
        const UiTree& tree = ui().Tree();
        for (const UiTree::Element& e : tree.Elements()) {
            const auto behaviours = tree.Behaviours(e);
            entries.push_back({e.rect,
                               e.parent,
                               e.end,
                               {behaviours.begin(), behaviours.end()},
                               e.touchTarget,
                               e.passes,
                               e.rect->ScreenRect()});
        }
        return entries;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The table is a sequence: the second card is deactivated in one step and returns two steps
    // later, and the badge added first is looked up and destroyed further down. Moving or dropping
    // a step can break the ones after it.
    const Change changes[] = {
        {"a child appears under an element", [&] { Box(card.GetNode(), "Badge", 0, 0, 20, 20); }},
        {"an element goes away from the middle", [&] { card2.GetNode().SetActive(false); }},
        {"a component comes to an element",
         [&] { icon.GetNode().AddComponent<Text>().SetRaycastTarget(true); }},
        {"two subtrees change",
         [&] { card2.GetNode().SetActive(true), Box(other.GetNode(), "Dot", 0, 0, 5, 5); }},
        {"a subtree changes inside a changed one",
         [&] { Box(icon.GetNode(), "Spark", 0, 0, 5, 5), Box(panel.GetNode(), "Tag", 0, 0, 5, 5); }},
        {"an element is destroyed beside one that appears",
         [&] {
             // Find's result is dereferenced without a check, which relies on the first step
             // having created the badge under the card.
             DestroyImmediate(*card.GetNode().Find("Badge"));
             Box(card.GetNode(), "Pin", 5, 5, 10, 10);
         }},
        {"more subtrees change than are followed one by one",
         [&] {
             // Panel, card, icon and second card lie in overlapping subtrees, while the other box
             // stands apart. Five requests in one frame thus mix nested and unrelated changes.
             for (RectTransform* r : {&panel, &card, &icon, &card2, &other})
                 Box(r->GetNode(), "More", 1, 1, 2, 2);
         }},
        {"a touch filter changes", [&] { icon.SetFilter(TouchFilter::Pass); }},
        {"both canvases change",
         [&] { Box(floor.GetNode(), "Crack", 0, 0, 50, 50), Box(card2.GetNode(), "Pin", 0, 0, 9, 9); }},
        {"an element moves within its canvas", [&] { icon.GetNode().SetParent(&card2.GetNode(), false); }},
        {"a subtree moves to another canvas as something appears in it",
         [&] { plain.SetParent(&canvas.GetNode(), false), Box(held.GetNode(), "Inside", 0, 0, 9, 9); }},
    };
    ui().UpdateLayout();
    for (const Change& change : changes) {
        change.apply();
        ui().UpdateLayout();
        const std::vector<Entry> incremental = snapshot();
        ui().MarkDirty();
        ui().UpdateLayout();
        const std::vector<Entry> scratch = snapshot();
        // This has to be an ASSERT: the loop below indexes both lists by the reference's length,
        // so it must not run when the lengths differ.
        ASSERT_EQ(incremental.size(), scratch.size()) << change.what;
        for (std::size_t i = 0; i < scratch.size(); ++i) {
            const Entry &a = incremental[i], &b = scratch[i];
            EXPECT_EQ(a.rect, b.rect) << change.what << ", element " << i;
            EXPECT_EQ(a.parent, b.parent) << change.what << ", element " << i;
            EXPECT_EQ(a.end, b.end) << change.what << ", element " << i;
            EXPECT_EQ(a.behaviours, b.behaviours) << change.what << ", element " << i;
            EXPECT_EQ(a.touchTarget, b.touchTarget) << change.what << ", element " << i;
            EXPECT_EQ(a.passes, b.passes) << change.what << ", element " << i;
            ExpectRect(a.screenRect, b.screenRect, change.what);
        }
        // The icon is never deactivated or destroyed in these steps, only moved, so it must keep a
        // valid index throughout. This guards against both collections agreeing on a tree that has
        // lost it.
        EXPECT_EQ(ui().Tree().IndexOf(icon) >= 0, true) << change.what;
    }
}
