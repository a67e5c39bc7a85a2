#include "app/Autoplayer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/runtime/Runtime.h"
#include "game/tutorial/TutorialHint.h"

namespace {

using engine::PointerEventType;
using engine::Vector2;
using engine::Vector3;

constexpr float kStrokeStep = 0.25f;      // metres of stroke per pointer move (one move a frame)
constexpr float kAheadOfEnemy = 2.5f;     // fighters drawn this far in front of an enemy
constexpr float kFarthestAnswer = 22.0f;  // enemies further from the Shelter are left to come
constexpr float kObstacleSpacing = 1.2f;  // metres of stroke per fence or stakes

// Where each kind of card is drawn, in metres from the Shelter's front along the road, and how far
// the stroke reaches to either side of the road's middle.
struct Placement {
    float distance, spread, halfWidth;
};
constexpr Placement kObstacle{8.5f, 1.0f, 2.4f};
constexpr Placement kFighter{6.5f, 0.8f, 3.0f};
constexpr Placement kArcher{2.2f, 0.6f, 2.6f};
constexpr Placement kMortar{3.0f, 0.0f, 0.0f};

// Taps on these, by the window they are in and their name, move the game on. Anything else (the
// in-level restart, settings, links, pause and speed) is left alone.
struct Wanted {
    std::string_view window, name;
    int rank;  // lower first
};
constexpr std::array kWanted{
    Wanted{"PoliciesPopUp", "AcceptButton", 0},
    Wanted{"RateUsPopUp", "CloseButton", 0},
    Wanted{"VictoryWindow", "Button", 1},
    Wanted{"LosingWindow", "Button", 1},
    Wanted{"FriendlyUnlockWindow", "Button", 1},
    Wanted{"EnemyUnlockWindow", "Button", 1},
    Wanted{"GameWindow", "Buy", 2},
    Wanted{"GameWindow", "Play", 3},
};

std::string_view WindowOf(std::string_view path) {
    // The first part of the path named like a window: "Canvas/VictoryWindow/..." -> "VictoryWindow".
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.ends_with("Window") || part.ends_with("PopUp")) return part;
        start = end + 1;
    }
    return {};
}

}  // namespace

