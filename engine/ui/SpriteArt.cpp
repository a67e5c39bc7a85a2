/*
 * Paints the UI's pictures from signed distances: a shape is below zero inside and above zero
 * outside, in pixels, with y growing up. A table entry ties a name, a bitmap size and the slicing
 * border to one painter. A painter lays its layers from back to front, so the order of the paint
 * calls decides what shows on top. The coordinates are plain numbers chosen for the size in the
 * table, so a change to one needs a change to the other. Painters keep nothing between calls
 * except the cached star points, so they can run in any order.
 */
#include "engine/ui/SpriteArt.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

using shape::Box;
using shape::Circle;
using shape::Intersect;
using shape::Polygon;
using shape::Ring;
using shape::Rotate;
using shape::Segment;
using shape::Subtract;
using shape::Union;
using V = Vector2;

constexpr Color kWhite = Color::White();
constexpr Color kOutline{0.12f, 0.10f, 0.10f, 1};
// The middle of a 128 x 128 bitmap only; the 64 and 32 pixel sprites write out their own centres,
// {32, 32} and {16, 16}.
constexpr V kMid{64, 64};

// Icons get a dark rim so they read on any background: the shape grown by a few pixels first.
void Outlined(SpriteBitmap& b, const SpriteShape& s, Color fill, float rim = 5) {
    // Taking the rim off the distance moves the edge outwards: a point 3 pixels outside the shape
    // gives 3 - 5 = -2 and turns dark. The fill has to come second, or the grown shape would cover
    // it.
    b.Paint([&](V p) { return s(p) - rim; }, kOutline);
    b.Paint(s, fill);
}

// --- panels, circles, gradients (white, tinted by the image colour) ---------------------------

void Plain(SpriteBitmap& b) {
    // A distance of -1 at every point gives full coverage, so even the edge pixels are solid.
    b.Paint([](V) { return -1.0f; }, kWhite);
}
void Panel(SpriteBitmap& b) {
    // The box runs from 1 to 63 and its corner arcs end 1 + 20 = 21 pixels in. That is inside the
    // 24 pixel border, so slicing never stretches an arc.
    b.Paint([](V p) { return Box(p, {32, 32}, {31, 31}, 20); }, kWhite);
}
void PanelSmall(SpriteBitmap& b) {
    // The arcs end at 0.5 + 9 = 9.5 pixels, within this sprite's smaller border of 12.
    b.Paint([](V p) { return Box(p, {16, 16}, {15.5f, 15.5f}, 9); }, kWhite);
}
void PanelOutline(SpriteBitmap& b) {
    b.Paint([](V p) { return Ring(Box(p, {32, 32}, {29, 29}, 18), 5); }, kWhite);
}
void ButtonFace(SpriteBitmap& b) {
    b.Paint([](V p) { return Box(p, {32, 32}, {31, 31}, 20); }, Color(0.55f, 0.55f, 0.55f, 1));
    // The lighter face starts at y = 35 - 28 = 7 while the grey below it starts at 1, which leaves
    // a darker lip six pixels high along the bottom. Both end at 63.
    b.PaintGradient(
        [](V p) {
            return Box(p, {32, 35}, {31, 28}, 20);
        },
        Color(0.85f, 0.85f, 0.85f, 1), kWhite);
}
// --- card faces (painted in colour: the hand's states read without a tint) ----------------------

