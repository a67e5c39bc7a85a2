#pragma once
// The UI elements of every enabled canvas as flat arrays, in drawing order (canvases by sort
// order, then each canvas's elements depth-first: a parent before its children, earlier siblings
// before later ones). A canvas's elements are collected again only when UI components under it
// come or go (or a node leaves its subtree), and the other canvases keep theirs: a marker popping
// up over the battlefield does not make the whole HUD be collected. Laid out every frame the UI
// runs, where only the elements whose rectangle, node scale or turn, or group changed since the
// last layout are computed again, with everything below them (a whole canvas after it is collected
// or its scale changes, all of them when the screen changes). The elements say when they change
// (ElementChanged), so a frame where nothing changed costs nothing to lay out.
//
// Pointers in the arrays are valid until the next change of structure: every pass starts with
// EnsureBuilt(), and anything that runs game code between two uses (pointer callbacks) checks
// IsDirty() or goes through Ref<>.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Node;
class RectTransform;
class UiBehaviour;
class UiPainter;

class UiTree {
public:
    struct Element {
        RectTransform* rect = nullptr;
        const Node* parentNode = nullptr;  // the node's parent when collected
        int parent = -1;                   // element index, -1: the canvas itself
        int end = 0;                       // one past the last element of this one's subtree
        std::uint32_t firstBehaviour = 0;
        std::uint32_t behaviourCount = 0;
        CanvasGroup* group = nullptr;
        bool touchTarget = false;  // takes touches (filter, resolved)
        bool passes = false;       // ... but lets presses through to gameplay
        bool handler = false;      // has pointer handlers of its own
        bool masks = false;        // clips what lies below it to its rectangle
        // In the changes the next layout computes again: kGeometry (rectangle, scale, turn) and or
        // kGroups (only a group's values: passed down without placing anything again).
        std::uint8_t queued = 0;
    };
    struct CanvasEntry {
        Canvas* canvas = nullptr;
        int begin = 0, end = 0;       // its elements
        float factor = 1;             // screen pixels per canvas unit
        std::uint32_t structure = 0;  // the canvas node's structure version when built
        bool dirty = false;           // to be collected again whole
        bool laidOut = false;         // every element laid out since it was collected
        bool collected = false;       // collected again since the last layout
    };

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Every canvas is collected again.
    void MarkDirty() { dirty_ = true; }
    // A UI component on `node` came or went: the canvas it lies under is collected again.
    void StructureChangedAt(const Node& node);
    bool IsDirty() const { return dirty_ || canvasDirty_; }
    void EnsureBuilt();

    // Lays every element out for `screen`.
    void Layout(ScreenSize screen);
    // How many elements the last layout computed.
    int ComputedByLastLayout() const { return computed_; }
    // An element's rectangle, node scale or turn, or group changed: the next layout computes it and
    // its subtree again. Ignored for what is not in the arrays (a rebuild lays it out).
    void ElementChanged(RectTransform& rect);
    void ElementChanged(const CanvasGroup& group);
    // The topmost element taking touches at a screen point, or -1.
    int HitTest(Vector2 point) const;
    // The element pointer events go to for a hit: the nearest one from `hit` upwards that handles
    // them (or has listeners), else `hit` itself.
    int EventTarget(int hit) const;
    // Draws every element back to front.
    void Draw(UiPainter& painter);

    const std::vector<Element>& Elements() const { return elements_; }
    const std::vector<CanvasEntry>& Canvases() const { return canvases_; }
    std::span<UiBehaviour* const> Behaviours(const Element& e) const {
        return {behaviours_.data() + e.firstBehaviour, e.behaviourCount};
    }
    // Index of an element by its rectangle (-1 when it is not laid out).
    int IndexOf(const RectTransform& rect) const;
    // True when `element` is `ancestor` or lies below it.
    bool IsWithin(int element, int ancestor) const;

private:
    void Rebuild();
    void RecollectCanvas(CanvasEntry& entry);
    std::uint32_t BehavioursBefore(int element) const;
    void CollectTargets();
    // Marks what holds the node's elements to be collected again; false when it is under no canvas.
    bool MarkSubtreeAbove(const Node& node);
    void Collect(const Node& node, int parent);
    static constexpr std::uint8_t kGeometry = 1, kGroups = 2;
    void Queue(int index, std::uint8_t what);
    void LayoutElement(int index, const Rect& root, float factor, const Canvas* canvas);
    void PassGroups(int index);

    std::vector<Canvas*> enabled_;  // in the order they were enabled
    std::vector<CanvasEntry> canvases_;
    std::vector<Element> elements_;
    std::vector<UiBehaviour*> behaviours_;
    std::vector<int> changed_;  // elements changed since the last layout, each once
    std::vector<int> targets_;  // the elements that take touches, in order: what a hit test visits
    bool targetsStale_ = true;
    // The elements after a canvas being collected again, put back behind it (kept for their storage).
    std::vector<Element> tailElements_;
    std::vector<UiBehaviour*> tailBehaviours_;
    bool dirty_ = true;         // every canvas to be collected again
    bool canvasDirty_ = false;  // some canvas to be
    int computed_ = 0;
    std::uint64_t collections_ = 1;  // passes that collected anything, to tell them apart
    std::uint64_t stamp_ = 0;        // counts the elements laid out, to tell which came first
    ScreenSize laidOutFor_{};
};

}  // namespace engine
