#include "engine/ui/UiTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <typeinfo>

#include "engine/core/Quaternion.h"
#include "engine/runtime/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiPainter.h"

namespace engine {

namespace {

float Finite(float v, float fallback = 0) {
    return std::isfinite(v) ? v : fallback;
}

Rect Overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

// What a component is to the tree. A rebuild visits every component under the canvases, and
// casting each to four types made a rebuild (a window hiding, a card changing) a slow frame; the
// answer depends on the type alone, so it is worked out once per type.
enum class UiRole : std::uint8_t { None, Canvas, Rect, Group, Behaviour, Mask };

UiRole WorkOutRole(Component& component);

// A small open-addressed table by type (a hash map's look-up was a good part of a collection's cost).
// A game has a few dozen component types; past the table's size the answer is worked out each time.
UiRole RoleOf(Component& component) {
    constexpr std::size_t kSlots = 128;
    static std::array<std::pair<const std::type_info*, UiRole>, kSlots> roles{};
    const std::type_info* type = &typeid(component);
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (std::size_t probe = 0; probe < 16; ++probe, slot = (slot + 1) % kSlots) {
        auto& [key, role] = roles[slot];
        if (key == type) return role;
        if (!key) {
            key = type;
            role = WorkOutRole(component);
            return role;
        }
    }
    return WorkOutRole(component);
}

UiRole WorkOutRole(Component& component) {
    UiRole role = UiRole::None;
    if (dynamic_cast<Canvas*>(&component))
        role = UiRole::Canvas;
    else if (dynamic_cast<RectTransform*>(&component))
        role = UiRole::Rect;
    else if (dynamic_cast<CanvasGroup*>(&component))
        role = UiRole::Group;
    else if (dynamic_cast<RectMask*>(&component))
        role = UiRole::Mask;
    else if (dynamic_cast<UiBehaviour*>(&component))
        role = UiRole::Behaviour;
    return role;
}

// Groups: alpha multiplies, the flags are and-ed, unless a group starts afresh.
void InheritGroups(UiElementState& s, const UiElementState& parent, const CanvasGroup* g) {
    s.alpha = parent.alpha;
    s.interactable = parent.interactable;
    s.blocksTouches = parent.blocksTouches;
    if (!g) return;
    if (g->IgnoreParentGroups()) s.alpha = 1, s.interactable = s.blocksTouches = true;
    s.alpha *= std::clamp(Finite(g->Alpha(), 1), 0.0f, 1.0f);
    s.interactable = s.interactable && g->Interactable();
    s.blocksTouches = s.blocksTouches && g->BlocksTouches();
}

}  // namespace

void UiTree::AddCanvas(Canvas& canvas) {
    if (std::find(enabled_.begin(), enabled_.end(), &canvas) == enabled_.end()) enabled_.push_back(&canvas);
    dirty_ = true;
}

void UiTree::RemoveCanvas(Canvas& canvas) {
    std::erase(enabled_, &canvas);
    dirty_ = true;
}

void UiTree::StructureChangedAt(const Node& node) {
    // Its components changed (a group or mask on it, say): its element is computed again.
    if (RectTransform* rect = node.GetComponent<RectTransform>()) rect->laidOut_ = false;
    if (!dirty_ && !MarkSubtreeAbove(node)) dirty_ = true;  // it may be under a canvas about to be enabled
}

bool UiTree::MarkSubtreeAbove(const Node& node) {
    // The nearest enabled canvas above the node collects its elements again, from its live tree
    // (what changed may be destroyed by then).
    for (const Node* n = &node; n; n = n->Parent())
        if (const Canvas* canvas = n->GetComponent<Canvas>(); canvas && canvas->Enabled()) {
            for (CanvasEntry& c : canvases_)
                if (c.canvas == canvas) {
                    c.dirty = true;
                    canvasDirty_ = true;
                    return true;
                }
            return false;
        }
    return false;
}

void UiTree::EnsureBuilt() {
    ++collections_;
    if (dirty_) {
        Rebuild();
        return;
    }
    // A node moved away from under a canvas (an element changing parent, a window taken off) shows
    // in the canvas node's structure version: one look per canvas, not one per element. Last
    // canvas first: collecting one moves the elements after it, which must all be alive.
    for (auto c = canvases_.rbegin(); c != canvases_.rend(); ++c) {
        if (c->dirty || c->canvas->GetNode().StructureVersion() != c->structure) RecollectCanvas(*c);
    }
    canvasDirty_ = false;
    CollectTargets();
}

void UiTree::CollectTargets() {
    if (!targetsStale_) return;
    targetsStale_ = false;
    targets_.clear();
    for (int i = 0; i < static_cast<int>(elements_.size()); ++i)
        if (elements_[i].touchTarget) targets_.push_back(i);
}

void UiTree::ElementChanged(RectTransform& rect) {
    if (dirty_) return;
    const Node& node = rect.GetNode();
    const int i = rect.treeIndex_;
    if (i >= 0 && i < static_cast<int>(elements_.size()) && elements_[i].rect == &rect &&
        elements_[i].parentNode == node.Parent()) {
        Queue(i, kGeometry);
        return;
    }
    // Not among the elements (or not where it was), yet live: it may have just been moved under a
    // canvas (its node's new parent told it), where what holds it collects it again (a new element
    // is already marked so); the canvas it left sees that in its structure version. A canvas's own
    // rectangle is none of its elements.
    if (!rect.IsActiveAndEnabled() || node.GetComponent<Canvas>()) return;
    // Once per place between two collections: a new element's first values come one by one.
    if (rect.announcedIn_ == collections_ && rect.announcedUnder_ == node.Parent()) return;
    rect.announcedIn_ = collections_;
    rect.announcedUnder_ = node.Parent();
    MarkSubtreeAbove(node);
}

void UiTree::ElementChanged(const CanvasGroup& group) {
    const int i = group.treeIndex_;
    if (!dirty_ && i >= 0 && i < static_cast<int>(elements_.size()) && elements_[i].group == &group)
        Queue(i, kGroups);
}

void UiTree::Queue(int index, std::uint8_t what) {
    std::uint8_t& queued = elements_[index].queued;
    if (!queued) changed_.push_back(index);
    queued |= what;
}

void UiTree::Rebuild() {
    // Old entries may point at destroyed components: never touch them. A rectangle left out keeps
    // a stale index, which IndexOf rejects by comparing the pointer.
    elements_.clear();
    behaviours_.clear();
    canvases_.clear();
    targetsStale_ = true;
    changed_.clear();
    canvasDirty_ = false;
    // Stable, and in place (std::stable_sort would allocate on every rebuild): equal sort orders
    // keep the order the canvases were enabled in. A handful of canvases: insertion sort.
    for (std::size_t i = 1; i < enabled_.size(); ++i) {
        Canvas* c = enabled_[i];
        std::size_t j = i;
        for (; j > 0 && enabled_[j - 1]->SortOrder() > c->SortOrder(); --j) enabled_[j] = enabled_[j - 1];
        enabled_[j] = c;
    }
    for (Canvas* canvas : enabled_) {
        CanvasEntry& entry = canvases_.emplace_back();
        entry.canvas = canvas;
        entry.begin = entry.end = static_cast<int>(elements_.size());
        RecollectCanvas(entry);
    }
    dirty_ = false;
    CollectTargets();
}

std::uint32_t UiTree::BehavioursBefore(int element) const {
    // An element's components follow those of the elements before it.
    return element < static_cast<int>(elements_.size()) ? elements_[element].firstBehaviour
                                                        : static_cast<std::uint32_t>(behaviours_.size());
}

// Collects the canvas's elements again in place of its old ones; the elements after them move by
// the difference in count. Its old elements are never touched (they may be destroyed); the other
// canvases' are alive, or their canvas would be marked too.
void UiTree::RecollectCanvas(CanvasEntry& entry) {
    const Node& holder = entry.canvas->GetNode();
    const int begin = entry.begin, oldEnd = entry.end;
    const std::uint32_t firstBehaviour = BehavioursBefore(begin), oldEndBehaviour = BehavioursBefore(oldEnd);
    tailElements_.assign(elements_.begin() + oldEnd, elements_.end());
    tailBehaviours_.assign(behaviours_.begin() + oldEndBehaviour, behaviours_.end());
    elements_.resize(static_cast<std::size_t>(begin));
    behaviours_.resize(firstBehaviour);
    for (const auto& child : holder.Children()) Collect(*child, -1);
    entry.collected = true;
    targetsStale_ = true;

    const int shift = static_cast<int>(elements_.size()) - oldEnd;
    const std::uint32_t behaviourShift =
        static_cast<std::uint32_t>(behaviours_.size()) - oldEndBehaviour;  // wraps like a signed add
    for (Element& e : tailElements_) {
        if (e.parent >= oldEnd) e.parent += shift;
        e.end += shift;
        e.firstBehaviour += behaviourShift;
        const int index = static_cast<int>(elements_.size());
        e.rect->treeIndex_ = index;
        if (e.group) e.group->treeIndex_ = index;
        elements_.push_back(e);
    }
    behaviours_.insert(behaviours_.end(), tailBehaviours_.begin(), tailBehaviours_.end());
    entry.end += shift;
    for (CanvasEntry* c = &entry + 1; c < canvases_.data() + canvases_.size(); ++c)
        c->begin += shift, c->end += shift;
    // Queued changes: what was collected is checked whole by the next layout; the later ones moved.
    std::erase_if(changed_, [&](int i) { return i >= begin && i < oldEnd; });
    for (int& i : changed_)
        if (i >= oldEnd) i += shift;
    entry.structure = holder.StructureVersion();
    entry.dirty = false;
}

void UiTree::Collect(const Node& node, int parent) {
    if (!node.ActiveInHierarchy() || node.IsDestroying()) return;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    bool masks = false;
    const std::size_t firstBehaviour = behaviours_.size();
    for (const auto& c : node.Components()) {
        Component* component = c.get();
        if (component->IsDestroying() || !component->Enabled()) continue;
        switch (RoleOf(*component)) {
            case UiRole::Canvas:
                // A canvas below a canvas is a surface of its own, drawn in its own sort order.
                behaviours_.resize(firstBehaviour);
                return;
            case UiRole::Rect:
                rect = static_cast<RectTransform*>(component);
                break;
            case UiRole::Group:
                group = static_cast<CanvasGroup*>(component);
                break;
            case UiRole::Mask:
                masks = true;
                [[fallthrough]];
            case UiRole::Behaviour:
                behaviours_.push_back(static_cast<UiBehaviour*>(component));
                break;
            case UiRole::None:
                break;
        }
    }
    if (!rect) {
        // A plain node groups its children without a rectangle of its own.
        behaviours_.resize(firstBehaviour);
        for (const auto& child : node.Children()) Collect(*child, parent);
        return;
    }
    const int index = static_cast<int>(elements_.size());
    Element e;
    e.rect = rect;
    e.parentNode = node.Parent();
    e.parent = parent;
    e.firstBehaviour = static_cast<std::uint32_t>(firstBehaviour);
    e.behaviourCount = static_cast<std::uint32_t>(behaviours_.size() - firstBehaviour);
    e.group = group;
    e.masks = masks;
    bool takes = false;
    for (std::size_t i = firstBehaviour; i < behaviours_.size(); ++i) {
        takes = takes || behaviours_[i]->TakesTouches();
        e.handler = e.handler || behaviours_[i]->HandlesPointer();
    }
    switch (rect->Filter()) {
        case TouchFilter::Auto:
            e.touchTarget = takes;
            break;
        case TouchFilter::Stop:
            e.touchTarget = true;
            break;
        case TouchFilter::Pass:
            e.touchTarget = e.passes = true;
            break;
        case TouchFilter::Ignore:
            e.touchTarget = false;
            break;
    }
    rect->tree_ = this;
    rect->treeIndex_ = index;
    if (group) group->tree_ = this, group->treeIndex_ = index;
    elements_.push_back(e);
    for (const auto& child : node.Children()) Collect(*child, index);
    elements_[index].end = static_cast<int>(elements_.size());
}

void UiTree::Layout(ScreenSize screen) {
    EnsureBuilt();
    const bool all = screen.width != laidOutFor_.width || screen.height != laidOutFor_.height;
    laidOutFor_ = screen;
    const float sw = static_cast<float>(std::max(screen.width, 0));
    const float sh = static_cast<float>(std::max(screen.height, 0));
    // In array order a parent comes before its children, so a changed element's subtree is computed
    // from a parent that is already up to date, and covers any later change inside it.
    std::sort(changed_.begin(), changed_.end());
    computed_ = 0;
    auto next = changed_.begin();
    for (CanvasEntry& c : canvases_) {
        const float f = CanvasScaleFactor(c.canvas->Scaling(), screen);
        const bool whole = all || !c.laidOut || f != c.factor;
        c.factor = f;
        c.laidOut = true;
        const Rect root{0, 0, sw / f, sh / f};
        if (whole) {
            for (int i = c.begin; i < c.end; ++i) LayoutElement(i, root, f, c.canvas);
        } else if (c.collected) {
            // Collected again: an element keeps its last layout if nothing of it changed since and it
            // lies under the same parent, laid out before it (new ones, those changed while away and
            // those whose parent changed while they were away are computed).
            for (int i = c.begin; i < c.end;) {
                const Element& e = elements_[i];
                const void* under =
                    e.parent >= 0 ? static_cast<const void*>(elements_[e.parent].rect) : c.canvas;
                if (e.rect->laidOut_ && e.rect->laidOutUnder_ == under &&
                    (e.parent < 0 || e.rect->laidOutStamp_ > elements_[e.parent].rect->laidOutStamp_)) {
                    ++i;
                    continue;
                }
                for (; i < e.end; ++i) LayoutElement(i, root, f, c.canvas);
            }
        }
        c.collected = false;
        // Elements before `placed` are laid out anew, before `grouped` have their groups passed down.
        int placed = c.begin, grouped = c.begin;
        for (; next != changed_.end() && *next < c.end; ++next) {
            const int first = *next;
            Element& e = elements_[first];
            const std::uint8_t what = e.queued;
            e.queued = 0;
            if (whole || first < placed) continue;
            if (what & kGeometry) {
                for (int i = first; i < e.end; ++i) LayoutElement(i, root, f, c.canvas);
                placed = e.end;
            } else if (first >= grouped) {
                for (int i = first; i < e.end; ++i) PassGroups(i);
                grouped = e.end;
            }
        }
    }
    changed_.clear();
}

void UiTree::LayoutElement(int index, const Rect& root, float f, const Canvas* canvas) {
    const Element& e = elements_[index];
    RectTransform& r = *e.rect;
    ++computed_;
    r.laidOut_ = true;
    r.laidOutStamp_ = ++stamp_;
    r.laidOutUnder_ = e.parent >= 0 ? static_cast<const void*>(elements_[e.parent].rect) : canvas;
    const RectTransform* p = e.parent >= 0 ? elements_[e.parent].rect : nullptr;
    const Rect pr = p ? p->local_ : root;
    const Vector2 po = p ? p->origin_ : Vector2{};
    const Vector2 ps = p ? p->state_.scale : Vector2{f, f};
    UiElementState inherited;
    if (p) inherited = p->state_;

    // Anchors and size in the parent's frame.
    const float ax0 = pr.x + Finite(r.anchorMin_.x) * pr.width,
                ax1 = pr.x + Finite(r.anchorMax_.x) * pr.width;
    const float ay0 = pr.y + Finite(r.anchorMin_.y) * pr.height,
                ay1 = pr.y + Finite(r.anchorMax_.y) * pr.height;
    const float w = std::max(ax1 - ax0 + Finite(r.sizeDelta_.x), 0.0f);
    const float h = std::max(ay1 - ay0 + Finite(r.sizeDelta_.y), 0.0f);
    const Vector2 pivot{Finite(r.pivot_.x, 0.5f), Finite(r.pivot_.y, 0.5f)};
    const Vector2 anchorPoint{ax0 + (ax1 - ax0) * pivot.x, ay0 + (ay1 - ay0) * pivot.y};
    const Vector2 pivotPoint =
        anchorPoint + Vector2{Finite(r.anchoredPosition_.x), Finite(r.anchoredPosition_.y)};
    r.local_ = {pivotPoint.x - w * pivot.x, pivotPoint.y - h * pivot.y, w, h};
    r.anchorPoint_ = anchorPoint;
    r.parentOrigin_ = po;
    r.parentScale_ = ps;

    // The node's scale turns about the pivot: screen = o + s * local.
    const Vector3 ls = r.GetNode().LocalScale();
    const Vector2 k{ps.x * Finite(ls.x, 1), ps.y * Finite(ls.y, 1)};
    r.origin_ = {po.x + (ps.x - k.x) * pivotPoint.x, po.y + (ps.y - k.y) * pivotPoint.y};
    UiElementState& s = r.state_;
    s.scale = k;
    float x0 = r.origin_.x + k.x * r.local_.x, x1 = x0 + k.x * w;
    float y0 = r.origin_.y + k.y * r.local_.y, y1 = y0 + k.y * h;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    s.screenRect = {x0, y0, x1 - x0, y1 - y0};

    // A turn of the node about the screen's axis, around the pivot, on top of the parent's.
    r.parentRotation_ = inherited.rotation;
    s.rotation = inherited.rotation;
    s.rotated = inherited.rotated;
    if (const Quaternion q = r.GetNode().LocalRotation(); q.x != 0 || q.y != 0 || q.z != 0) {
        const Vector3 right = q * Vector3::Right();
        const float angle = std::atan2(right.y, right.x);
        if (std::isfinite(angle) && angle != 0) {
            const float cs = std::cos(angle), sn = std::sin(angle);
            const Vector2 at{r.origin_.x + k.x * pivotPoint.x, r.origin_.y + k.y * pivotPoint.y};
            const UiRotation turn{
                cs, -sn, sn, cs, {at.x - (cs * at.x - sn * at.y), at.y - (sn * at.x + cs * at.y)}};
            s.rotation = inherited.rotation.Then(turn);
            s.rotated = true;
        }
    }

    // A mask limits its subtree to the overlap with every mask above it. Children are
    // clipped, not the mask's own element (its drawing is its children's backdrop).
    s.clipped = inherited.clipped;
    s.clip = inherited.clip;
    if (p && elements_[e.parent].masks) {
        s.clip = inherited.clipped ? Overlap(inherited.clip, p->state_.screenRect) : p->state_.screenRect;
        s.clipped = true;
    }

    InheritGroups(s, inherited, e.group);
}

void UiTree::PassGroups(int index) {
    const Element& e = elements_[index];
    ++computed_;
    // Only its group changed (a change of its own would have queued it whole): it is current again.
    e.rect->laidOut_ = true;
    e.rect->laidOutStamp_ = ++stamp_;
    InheritGroups(e.rect->state_, e.parent >= 0 ? elements_[e.parent].rect->state_ : UiElementState{},
                  e.group);
}

int UiTree::HitTest(Vector2 point) const {
    if (!point.IsFinite()) return -1;
    // Topmost first: the last canvas's last element.
    for (auto t = targets_.rbegin(); t != targets_.rend(); ++t) {
        const int i = *t;
        const Element& e = elements_[i];
        const UiElementState& s = e.rect->state_;
        if (!s.blocksTouches) continue;
        if (s.clipped && !s.clip.Contains(point)) continue;
        // Rotated elements are tested in their unrotated frame.
        const Vector2 p = s.rotated ? s.rotation.Unapply(point) : point;
        if (!s.screenRect.Contains(p)) continue;
        // The exact shape: any touch-taking component that contains the point (an element made a
        // target by its filter alone takes its whole rectangle).
        bool inside = true;
        bool anyTaker = false;
        for (UiBehaviour* b : Behaviours(e)) {
            if (!b->TakesTouches()) continue;
            if (!anyTaker) inside = false;
            anyTaker = true;
            if (b->Contains(s, p)) {
                inside = true;
                break;
            }
        }
        if (inside) return i;
    }
    return -1;
}

int UiTree::EventTarget(int hit) const {
    for (int i = hit; i >= 0; i = elements_[i].parent) {
        const Element& e = elements_[i];
        if (e.handler || e.rect->HasPointerListeners()) return i;
    }
    return hit;
}

void UiTree::Draw(UiPainter& painter) {
    // Clipped runs of elements become draw commands of their own with a scissor rectangle.
    bool clipping = false;
    Rect clip;
    for (const CanvasEntry& c : canvases_) {
        for (int i = c.begin; i < c.end; ++i) {
            const Element& e = elements_[i];
            const UiElementState& s = e.rect->state_;
            if (s.alpha <= 0 || e.behaviourCount == 0) continue;
            if (s.clipped && (s.clip.width <= 0 || s.clip.height <= 0)) continue;
            if (s.clipped != clipping || (s.clipped && !(s.clip == clip))) {
                if (clipping) painter.PopClip();
                if (s.clipped) painter.PushClip(s.clip);
                clipping = s.clipped;
                clip = s.clip;
            }
            const int firstVertex = painter.VertexCount();
            for (UiBehaviour* b : Behaviours(e)) b->PrepareDraw(s);
            for (UiBehaviour* b : Behaviours(e)) b->Draw(painter, s);
            if (s.rotated) painter.Turn(firstVertex, s.rotation);
        }
    }
    if (clipping) painter.PopClip();
}

int UiTree::IndexOf(const RectTransform& rect) const {
    const int i = rect.treeIndex_;
    return (i >= 0 && i < static_cast<int>(elements_.size()) && elements_[i].rect == &rect) ? i : -1;
}

bool UiTree::IsWithin(int element, int ancestor) const {
    if (element < 0 || ancestor < 0) return false;
    return element >= ancestor && element < elements_[ancestor].end;
}

}  // namespace engine