// A rim round a face lit from above, in the panel's shape so the same slicing fits.
void CardFace(SpriteBitmap& b, Color rim, float rimWidth, Color bottom, Color top) {
    b.Paint([](V p) { return Box(p, {32, 32}, {31, 31}, 20); }, rim);
    // Half size and radius shrink by the same amount, so both boxes bend round the same corner
    // centres (31 - 20 = 11, and 28 - 17 = 11 for a rim of 3) and the rim keeps its width there.
    // The rim has to stay below 20, where the radius runs out.
    const float inner = 31 - rimWidth;
    b.PaintGradient([=](V p) { return Box(p, {32, 32}, {inner, inner}, 20 - rimWidth); }, bottom, top);
}
void Card(SpriteBitmap& b) {
    CardFace(b, Color(0.32f, 0.35f, 0.40f, 1), 3, Color(0.47f, 0.49f, 0.53f, 1),
             Color(0.60f, 0.62f, 0.66f, 1));
}
// Brighter, with a rim in the energy gauge's gold.
void CardSelected(SpriteBitmap& b) {
    CardFace(b, Color(1.0f, 0.78f, 0.24f, 1), 9, Color(0.74f, 0.76f, 0.80f, 1),
             Color(0.93f, 0.94f, 0.96f, 1));
}
// Dimmed: not enough energy.
void CardBlocked(SpriteBitmap& b) {
    CardFace(b, Color(0.20f, 0.22f, 0.26f, 1), 3, Color(0.27f, 0.29f, 0.33f, 1),
             Color(0.33f, 0.35f, 0.39f, 1));
}
// Where the deck lies once it is empty: a dimmed card back, an inner frame its only mark, so the
// slot reads as a spent deck rather than a blank box.
void DeckEmpty(SpriteBitmap& b) {
    CardFace(b, Color(0.22f, 0.25f, 0.30f, 1), 3, Color(0.11f, 0.13f, 0.16f, 1),
             Color(0.15f, 0.17f, 0.21f, 1));
    // The frame bends round centres 32 - 21 + 11 = 22 pixels from the sides, still inside the 24
    // pixel border, so its corners survive slicing too.
    b.Paint([](V p) { return Ring(Box(p, {32, 32}, {21, 21}, 11), 4); }, Color(0.42f, 0.46f, 0.52f, 1));
}
// The tutorial's frame round the card to tap, in the selected card's gold: it fills the hole's
// square margin to its edge, where the field would otherwise show through the hand's see-through
// panel as a green slab. Its inside hugs a card's corners (radius 20 at the card's own scale) and
// reaches a pixel under the card so no seam of the field shows.
void CardFrame(SpriteBitmap& b) {
    // The hole runs from 15 to 113 and its arcs end 35 pixels in, within the border of 48. Both
    // layers cut out this same hole, so the darker one shows only along the outside.
    auto inside = [](V p) { return Box(p, kMid, {49, 49}, 20); };
    // A half size of 65 reaches one pixel past the bitmap on each side, so the outermost pixels
    // are fully covered instead of blended.
    b.Paint(
        [&](V p) {
            return Subtract(Box(p, kMid, {65, 65}, 3), inside(p));
        },
        Color(0.55f, 0.38f, 0.08f, 1));
    // The gold stops at 2 and 126, leaving a dark line two pixels wide round the outside.
    b.Paint(
        [&](V p) {
            return Subtract(Box(p, kMid, {62, 62}, 3), inside(p));
        },
        Color(1.0f, 0.78f, 0.24f, 1));
}
void Shadow(SpriteBitmap& b) {
    // The alpha climbs from 0 at the box's edge to 0.8 at 14 pixels inside, passing 0.4 at 7. The
    // fade is over 2 + 14 = 16 pixels in, before the border of 28 ends.
    b.PaintSoft([](V p) { return Box(p, {32, 32}, {30, 30}, 22); }, Color(1, 1, 1, 0.8f), 14);
}
void Disc(SpriteBitmap& b) {
    b.Paint([](V p) { return Circle(p, kMid, 62); }, kWhite);
}
void RingSprite(SpriteBitmap& b) {
    b.Paint([](V p) { return Ring(Circle(p, kMid, 56), 10); }, kWhite);
}
void Glow(SpriteBitmap& b) {
    // Fades over nearly the whole radius: 33 pixels from the middle the distance is -30, half of
    // 60, so the alpha is 0.5.
    b.PaintSoft([](V p) { return Circle(p, kMid, 63); }, kWhite, 60);
}
void GradientVertical(SpriteBitmap& b) {
    // Both ends are white and only the alpha falls, from the bottom up; a clear black at the top
    // would grey the middle of the fade.
    b.PaintGradient([](V) { return -1.0f; }, kWhite, Color(1, 1, 1, 0));
}
void GradientHorizontal(SpriteBitmap& b) {
    const float w = static_cast<float>(b.Width());
    for (int i = 0; i < b.Width(); ++i) {
        const float x0 = static_cast<float>(i);
        // Each pass covers one column: its pixel centres give -0.5, full coverage, and the
        // neighbours' give 0.5, none, so no column is blended twice. Alpha runs from 1 at the left
        // to 1 - 127 / 127 = 0 at the right. The division needs a bitmap at least two pixels wide.
        b.Paint([x0](V p) { return std::abs(p.x - x0 - 0.5f) - 0.5f; }, Color(1, 1, 1, 1 - x0 / (w - 1)));
    }
}