Autoplayer::Autoplayer(engine::Runtime& runtime, std::uint64_t seed)
    : runtime_(runtime), view_(runtime), random_(seed ^ 0x5A17'9E37'79B9'7F4Aull) {}

void Autoplayer::Poll(const engine::InputClock&, engine::IPointerSink& sink) {
    if (!steps_.empty()) {
        looked_ = false;
        if (steps_.front().delay > 0) {
            --steps_.front().delay;
            return;
        }
        sink.Feed(steps_.front().event);
        steps_.pop_front();
        return;
    }
    if (resting_ || wait_ > 1) {
        wait_ = std::max(0, wait_ - 1);
        looked_ = false;
        return;
    }
    // Looks on the two frames before it acts, not on every frame: two looks in a row tell what
    // has settled from what is still moving, and looking is most of what the player costs.
    view_.Refresh();
    const bool lookedBefore = looked_;
    looked_ = true;
    if (wait_ > 0 || !lookedBefore) {
        wait_ = 0;
        return;
    }
    if (view_.Cards().empty() && !view_.Energy())
        obstacleStrokes_ = fighterStrokes_ = archerStrokes_ = mortars_ = 0;
    if (!Act()) wait_ = 6;  // nothing to do: look again shortly
}

bool Autoplayer::Act() {
    // A prompt covers everything, the tutorial's hand comes next, then its own judgement.
    return TapButton(true) || FollowTutorial() || TapButton(false) || PlayCard();
}

bool Autoplayer::FollowTutorial() {
    using Action = Tutorial::TutorialHint::Action;
    const Tutorial::TutorialHint hint = view_.Hint();
    switch (hint.action) {
        case Action::None:
            return false;
        case Action::Wait:
            wait_ = 6;
            return true;
        case Action::Tap:
            Tap(hint.from);
            wait_ = Pause(30, 60);
            return true;
        case Action::Drag: {
            const float length = (hint.to - hint.from).Magnitude();
            const int moves = std::clamp(static_cast<int>(length / 12), 8, 40);  // about 12 px a frame
            std::vector<Vector2> points;
            for (int i = 0; i <= moves; ++i)
                points.push_back(hint.from + (hint.to - hint.from) * (static_cast<float>(i) / moves));
            Stroke(points);
            wait_ = Pause(20, 40);
            return true;
        }
    }
    return false;
}

bool Autoplayer::TapButton(bool promptsOnly) {
    const SeenButton* best = nullptr;
    int bestRank = 0;
    std::vector<const SeenButton*> buys;
    for (const SeenButton& button : view_.Buttons()) {
        const std::string_view window = WindowOf(button.path);
        for (const Wanted& w : kWanted) {
            if (w.window != window || w.name != button.name || (promptsOnly && w.rank > 0)) continue;
            if (w.name == "Buy") buys.push_back(&button);
            if (!best || w.rank < bestRank) best = &button, bestRank = w.rank;
        }
    }
    if (!best) return false;
    // Of the upgrades it can afford it buys one at random, as players spread their money.
    if (best->name == "Buy")
        best = buys[static_cast<std::size_t>(random_.Range(0, static_cast<int>(buys.size())))];
    Tap(best->centre);
    wait_ = Pause(35, 70);
    return true;
}

Autoplayer::Kind Autoplayer::KindOf(const std::string& icon) {
    if (icon == "bow") return Kind::Archer;
    if (icon == "fence" || icon == "stakes") return Kind::Obstacle;
    if (icon == "mortar") return Kind::Mortar;
    if (icon == "sword" || icon == "helmet" || icon == "spear" || icon == "axe") return Kind::Fighter;
    return Kind::Unknown;
}

bool Autoplayer::PlayCard() {
    const std::optional<int> energy = view_.Energy();
    const std::optional<Battlefield>& field = view_.Field();
    if (!energy || !field || view_.Cards().empty()) return false;
    const std::size_t roads = std::max<std::size_t>(1, field->CrossingsAt(kObstacle.distance).size());

    // What the field needs most: fighters first (their kills pay for the rest), a mortar once, an
    // obstacle across every road while there is energy to spare, then fighters with archers
    // behind them, about two fighter lines to one archer line.
    struct Choice {
        float score;
        const SeenCard* card;
        Kind kind;
    };
    std::vector<Choice> choices;
    for (const SeenCard& card : view_.Cards()) {
        if (card.cost > *energy) continue;
        const Kind kind = KindOf(card.icon);
        float score = 0;
        switch (kind) {
            case Kind::Mortar:
                score = mortars_ < 1 ? 5.0f : 0.5f;
                break;
            case Kind::Obstacle:
                score = obstacleStrokes_ >= 3 * static_cast<int>(roads)                          ? 0.2f
                        : obstacleStrokes_ < static_cast<int>(roads) && *energy >= 3 * card.cost ? 4.0f
                                                                                                 : 1.0f;
                break;
            case Kind::Fighter:
                score = fighterStrokes_ == 0 ? 6.0f : fighterStrokes_ <= 2 * archerStrokes_ ? 3.0f : 1.5f;
                break;
            case Kind::Archer:
                score = fighterStrokes_ > 2 * archerStrokes_ ? 3.0f : 1.2f;
                break;
            case Kind::Unknown:
                break;
        }
        score += random_.Range(0.0f, 0.3f);  // ties and near-ties go either way
        if (kind != Kind::Unknown) choices.push_back({score, &card, kind});
    }
    // The best card that can be drawn somewhere on the field now.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const Choice& l, const Choice& r) { return l.score > r.score; });
    for (const Choice& choice : choices)
        if (Draw(*choice.card, choice.kind, *energy)) return true;
    return false;
}

bool Autoplayer::Draw(const SeenCard& card, Kind kind, int energy) {
    const Battlefield& field = *view_.Field();
    Placement place = kind == Kind::Obstacle ? kObstacle
                      : kind == Kind::Archer ? kArcher
                      : kind == Kind::Mortar ? kMortar
                                             : kFighter;
    // An obstacle line gets at most about half the energy: the rest is for fighters.
    if (kind == Kind::Obstacle)
        place.halfWidth = std::min(
            place.halfWidth,
            kObstacleSpacing * 0.5f * static_cast<float>(std::max(1, energy / (2 * std::max(1, card.cost)))));
    const int drawnBefore = kind == Kind::Obstacle  ? obstacleStrokes_
                            : kind == Kind::Archer  ? archerStrokes_
                            : kind == Kind::Fighter ? fighterStrokes_
                                                    : mortars_;
    // Later lines of a kind go a little further out, so they do not all stand on one spot.
    const float distance = place.distance + random_.Range(-place.spread, place.spread) +
                           std::min(3.0f, 0.7f * static_cast<float>(drawnBefore / 2));

    std::vector<Vector2> points;
    // Fighters go at the enemy closest to the Shelter, between it and the Shelter, as a player
    // answers what comes (an archer shooting from afar at a fence is no longer left alone).
    if (kind == Kind::Fighter)
        if (const std::optional<Vector3> lead = LeadingEnemy(field.ShelterFront())) {
            const Vector3 toShelter = (field.ShelterFront() - *lead).Normalized();
            points = LineOnScreen(*lead + toShelter * kAheadOfEnemy, toShelter, place.halfWidth);
        }
    // Where that is off the drawing zone (under the hand, past the top), nearer and further places.
    for (int attempt = 0; attempt < 9 && points.empty(); ++attempt) {
        const float shift = static_cast<float>((attempt + 1) / 2) * (attempt % 2 ? 1.5f : -1.5f);
        const std::vector<RoadCrossing> crossings = field.CrossingsAt(std::max(0.5f, distance + shift));
        if (crossings.empty()) continue;
        const RoadCrossing& at = crossings[static_cast<std::size_t>(drawnBefore) % crossings.size()];
        points = LineOnScreen(at.point, at.along, place.halfWidth);
    }
    if (points.empty()) return false;

    if (!card.selected) Tap(card.centre);
    if (kind == Kind::Mortar)
        Tap(points.front());
    else
        Stroke(points);
    switch (kind) {
        case Kind::Obstacle:
            ++obstacleStrokes_;
            break;
        case Kind::Archer:
            ++archerStrokes_;
            break;
        case Kind::Mortar:
            ++mortars_;
            break;
        default:
            ++fighterStrokes_;
            break;
    }
    wait_ = Pause(20, 50);
    return true;
}

std::optional<Vector3> Autoplayer::LeadingEnemy(Vector3 shelterFront) const {
    std::optional<Vector3> lead;
    for (const Vector3& enemy : view_.Enemies()) {
        const float d = (enemy - shelterFront).Magnitude();
        if (d > kFarthestAnswer || d < kAheadOfEnemy + 1) continue;  // out of reach, or at the door already
        if (!lead || d < (*lead - shelterFront).Magnitude()) lead = enemy;
    }
    return lead;
}

// The screen points of a stroke across `along` through `centre`, one pointer move apart; empty
// when any of it falls outside the drawing zone. A zero width is a single point (a tap).
std::vector<Vector2> Autoplayer::LineOnScreen(Vector3 centre, Vector3 along, float halfWidth) const {
    const Vector3 side{along.z, 0, -along.x};
    const int moves = halfWidth > 0 ? std::max(1, static_cast<int>(2 * halfWidth / kStrokeStep)) : 0;
    std::vector<Vector2> points;
    for (int i = 0; i <= moves; ++i) {
        const float t = moves > 0 ? static_cast<float>(i) / moves * 2 - 1 : 0;
        const std::optional<Vector2> screen = view_.ToScreen(centre + side * (t * halfWidth));
        if (!screen || !view_.OnDrawingZone(*screen)) return {};
        points.push_back(*screen);
    }
    return points;
}

void Autoplayer::Queue(int delay, PointerEventType type, Vector2 at) {
    steps_.push_back({delay, {type, at}});
}

void Autoplayer::Tap(Vector2 at) {
    // A finger comes down after a moment's aim and lifts a few frames later.
    Queue(steps_.empty() ? 0 : Pause(8, 16), PointerEventType::Down, at);
    Queue(Pause(3, 6), PointerEventType::Up, at);
    ++taps_;
}

void Autoplayer::Stroke(const std::vector<Vector2>& points) {
    Queue(steps_.empty() ? 0 : Pause(10, 20), PointerEventType::Down, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) Queue(0, PointerEventType::Move, points[i]);
    Queue(1, PointerEventType::Up, points.back());
    ++strokes_;
}
