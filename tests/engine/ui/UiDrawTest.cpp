/*
 * Builds UI frames and reads ImGui's draw lists back on the CPU to check what would be drawn and
 * which touches land. Elements get distinct colours, so a test can find their vertices by packed
 * colour alone; a plain rectangle has four. Draw lists count y down from the top of the 1080 x
 * 1920 screen, while rectangles and pointer positions count it up from the bottom, hence the many
 * 1920 - y. The last two tests do without the fixture and look at the shared sprite atlas and at
 * nodes loaded from JSON.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/core/Quaternion.h"
#include "engine/runtime/NodeBuilder.h"
#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiPainter.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// What one frame's draw lists hold, read back without GL.
struct Drawn {
    int vertices = 0;
    int indices = 0;
    std::vector<ImDrawVert> verts;
    // Compares the whole packed colour with its alpha, so a faded element no longer counts under
    // its opaque colour.
    int CountColor(ImU32 c) const {
        return static_cast<int>(
            std::count_if(verts.begin(), verts.end(), [c](const ImDrawVert& v) { return v.col == c; }));
    }
};

class UiDrawTest : public UiFixture {
protected:
    // Builds one frame and copies its vertices out, because ImGui's draw data holds only until the
    // next frame. It also checks each list on the way, so tests that call it cover texture and
    // index use too.
    Drawn Frame() {
        const UiDrawData d = ui().BuildFrame();
        Drawn out;
        EXPECT_NE(d.drawData, nullptr);
        // EXPECT_NE records a failure but carries on, so this return is what prevents reading
        // through null.
        if (!d.drawData) return out;
        // All elements draw from the one atlas texture; the command loop below checks the same for
        // each command.
        EXPECT_EQ(d.textures.size(), 1u);
        out.vertices = d.drawData->TotalVtxCount;
        out.indices = d.drawData->TotalIdxCount;
        for (int i = 0; i < d.drawData->CmdListsCount; ++i) {
            const ImDrawList& list = *d.drawData->CmdLists[i];
            out.verts.insert(out.verts.end(), list.VtxBuffer.begin(), list.VtxBuffer.end());
            // Every vertex is reachable through the indices (past 65536 only with a base vertex).
            unsigned last = 0;
            for (const ImDrawCmd& cmd : list.CmdBuffer) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cmd.TextureId), UiAtlas::kTextureId);
                for (unsigned k = 0; k < cmd.ElemCount; ++k)
                    last =
                        std::max(last, list.IdxBuffer[static_cast<int>(cmd.IdxOffset + k)] + cmd.VtxOffset);
            }
            // An empty list has no last vertex, and Size - 1 would turn into a huge unsigned
            // number.
            if (list.VtxBuffer.Size > 0) {
                EXPECT_EQ(last, static_cast<unsigned>(list.VtxBuffer.Size - 1));
            }
        }
        return out;
    }
    // Needs a node that already has an Image, such as those Box makes, since the pointer is
    // dereferenced unchecked. It returns the image so that further settings can follow.
    Image& Flat(RectTransform& r, Color c) {
        Image& image = *r.GetNode().GetComponent<Image>();
        image.SetColor(c);
        return image;
    }
};

}  // namespace

TEST_F(UiDrawTest, ImagesGroupsAndCanvasesInTheDrawLists) {
    RectTransform& red = Box(canvas.GetNode(), "Red", 0, 0, 100, 100);
    Flat(red, {1, 0, 0, 1});
    RectTransform& window = Box(canvas.GetNode(), "Window", 200, 200, 400, 400);
    Flat(window, {0, 0, 1, 1});
    // The group sits on the window, so its alpha also reaches Inner below it, but not Red, which
    // is a sibling.
    CanvasGroup& fade = window.GetNode().AddComponent<CanvasGroup>();
    RectTransform& inner = Box(window.GetNode(), "Inner", 250, 250, 50, 50);
    Flat(inner, {0, 1, 0, 1});

    struct Case {
        float alpha;
        bool canvasOn;
        int red, blue, green;  // vertices of each colour
    } cases[] = {
        {1, true, 4, 4, 4},
        {0.5f, true, 4, 0, 0},  // faded: blue and green drawn with alpha 128 instead
        {0, true, 4, 0, 0},
        {1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fade.SetAlpha(c.alpha);
        canvas.SetEnabled(c.canvasOn);
        const Drawn d = Frame();
        EXPECT_EQ(d.CountColor(IM_COL32(255, 0, 0, 255)), c.red) << c.alpha << c.canvasOn;
        EXPECT_EQ(d.CountColor(IM_COL32(0, 0, 255, 255)), c.blue) << c.alpha << c.canvasOn;
        EXPECT_EQ(d.CountColor(IM_COL32(0, 255, 0, 255)), c.green) << c.alpha << c.canvasOn;
        if (c.alpha == 0.5f) {
            // Half of 255 is 127.5, which packs as 128.
            EXPECT_EQ(d.CountColor(IM_COL32(0, 0, 255, 128)), 4);
        }
    }
    // The last case switched the canvas off. Without this no red vertex would be found and the
    // bounds below would keep their starting values.
    canvas.SetEnabled(true);
    fade.SetAlpha(1);

    // Top-left draw-list space: the red square sits at the bottom of the 1920-high screen.
    const Drawn d = Frame();
    // The bounds start beyond any screen position, so the first red vertex replaces both. Red
    // covers 0 to 100 from the bottom, which is 1820 to 1920 from the top.
    float minY = 1e9f, maxY = -1e9f;
    for (const ImDrawVert& v : d.verts)
        if (v.col == IM_COL32(255, 0, 0, 255)) minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
    EXPECT_FLOAT_EQ(minY, 1820);
    EXPECT_FLOAT_EQ(maxY, 1920);
}

TEST_F(UiDrawTest, ButtonTintsItsImageWhilePressedAndDisabled) {
    RectTransform& rect = Box(canvas.GetNode(), "Ok", 0, 0, 200, 200);
    Button& ok = rect.GetNode().AddComponent<Button>();
    ok.SetPressedTint({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(Frame().CountColor(IM_COL32(255, 255, 255, 255)), 4);
    Press({100, 100});
    // The tint multiplies the white image: 0.5 * 255 rounds to 128 in each colour channel, and
    // alpha stays full.
    EXPECT_EQ(Frame().CountColor(IM_COL32(128, 128, 128, 255)), 4);
    Release({100, 100});
    EXPECT_EQ(Frame().CountColor(IM_COL32(255, 255, 255, 255)), 4);
}

TEST_F(UiDrawTest, HighlightIsTheFourRectanglesAroundItsHole) {
    RectTransform& target = Box(canvas.GetNode(), "Target", 400, 800, 200, 100);
    Flat(target, {0, 1, 0, 1});
    // Anchors from 0 to 1 with a size delta of zero stretch the overlay over the whole canvas.
    RectTransform& overlay = AddUiNode(canvas.GetNode(), "Overlay", {0, 0}, {1, 1});
    overlay.SetSizeDelta({0, 0});
    HighlightOverlay& highlight = overlay.GetNode().AddComponent<HighlightOverlay>();
    highlight.SetColor({0, 0, 0, 0.5f});
    highlight.SetTarget(&target);
    highlight.SetPadding(10);
    const ImU32 dark = IM_COL32(0, 0, 0, 128);

    Drawn d = Frame();
    // Four rectangles around the hole with four vertices each.
    EXPECT_EQ(d.CountColor(dark), 16);
    // No dark vertex lies strictly inside the hole (390..610 x 790..910 from the bottom).
    for (const ImDrawVert& v : d.verts) {
        if (v.col != dark) continue;
        const float y = 1920 - v.pos.y;
        // The half-pixel margin lets vertices on the edge of the hole pass; just those well inside
        // fail.
        EXPECT_FALSE(v.pos.x > 390.5f && v.pos.x < 609.5f && y > 790.5f && y < 909.5f) << v.pos.x << "," << y;
    }
    EXPECT_EQ(ui().Raycast({500, 850}), &target);  // the hole lets the touch through
    EXPECT_EQ(ui().Raycast({100, 100}), &overlay);

    // A round hole: the pointer goes through inside the ellipse only, and nothing dark is drawn
    // inside it.
    highlight.SetRound(true);
    d = Frame();
    EXPECT_GT(d.CountColor(dark), 16);
    for (const ImDrawVert& v : d.verts) {
        if (v.col != dark) continue;
        // Scales the position so that the ellipse becomes a unit circle. Its centre is (500, 850),
        // and the half axes are 100 + 10 and 50 + 10 with the padding. A sum of squares under 1
        // lies inside, and 0.999 leaves room for rounding on the rim.
        const float u = (v.pos.x - 500) / 110, w = (1920 - v.pos.y - 850) / 60;
        EXPECT_GE(u * u + w * w, 0.999f) << v.pos.x << "," << v.pos.y;
    }
    EXPECT_EQ(ui().Raycast({500, 850}), &target);
    // Scaled as above, this point is at about (-0.95, -0.92), whose squares add up to about 1.75.
    // It lies outside the ellipse, though the rectangular hole contained it.
    EXPECT_EQ(ui().Raycast({395, 795}), &overlay);  // the corner of the rectangle is dark

    highlight.ClearHole();  // no hole: one dark rectangle
    EXPECT_EQ(Frame().CountColor(dark), 4);
}

TEST_F(UiDrawTest, FillsAndSlicedPanelsStayInsideTheirRectangle) {
    RectTransform& bar = Box(canvas.GetNode(), "Bar", 0, 0, 400, 40);
    Image& barImage = Flat(bar, {1, 0, 0, 1});
    barImage.SetType(ImageType::Filled);
    // A quarter of the 400 wide bar, filled from the left, ends at x = 100.
    barImage.SetFillAmount(0.25f);
    RectTransform& timer = Box(canvas.GetNode(), "Timer", 500, 500, 200, 200);
    Image& timerImage = Flat(timer, {0, 1, 0, 1});
    timerImage.SetSprite("circle");
    timerImage.SetType(ImageType::Filled);
    timerImage.SetFillMethod(FillMethod::Radial360);
    timerImage.SetFillOrigin(static_cast<int>(RadialOrigin::Top));
    // The centre of the timer is (600, 600), so a quarter turn from the top may put no vertex left
    // of or below that point.
    timerImage.SetFillAmount(0.25f);
    RectTransform& panel = Box(canvas.GetNode(), "Panel", 0, 1000, 600, 300);
    Image& panelImage = Flat(panel, {0, 0, 1, 1});
    panelImage.SetSprite("panel");
    panelImage.SetType(ImageType::Sliced);

    const Drawn d = Frame();
    for (const ImDrawVert& v : d.verts) {
        const float y = 1920 - v.pos.y;
        if (v.col == IM_COL32(255, 0, 0, 255)) {
            EXPECT_LE(v.pos.x, 100.001f);
        }
        if (v.col == IM_COL32(0, 255, 0, 255)) {
            // A quarter turn clockwise from the top: the upper-right quarter.
            EXPECT_GE(v.pos.x, 599.99f);
            EXPECT_GE(y, 599.99f);
        }
    }
    EXPECT_EQ(d.CountColor(IM_COL32(0, 0, 255, 255)), 9 * 4);  // nine patches
    EXPECT_EQ(d.CountColor(IM_COL32(0, 255, 0, 255)), 4);      // centre, top, the corner, right

    timerImage.SetFillAmount(0);
    // A fill amount that is not a number must draw nothing, just like 0, rather than send broken
    // positions to the draw list.
    barImage.SetFillAmount(std::nanf(""));
    const Drawn empty = Frame();
    EXPECT_EQ(empty.CountColor(IM_COL32(0, 255, 0, 255)), 0);
    EXPECT_EQ(empty.CountColor(IM_COL32(255, 0, 0, 255)), 0);
}

TEST_F(UiDrawTest, TurnedElementsDrawTurned) {
    RectTransform& arrow = Box(canvas.GetNode(), "Arrow", 500, 500, 200, 40);
    Flat(arrow, {1, 0, 1, 1});
    // Turns the box counterclockwise about its lower-left corner at (500, 500). The 200 x 40 shape
    // then covers x 460 to 500 and y 500 to 700, which are the bounds below with a small margin.
    arrow.GetNode().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    const Drawn d = Frame();
    ASSERT_EQ(d.CountColor(IM_COL32(255, 0, 255, 255)), 4);
    for (const ImDrawVert& v : d.verts) {
        if (v.col != IM_COL32(255, 0, 255, 255)) continue;
        EXPECT_TRUE(v.pos.x > 459.9f && v.pos.x < 500.1f) << v.pos.x;
        EXPECT_TRUE(1920 - v.pos.y > 499.9f && 1920 - v.pos.y < 700.1f) << v.pos.y;
    }
}

// The scissor rectangle (top-left pixels, as the draw lists hold it) of the command that draws
// the vertices of colour `c`, or nothing when no command draws them.
static std::optional<ImVec4> ClipOf(const ImDrawData& data, ImU32 c) {
    // The clip rectangle belongs to the command and not to the vertex, so the search goes from
    // each command through its indices, plus the base vertex, to the colours. The first match
    // wins, so an element under test needs a colour of its own.
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            for (unsigned k = 0; k < cmd.ElemCount; ++k)
                if (list.VtxBuffer[list.IdxBuffer[static_cast<int>(cmd.IdxOffset + k)] + cmd.VtxOffset].col ==
                    c)
                    return cmd.ClipRect;
    }
    return std::nullopt;
}

TEST_F(UiDrawTest, AMaskClipsItsChildrenInDrawingAndTouchesAndNestedMasksOverlap) {
    // A mask over x 100..300, y 100..300; a button inside it reaching out to x 500; a nested mask
    // over x 200..600, y 150..250 with an image of its own; a sibling after the mask, unclipped.
    RectTransform& mask = AddUiNode(canvas.GetNode(), "Mask", {0, 0}, {0, 0});
    mask.SetPivot({0, 0});
    mask.SetAnchoredPosition({100, 100});
    mask.SetSizeDelta({200, 200});
    mask.GetNode().AddComponent<RectMask>();
    RectTransform& inside = Box(mask.GetNode(), "Button", 0, 0, 400, 200);  // in the mask's frame
    Flat(inside, {1, 0, 0, 1});
    int clicks = 0;
    inside.GetNode().AddComponent<Button>().OnClick().AddListener([&] { ++clicks; });
    RectTransform& nested = AddUiNode(mask.GetNode(), "Nested", {0, 0}, {0, 0});
    nested.SetPivot({0, 0});
    // Relative to the mask at (100, 100) this is (200, 150) on screen, and the size takes it to x
    // 600 and y 250.
    nested.SetAnchoredPosition({100, 50});
    nested.SetSizeDelta({400, 100});
    nested.GetNode().AddComponent<RectMask>();
    // Reaches beyond the nested mask on all sides, so the clip found for green can only come from
    // the masks, not from the image's own edges.
    Flat(Box(nested.GetNode(), "Deep", -400, -400, 1000, 1000), {0, 1, 0, 1});
    Flat(Box(canvas.GetNode(), "After", 700, 700, 50, 50), {0, 0, 1, 1});

    UiDrawData d = ui().BuildFrame();
    ASSERT_NE(d.drawData, nullptr);
    const float top = 1920;  // the draw lists count y from the top of the 1080 x 1920 screen
    const auto red = ClipOf(*d.drawData, PackColor({1, 0, 0, 1}));
    // The optional is dereferenced next, so a missing clip has to stop the test here.
    ASSERT_TRUE(red);
    EXPECT_FLOAT_EQ(red->x, 100);
    EXPECT_FLOAT_EQ(red->z, 300);
    // In the clip rectangle y is the upper edge and w the lower one. The mask's top at 300 from
    // the bottom becomes 1620, its bottom at 100 becomes 1820.
    EXPECT_FLOAT_EQ(red->y, top - 300);
    EXPECT_FLOAT_EQ(red->w, top - 100);
    const auto green = ClipOf(*d.drawData, PackColor({0, 1, 0, 1}));
    ASSERT_TRUE(green);
    EXPECT_FLOAT_EQ(green->x, 200) << "the nested mask's left edge";
    // The clip is the overlap of both masks: x 200 to 600 cut by 100 to 300 leaves 200 to 300. The
    // nested y range already lies within the outer one.
    EXPECT_FLOAT_EQ(green->z, 300) << "the outer mask's right edge";
    EXPECT_FLOAT_EQ(green->y, top - 250);
    EXPECT_FLOAT_EQ(green->w, top - 150);
    const auto blue = ClipOf(*d.drawData, PackColor({0, 0, 1, 1}));
    ASSERT_TRUE(blue);
    EXPECT_GE(blue->z, 1080) << "after the mask the whole screen again";

    // Touches: only the part of the button inside the mask takes them.
    Tap({450, 200});
    EXPECT_EQ(clicks, 0) << "outside the mask";
    // Also left of x = 200, where the nested mask's image begins to cover the button.
    Tap({150, 200});
    EXPECT_EQ(clicks, 1);

    // A mask moved off its children (or of no size) leaves nothing of them drawn or pressable.
    mask.SetSizeDelta({0, 0});
    d = ui().BuildFrame();
    EXPECT_FALSE(ClipOf(*d.drawData, PackColor({1, 0, 0, 1})));
    Tap({150, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDrawTest, TextDrawsGlyphsAndWrapsAtItsWidth) {
    RectTransform& rect = AddUiNode(canvas.GetNode(), "Label", {0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    // Wide enough that the label cannot wrap yet.
    rect.SetSizeDelta({2000, 200});
    Text& text = rect.GetNode().AddComponent<Text>();
    text.SetColor({1, 1, 0, 1});
    text.SetFontSize(40);
    text.SetText("Coins: 120");
    const ImU32 yellow = IM_COL32(255, 255, 0, 255);
    const int oneLine = Frame().CountColor(yellow);
    EXPECT_EQ(oneLine, 9 * 4);  // nine visible glyphs, four vertices each
    text.SetShadowColor({0, 0, 0, 1});
    const Drawn shadowed = Frame();
    // The shadow is a second copy of the glyphs in its own colour, so both colours have the full
    // count.
    EXPECT_EQ(shadowed.CountColor(IM_COL32(0, 0, 0, 255)), 9 * 4);
    EXPECT_EQ(shadowed.CountColor(yellow), 9 * 4);
    text.SetShadowColor(Color::Clear());

    // Estimates the number of lines from the height the glyphs cover, so it holds only at font
    // size 40. Glyphs do not fill their line, and the 0.3 makes up for that: heights of 28 and 68
    // would give 1 and 2.
    auto lines = [&] {
        const Drawn d = Frame();
        float minY = 1e9f, maxY = -1e9f;
        for (const ImDrawVert& v : d.verts)
            if (v.col == yellow) minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
        return static_cast<int>(std::lround((maxY - minY) / 40.0f + 0.3f));
    };
    EXPECT_EQ(lines(), 1);
    rect.SetSizeDelta({140, 200});  // "Coins:" fits, "120" goes to the next line
    EXPECT_EQ(lines(), 2);
    text.SetWrap(false);
    EXPECT_EQ(lines(), 1);
    // Wrapping is still off here, so these breaks come from the newlines alone.
    text.SetText("one\ntwo\nthree");
    EXPECT_EQ(lines(), 3);
    // More vertices than 16-bit indices reach: the list goes on from a base vertex.
    std::string page;
    // Nine visible letters per word make 18000 glyphs and 72000 vertices, more than the 65536 a
    // 16-bit index can reach. Frame then checks that the last of them is still addressed.
    for (int i = 0; i < 2000; ++i) page += "xxxxxxxxx ";
    rect.SetSizeDelta({1080, 1920});
    text.SetFontSize(10);
    text.SetWrap(true);
    text.SetText(page);
    EXPECT_EQ(Frame().CountColor(yellow), 18000 * 4);
    text.SetFontSize(40);
    text.SetText("one\ntwo\nthree");
    const Vector2 size = text.PreferredSize();
    // Three lines at a font size of 40 are 120 high.
    EXPECT_NEAR(size.y, 120, 1e-3f);
    EXPECT_GT(size.x, 40);
}

// Developer windows are UI too: a press over one is the UI's, not gameplay's.
TEST_F(UiDrawTest, DeveloperWindowsDrawAfterTheCanvasesAndTakeThePressesOnThem) {
    // The backdrop takes no touches, so whether a press belongs to the UI depends on the developer
    // window alone.
    Flat(Box(canvas.GetNode(), "Back", 0, 0, 1080, 1920), {0.2f, 0.2f, 0.2f, 1}).SetRaycastTarget(false);
    int calls = 0;
    Node& panel = scene.CreateNode("DevPanel");
    // The listener is tied to the panel node; destroying that node further down is what removes
    // it.
    ui().OnImmediateGui().AddListener(panel, [&] {
        ++calls;
        ImGui::SetNextWindowPos({10, 10});
        ImGui::Begin("Developer");
        ImGui::Text("fps");
        ImGui::End();
    });
    ui().BuildFrame();  // a new window shows from its second frame, once ImGui has sized it
    const UiDrawData d = ui().BuildFrame();
    ASSERT_NE(d.drawData, nullptr);
    EXPECT_EQ(calls, 2);
    ASSERT_GE(d.drawData->CmdListsCount, 2);  // the canvases' list first, the window's after it
    // The first list holds just the backdrop's four vertices, so nothing of the window got mixed
    // into it.
    EXPECT_EQ(d.drawData->CmdLists[0]->VtxBuffer.Size, 4);
    // A pointer y of 1900 from the bottom is 20 from the top, inside the window that starts at
    // (10, 10).
    Move({30, 1900});   // over the window, near the top-left corner
    ui().BuildFrame();  // ImGui finds the hovered window from the frame before
    Press({30, 1900});
    EXPECT_TRUE(Input::IsPointerTakenByUi());
    Release({30, 1900});

    DestroyImmediate(panel);
    const int before = calls;
    // Two frames without the window let ImGui drop it and then forget that the pointer was over
    // it, as hovering lags a frame behind.
    ui().BuildFrame();
    ui().BuildFrame();
    EXPECT_EQ(calls, before);
    Press({30, 1900});
    EXPECT_FALSE(Input::IsPointerTakenByUi());
}

TEST(UiAtlasTest, EverySpriteIsPaintedAndPacked) {
    const UiAtlas& atlas = UiAtlas::Shared();
    const UiTexture& tex = atlas.Texture();
    ASSERT_NE(tex.rgba, nullptr);
    for (const SpriteRecipe& r : SpriteRecipes()) {
        const Sprite* s = atlas.FindSprite(r.name);
        ASSERT_NE(s, nullptr) << r.name;
        // Some pixel of it is visible.
        const int x0 = static_cast<int>(s->uvMin.x * tex.width),
                  y0 = static_cast<int>(s->uvMin.y * tex.height);
        // Counts pixels whose alpha, the fourth byte of each, is not zero, starting at the
        // sprite's corner in the atlas. More than a twentieth of its area has to be visible, so a
        // few stray pixels are not enough.
        int visible = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                visible += tex.rgba[((y0 + y) * tex.width + x0 + x) * 4 + 3] > 0;
        EXPECT_GT(visible, r.width * r.height / 20) << r.name;
    }
    EXPECT_EQ(atlas.FindSprite("no such sprite"), nullptr);
}

TEST(UiContentTest, UiNodesLoadFromContentAndUnknownSpritesNameFileAndPath) {
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("S");
    // The component types have to be registered before the JSON that names them is built.
    RegisterUiComponents();
    const nlohmann::json good = nlohmann::json::parse(R"({
        "name": "Hud", "components": [{"type": "Canvas", "_sortOrder": 3}],
        "children": [{"name": "Coin", "components": [
            {"type": "RectTransform", "_anchorMin": [1, 1], "_anchorMax": [1, 1], "_pivot": [1, 1],
             "_offsetMin": [-200, -120], "_offsetMax": [-20, -20], "_touchFilter": "Pass"},
            {"type": "Image", "_sprite": "coin", "_type": "Filled", "_fillMethod": "Radial360", "_fillAmount": 0.5},
            {"type": "Text", "_text": "120", "_alignment": "Right", "_fontSize": 48}]}]})");
    BuildContext ctx;
    Node& hud = NodeBuilder::Build(JsonView(good, "ui/hud.json"), scene, nullptr, ctx, false);
    ctx.ResolveAll();
    RectTransform* coin = hud.Find("Coin")->GetComponent<RectTransform>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Filter(), TouchFilter::Pass);
    // Runs the layout before the screen rectangle is read. Both anchors are the top-right corner
    // (1080, 1920), and the offsets count from there: left is 1080 - 200, and the width is -20 +
    // 200 = 180.
    rt.Service<UiSystem>().UpdateLayout();
    EXPECT_FLOAT_EQ(coin->ScreenRect().x, 1080 - 200);
    EXPECT_FLOAT_EQ(coin->ScreenRect().y, 1920 - 120);
    EXPECT_FLOAT_EQ(coin->ScreenRect().width, 180);
    // The short form "Right" in content stands for the vertically centred variant.
    EXPECT_EQ(hud.Find("Coin")->GetComponent<Text>()->Alignment(), TextAlignment::MiddleRight);

    nlohmann::json bad = good;
    // Changes a single value in the copy: the sprite of the second component of the first child,
    // which is the path the error must report.
    bad["children"][0]["components"][1]["_sprite"] = "coins";
    // Either of the two calls may reject the content; the test fails only when both accept it.
    try {
        NodeBuilder::Validate(JsonView(bad, "ui/hud.json"));
        BuildContext again;
        NodeBuilder::Build(JsonView(bad, "ui/hud.json"), scene, nullptr, again, false);
        FAIL() << "an unknown sprite must not load";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "ui/hud.json");
        EXPECT_EQ(e.Path(), "/children/0/components/1/_sprite");
        // The message must also quote the unknown name, so that whoever edits the content can find
        // the typing error.
        EXPECT_NE(std::string(e.what()).find("coins"), std::string::npos);
    }
}