// A burst of twelve rays around a soft glow, fading towards the edge (behind announced icons).
void Rays(SpriteBitmap& b) {
    b.PaintSoft([](V p) { return Circle(p, kMid, 50); }, Color(1, 1, 1, 0.7f), 40);
    auto rays = [](V p) {
        // Starts far outside everything, so the first ray replaces it.
        float d = 1e9f;
        for (int i = 0; i < 12; ++i) {
            // Rays stand 30 degrees apart, each 0.08 radians to either side of its axis. They run
            // out to 90, past the largest disc of 62, so the discs and not the triangles' flat
            // ends set where they stop.
            const float a = static_cast<float>(i) * 3.14159265f / 6, w = 0.08f;
            const std::array<V, 3> ray{kMid, V{64 + 90 * std::cos(a - w), 64 + 90 * std::sin(a - w)},
                                       V{64 + 90 * std::cos(a + w), 64 + 90 * std::sin(a + w)}};
            d = Union(d, Polygon(p, ray));
        }
        return d;
    };
    // Layered discs of rays: stronger towards the middle.
    for (int i = 0; i < 8; ++i) {
        // The radii go from 62 down to 27. A point near the rim gets one layer of 0.12, while
        // within 27 pixels of the middle all eight add up to 1 - 0.88^8, about 0.64.
        const float r = 62.0f - 5.0f * static_cast<float>(i);
        b.Paint([&](V p) { return Intersect(rays(p), Circle(p, kMid, r)); }, Color(1, 1, 1, 0.12f));
    }
}

// --- icons, 128 x 128 ----------------------------------------------------------------------------

void Coin(SpriteBitmap& b) {
    Outlined(
        b, [](V p) { return Circle(p, kMid, 52); }, Color(0.86f, 0.62f, 0.10f, 1));
    b.Paint([](V p) { return Circle(p, kMid, 40); }, Color(1.0f, 0.80f, 0.22f, 1));
    b.Paint([](V p) { return Box(p, kMid, {7, 24}, 4); }, Color(0.86f, 0.62f, 0.10f, 1));
    b.Paint([](V p) { return Ring(Circle(p, {52, 80}, 10), 4); }, Color(1, 0.95f, 0.7f, 0.8f));
}

void Energy(SpriteBitmap& b) {
    // The outline is concave, which Polygon allows because it counts edge crossings.
    static constexpr std::array<V, 6> bolt{V{74, 122}, V{30, 58}, V{60, 58}, V{48, 6}, V{98, 74}, V{66, 74}};
    Outlined(
        b, [](V p) { return Polygon(p, bolt); }, Color(1.0f, 0.85f, 0.15f, 1));
}

float HeartShape(V p) {
    // The triangle's top edge lies at y = 74, below the circles' centres at 80. The circles
    // overlap between x = 60 and 68, so the two lobes join without a slit.
    static constexpr std::array<V, 3> tip{V{18, 74}, V{110, 74}, V{64, 16}};
    return Union(Union(Circle(p, {42, 80}, 26), Circle(p, {86, 80}, 26)), Polygon(p, tip));
}
void Heart(SpriteBitmap& b) {
    Outlined(b, HeartShape, Color(0.88f, 0.16f, 0.20f, 1));
    b.Paint([](V p) { return Circle(p, {40, 86}, 8); }, Color(1, 0.7f, 0.7f, 0.9f));
}

void Shield(SpriteBitmap& b) {
    static constexpr std::array<V, 6> outline{V{64, 118}, V{108, 102}, V{104, 56},
                                              V{64, 10},  V{24, 56},   V{20, 102}};
    // Covers the right half only, as a lit side. The last point repeats the first; Polygon closes
    // the outline itself and passes over the zero-length edge.
    static constexpr std::array<V, 5> half{V{64, 108}, V{98, 95}, V{95, 58}, V{64, 22}, V{64, 108}};
    Outlined(
        b, [](V p) { return Polygon(p, outline); }, Color(0.30f, 0.50f, 0.85f, 1));
    b.Paint([](V p) { return Polygon(p, half); }, Color(0.45f, 0.68f, 0.98f, 1));
}

void Sword(SpriteBitmap& b) {
    // Drawn upright, then turned 45 degrees.
    auto blade = [](V p) {
        static constexpr std::array<V, 5> s{V{56, 44}, V{72, 44}, V{72, 104}, V{64, 122}, V{56, 104}};
        return Polygon(p, s);
    };
    auto guard = [](V p) { return Box(p, {64, 40}, {24, 5}, 3); };
    auto grip = [](V p) { return Union(Box(p, {64, 24}, {5, 14}, 2), Circle(p, {64, 8}, 7)); };
    // The parts are joined before the rim is added, so the outline follows the whole silhouette; a
    // rim for each part would draw dark lines across the joints.
    auto all = [&](V p) { return Union(blade(p), Union(guard(p), grip(p))); };
    // Turns the sample point, which turns the picture by -45 degrees, clockwise: the tip at (64,
    // 122) lands near (105, 105), at the upper right.
    auto turn = [](V p) { return Rotate(p, kMid, -45); };
    b.Paint([&](V p) { return all(turn(p)) - 5; }, kOutline);
    b.Paint([&](V p) { return blade(turn(p)); }, Color(0.85f, 0.88f, 0.92f, 1));
    b.Paint([&](V p) { return guard(turn(p)); }, Color(0.85f, 0.65f, 0.20f, 1));
    b.Paint([&](V p) { return grip(turn(p)); }, Color(0.45f, 0.28f, 0.15f, 1));
}

void Bow(SpriteBitmap& b) {
    // 30 - p.x is below zero to the right of x = 30, so it serves as a half-plane that keeps only
    // the right half of the ring.
    auto arc = [](V p) { return Intersect(Ring(Circle(p, {30, 64}, 56), 10), 30 - p.x); };
    auto string = [](V p) { return Segment(p, {34, 12}, {34, 116}, 2); };
    b.Paint([&](V p) { return Union(arc(p), string(p)) - 5; }, kOutline);
    b.Paint(string, Color(0.92f, 0.90f, 0.80f, 1));
    b.Paint(arc, Color(0.62f, 0.40f, 0.20f, 1));
}

// The enemies' kinds wear their colours: a dark iron head or blade on a red shaft.
constexpr Color kSteel{0.85f, 0.88f, 0.92f, 1};
constexpr Color kWood{0.55f, 0.35f, 0.18f, 1};
constexpr Color kDarkIron{0.30f, 0.27f, 0.30f, 1};
constexpr Color kEnemyRed{0.78f, 0.20f, 0.16f, 1};

void SpearIn(SpriteBitmap& b, Color shaftColour, Color headColour) {
    // The shaft runs on past the head's base at (76, 76) to (84, 84). The head is painted later
    // and hides the rounded end.
    auto shaft = [](V p) { return Segment(p, {16, 16}, {84, 84}, 5); };
    auto head = [](V p) {
        static constexpr std::array<V, 4> s{V{76, 76}, V{100, 86}, V{118, 118}, V{86, 100}};
        return Polygon(p, s);
    };
    b.Paint([&](V p) { return Union(shaft(p), head(p)) - 5; }, kOutline);
    b.Paint(shaft, shaftColour);
    b.Paint(head, headColour);
}
void Spear(SpriteBitmap& b) {
    SpearIn(b, kWood, kSteel);
}
void EnemySpear(SpriteBitmap& b) {
    SpearIn(b, kEnemyRed, kDarkIron);
}

void AxeIn(SpriteBitmap& b, Color handleColour, Color bladeColour) {
    auto handle = [](V p) { return Segment(p, {30, 14}, {82, 110}, 6); };
    // The blade is the lens where two circles overlap. Their centres are about 54 pixels apart, so
    // it is 40 + 50 - 54 = 36 pixels thick at its widest.
    auto blade = [](V p) { return Intersect(Circle(p, {74, 70}, 40), Circle(p, {110, 110}, 50)); };
    b.Paint([&](V p) { return Union(handle(p), blade(p)) - 5; }, kOutline);
    b.Paint(handle, handleColour);
    b.Paint(blade, bladeColour);
}
void Axe(SpriteBitmap& b) {
    AxeIn(b, kWood, Color(0.78f, 0.82f, 0.88f, 1));
}
void EnemyAxe(SpriteBitmap& b) {
    AxeIn(b, kEnemyRed, kDarkIron);
}

// A board 22 pixels wide centred on x, with its foot at y = 14 and its point at 114. Fence uses it
// upright, Stakes tilts it.
float Plank(V p, float x) {
    const std::array<V, 5> s{V{x - 11, 14}, V{x + 11, 14}, V{x + 11, 96}, V{x, 114}, V{x - 11, 96}};
    return Polygon(p, s);
}
void Fence(SpriteBitmap& b) {
    auto all = [](V p) {
        float d = Union(Box(p, {64, 40}, {54, 6}, 2), Box(p, {64, 78}, {54, 6}, 2));
        // Boards 38 apart and 22 wide leave gaps of 16. The rim takes 5 from each side, so 6
        // pixels stay open.
        for (float x : {26.0f, 64.0f, 102.0f}) d = Union(d, Plank(p, x));
        return d;
    };
    b.Paint([&](V p) { return all(p) - 5; }, kOutline);
    b.Paint(all, Color(0.72f, 0.50f, 0.28f, 1));
}

void Stakes(SpriteBitmap& b) {
    auto all = [](V p) {
        float d = Box(p, {64, 18}, {56, 7}, 3);
        const float angles[] = {16, 0, -16};
        const float xs[] = {38, 64, 90};
        // Each stake turns about its own foot at y = 18, and a positive angle leans it left. The
        // left one's point moves from (38, 114) to about (12, 110), so the three fan outwards.
        for (int i = 0; i < 3; ++i) d = Union(d, Plank(Rotate(p, {xs[i], 18}, angles[i]), xs[i]));
        return d;
    };
    b.Paint([&](V p) { return all(p) - 5; }, kOutline);
    b.Paint(all, Color(0.62f, 0.42f, 0.22f, 1));
}

void Mortar(SpriteBitmap& b) {
    // The tube is turned 35 degrees clockwise about a point below its centre, so the muzzle leans
    // right.
    auto tube = [](V p) { return Box(Rotate(p, {64, 52}, -35), {64, 78}, {15, 34}, 4); };
    // Only the part of the circle above y = 24 stays, giving the base a flat underside.
    auto base = [](V p) { return Intersect(Circle(p, {64, 26}, 38), 24 - p.y); };
    auto wheel = [](V p) { return Circle(p, {64, 34}, 12); };
    b.Paint([&](V p) { return Union(Union(tube(p), base(p)), wheel(p)) - 5; }, kOutline);
    // Tube, base, wheel is the stacking order: the base hides the tube's foot and the wheel sits
    // on the base.
    b.Paint(tube, Color(0.35f, 0.38f, 0.42f, 1));
    b.Paint(base, Color(0.45f, 0.32f, 0.20f, 1));
    b.Paint(wheel, Color(0.25f, 0.27f, 0.30f, 1));
}

void Helmet(SpriteBitmap& b) {
    auto dome = [](V p) { return Intersect(Circle(p, {64, 52}, 48), 50 - p.y); };
    auto brim = [](V p) { return Box(p, {64, 50}, {56, 7}, 3); };
    auto guard = [](V p) { return Box(p, {64, 34}, {6, 18}, 3); };
    auto crest = [](V p) { return Box(p, {64, 102}, {6, 14}, 3); };
    auto all = [&](V p) { return Union(Union(dome(p), brim(p)), Union(guard(p), crest(p))); };
    b.Paint([&](V p) { return all(p) - 5; }, kOutline);
    // The crest reaches from y = 88 to 116 and must be painted before the dome, which tops out at
    // 100 and covers its lower part.
    b.Paint(crest, Color(0.80f, 0.15f, 0.15f, 1));
    b.Paint(dome, Color(0.50f, 0.52f, 0.56f, 1));
    b.Paint(brim, Color(0.38f, 0.40f, 0.44f, 1));
    b.Paint(guard, Color(0.38f, 0.40f, 0.44f, 1));
}

void Hand(SpriteBitmap& b) {
    // A pointing hand, index finger up: the tip (the touch point) is at the top middle.
    auto palm = [](V p) { return Box(p, {66, 36}, {28, 28}, 14); };
    // The tip reaches 112 + 11 = 123 and the rim ends at 128, the bitmap's top edge; a longer
    // finger would lose its rim.
    auto finger = [](V p) { return Segment(p, {54, 52}, {54, 112}, 11); };
    auto thumb = [](V p) { return Segment(p, {40, 40}, {24, 62}, 10); };
    auto knuckles = [](V p) {
        return Union(Segment(p, {74, 52}, {74, 62}, 10), Segment(p, {92, 46}, {92, 54}, 9));
    };
    auto all = [&](V p) { return Union(Union(palm(p), finger(p)), Union(thumb(p), knuckles(p))); };
    b.Paint([&](V p) { return all(p) - 5; }, kOutline);
    b.Paint(all, Color(1.0f, 0.86f, 0.72f, 1));
    b.Paint([](V p) { return Ring(Box(p, {54, 104}, {6, 5}, 4), 2); }, Color(0.85f, 0.65f, 0.55f, 1));
}

// A direction: the wave pointers' and the tutorial's.
void Pointer(SpriteBitmap& b) {
    // Points along +x, to the right, so a turn of zero means right for whoever rotates the image.
    static constexpr std::array<V, 7> s{V{10, 52},  V{70, 52}, V{70, 24}, V{118, 64},
                                        V{70, 104}, V{70, 76}, V{10, 76}};
    Outlined(
        b, [](V p) { return Polygon(p, s); }, kWhite);
}

// The archer's shot: a shaft flying up and to the right, its head and its feathers.
void Arrow(SpriteBitmap& b) {
    auto shaft = [](V p) { return Segment(p, {26, 26}, {96, 96}, 4); };
    auto head = [](V p) {
        static constexpr std::array<V, 3> s{V{118, 118}, V{80, 104}, V{104, 80}};
        return Polygon(p, s);
    };
    auto feathers = [](V p) {
        static constexpr std::array<V, 4> a{V{14, 14}, V{44, 30}, V{40, 40}, V{18, 40}};
        static constexpr std::array<V, 4> c{V{14, 14}, V{40, 18}, V{40, 40}, V{30, 44}};
        return Union(Polygon(p, a), Polygon(p, c));
    };
    // One rim for all parts, then the shaft first: the feathers cover its tail and the head covers
    // its front end, which runs a little past the head's base.
    b.Paint([&](V p) { return Union(Union(shaft(p), head(p)), feathers(p)) - 5; }, kOutline);
    b.Paint(shaft, Color(0.62f, 0.42f, 0.22f, 1));
    b.Paint(feathers, Color(0.90f, 0.25f, 0.22f, 1));
    b.Paint(head, Color(0.80f, 0.84f, 0.90f, 1));
}

std::array<V, 10> StarPoints() {
    std::array<V, 10> pts{};
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees from straight up, with outer points at even i and inner ones at odd
        // i: i = 0 gives (64, 118), i = 1 about (50, 79).
        const float a = 3.14159265f * (0.5f + i * 0.2f);
        const float r = i % 2 == 0 ? 58.0f : 24.0f;
        // The centre is at 60 rather than 64 because the lower points reach down only to about 13
        // while the top one reaches 118.
        pts[i] = {64 + r * std::cos(a), 60 + r * std::sin(a)};
    }
    return pts;
}
void Star(SpriteBitmap& b) {
    // Worked out on the first call and kept. Being static, the array can be read by the lambda
    // without a capture.
    static const std::array<V, 10> pts = StarPoints();
    Outlined(
        b, [](V p) { return Polygon(p, pts); }, Color(1.0f, 0.82f, 0.20f, 1), 4);
}
void StarEmpty(SpriteBitmap& b) {
    static const std::array<V, 10> pts = StarPoints();
    Outlined(
        b, [](V p) { return Polygon(p, pts); }, Color(0.45f, 0.45f, 0.50f, 1), 4);
}

// A wave's marker: a pennant on a pole, raised in the enemies' red once the wave has come.
void WaveFlag(SpriteBitmap& b, Color cloth) {
    static constexpr std::array<V, 5> flag{V{46, 112}, V{80, 104}, V{112, 94}, V{80, 82}, V{46, 64}};
    auto pole = [](V p) { return Segment(p, {38, 14}, {38, 116}, 5); };
    auto pennant = [](V p) { return Polygon(p, flag); };
    // The pole ends at x = 43 and the cloth begins at 46; the grown shapes overlap there, so the
    // gap shows as a dark line between them.
    b.Paint([&](V p) { return Union(pole(p), pennant(p)) - 5; }, kOutline);
    b.Paint(pole, Color(0.62f, 0.42f, 0.22f, 1));
    b.Paint(pennant, cloth);
}
void Wave(SpriteBitmap& b) {
    WaveFlag(b, Color(0.90f, 0.25f, 0.22f, 1));
}
void WaveEmpty(SpriteBitmap& b) {
    WaveFlag(b, Color(0.45f, 0.45f, 0.50f, 1));
}

void Gear(SpriteBitmap& b) {
    auto gear = [](V p) {
        float d = Circle(p, kMid, 40);
        // Each tooth starts 28 pixels from the middle, well inside the disc's radius of 40, so it
        // joins without a gap, and ends at 56.
        for (int i = 0; i < 8; ++i) d = Union(d, Box(Rotate(p, kMid, i * 45.0f), {64, 106}, {10, 14}, 3));
        // The hole is cut after the teeth are joined, and the rim grows into it as well, leaving
        // about 11 of its 16 pixels of radius open.
        return Subtract(d, Circle(p, kMid, 16));
    };
    Outlined(b, gear, Color(0.75f, 0.78f, 0.82f, 1));
}

void Vibration(SpriteBitmap& b) {
    auto phone = [](V p) { return Box(p, kMid, {22, 40}, 8); };
    // The last term keeps what lies more than 28 pixels from the middle: for side 1 it is 92 -
    // p.x, below zero right of 92, and for side -1 it is p.x - 36. The phone's half width is 22,
    // so the arcs stay clear of it.
    auto waves = [](V p) {
        float d = 1e9f;
        for (float side : {-1.0f, 1.0f})
            for (float r : {34.0f, 50.0f})
                d = Union(d, Intersect(Ring(Circle(p, kMid, r), 6), side * (64 - p.x) + 28));
        return d;
    };
    b.Paint([&](V p) { return Union(phone(p), waves(p)) - 4; }, kOutline);
    b.Paint(waves, kWhite);
    b.Paint(phone, kWhite);
    b.Paint([](V p) { return Box(p, {64, 66}, {14, 26}, 3); }, Color(0.35f, 0.55f, 0.85f, 1));
}

// A ring turning clockwise, open at the top right, its arrowhead pointing into the gap.
void Restart(SpriteBitmap& b) {
    // Angles are in degrees counter-clockwise from the right, so the gap from 20 to 85 lies at the
    // upper right.
    constexpr float kRadius = 38, kGapFrom = 20, kGapTo = 85, kDeg = 3.14159265f / 180;
    auto at = [](float degrees, float r) {
        return V{kMid.x + r * std::cos(degrees * kDeg), kMid.y + r * std::sin(degrees * kDeg)};
    };
    auto arc = [&](V p) {
        // The wedge's far side passes about 84 pixels from the middle, well beyond the ring, so
        // the cut goes right through it.
        const std::array<V, 3> gap{kMid, at(kGapFrom, 100), at(kGapTo, 100)};
        return Subtract(Ring(Circle(p, kMid, kRadius), 16), Polygon(p, gap));
    };
    auto head = [&](V p) {
        const V end = at(kGapTo, kRadius);
        const V ahead{std::sin(kGapTo * kDeg), -std::cos(kGapTo * kDeg)};  // clockwise tangent
        // The head's base lies across the ring at the gap's 85 degree end, from radius 16 to 60,
        // wider than the band on both sides. Its point lies 28 pixels further on clockwise.
        const V out = at(kGapTo, kRadius + 22), in = at(kGapTo, kRadius - 22);
        const std::array<V, 3> s{out, V{end.x + ahead.x * 28, end.y + ahead.y * 28}, in};
        return Polygon(p, s);
    };
    Outlined(
        b, [&](V p) { return Union(arc(p), head(p)); }, kWhite);
}

void Pause(SpriteBitmap& b) {
    Outlined(
        b,
        [](V p) {
            return Union(Box(p, {44, 64}, {12, 44}, 5), Box(p, {84, 64}, {12, 44}, 5));
        },
        kWhite);
}
void Play(SpriteBitmap& b) {
    static constexpr std::array<V, 3> s{V{34, 16}, V{110, 64}, V{34, 112}};
    Outlined(
        b, [](V p) { return Polygon(p, s); }, kWhite);
}
void Speed(SpriteBitmap& b) {
    // The first triangle's tip at x = 64 reaches past the second's left side at 60, so they merge
    // into one silhouette with one rim.
    static constexpr std::array<V, 3> a{V{12, 20}, V{64, 64}, V{12, 108}};
    static constexpr std::array<V, 3> c{V{60, 20}, V{112, 64}, V{60, 108}};
    Outlined(
        b, [](V p) { return Union(Polygon(p, a), Polygon(p, c)); }, kWhite);
}
void Check(SpriteBitmap& b) {
    Outlined(
        b,
        [](V p) {
            // The strokes share the point (50, 34), where their round ends make a smooth elbow.
            return Union(Segment(p, {22, 66}, {50, 34}, 10), Segment(p, {50, 34}, {106, 98}, 10));
        },
        Color(0.30f, 0.80f, 0.35f, 1));
}
void Close(SpriteBitmap& b) {
    Outlined(
        b,
        [](V p) {
            return Union(Segment(p, {28, 28}, {100, 100}, 10), Segment(p, {28, 100}, {100, 28}, 10));
        },
        kWhite);
}

// Must stay at least as wide as the corner arcs, which end 21 pixels in on the panel and card
// faces.
constexpr SpriteBorder kPanelBorder{24, 24, 24, 24};

// Names should be unique, since a lookup stops at the first match. The array lives as long as the
// program, so spans and pointers into it stay valid.
constexpr SpriteRecipe kRecipes[] = {
    {"white", 4, 4, {}, Plain},
    {"panel", 64, 64, kPanelBorder, Panel},
    {"panel_small", 32, 32, {12, 12, 12, 12}, PanelSmall},
    {"panel_outline", 64, 64, kPanelBorder, PanelOutline},
    {"button", 64, 64, kPanelBorder, ButtonFace},
    {"card", 64, 64, kPanelBorder, Card},
    {"card_selected", 64, 64, kPanelBorder, CardSelected},
    {"card_blocked", 64, 64, kPanelBorder, CardBlocked},
    {"deck_empty", 64, 64, kPanelBorder, DeckEmpty},
    {"card_frame", 128, 128, {48, 48, 48, 48}, CardFrame},
    {"shadow", 64, 64, {28, 28, 28, 28}, Shadow},
    {"circle", 128, 128, {}, Disc},
    {"ring", 128, 128, {}, RingSprite},
    {"glow", 128, 128, {}, Glow},
    {"rays", 128, 128, {}, Rays},
    {"gradient_vertical", 4, 128, {}, GradientVertical},
    {"gradient_horizontal", 128, 4, {}, GradientHorizontal},
    {"coin", 128, 128, {}, Coin},
    {"energy", 128, 128, {}, Energy},
    {"heart", 128, 128, {}, Heart},
    {"shield", 128, 128, {}, Shield},
    {"sword", 128, 128, {}, Sword},
    {"bow", 128, 128, {}, Bow},
    {"spear", 128, 128, {}, Spear},
    {"axe", 128, 128, {}, Axe},
    {"spear_enemy", 128, 128, {}, EnemySpear},
    {"axe_enemy", 128, 128, {}, EnemyAxe},
    {"fence", 128, 128, {}, Fence},
    {"stakes", 128, 128, {}, Stakes},
    {"mortar", 128, 128, {}, Mortar},
    {"helmet", 128, 128, {}, Helmet},
    {"hand", 128, 128, {}, Hand},
    {"pointer", 128, 128, {}, Pointer},
    {"arrow", 128, 128, {}, Arrow},
    {"star", 128, 128, {}, Star},
    {"star_empty", 128, 128, {}, StarEmpty},
    {"wave", 128, 128, {}, Wave},
    {"wave_empty", 128, 128, {}, WaveEmpty},
    {"gear", 128, 128, {}, Gear},
    {"vibration", 128, 128, {}, Vibration},
    {"restart", 128, 128, {}, Restart},
    {"pause", 128, 128, {}, Pause},
    {"play", 128, 128, {}, Play},
    {"speed", 128, 128, {}, Speed},
    {"check", 128, 128, {}, Check},
    {"close", 128, 128, {}, Close},
};

}  // namespace

std::span<const SpriteRecipe> SpriteRecipes() {
    return kRecipes;
}

// Compares whole names, case included, one entry after another.
const SpriteRecipe* FindSpriteRecipe(std::string_view name) {
    for (const SpriteRecipe& r : kRecipes)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace engine
