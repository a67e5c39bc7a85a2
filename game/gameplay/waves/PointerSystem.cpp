/*
 * Keeps one entry per marked node, pairing its id with handles to the node and its pointer. Mark
 * returns the pointer already listed or builds one from the template, Unmark destroys it, and
 * Prune, run by both and by each late update, clears entries that have lost either end.
 */
#include "game/gameplay/waves/PointerSystem.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Node.h"
#include "game/common/TemplateInstance.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/gameplay/waves/Pointer.h"

namespace Gameplay {

void PointerSystem::Awake() {
    _camera = engine::Camera::Main();
    if (!_template.empty()) Entities::LoadEntityTemplate(_template);
}

engine::Camera* PointerSystem::MainCamera() {
    // A camera enabled after this system woke (the first level's) is taken when it is needed.
    if (!_camera) _camera = engine::Camera::Main();
    return _camera.Get();
}

Pointer* PointerSystem::Find(const engine::Node& point) const {
    for (const Marked& marked : _markedIcons)
        if (marked.node == point.Id()) return marked.pointer.Get();
    return nullptr;
}

Pointer& PointerSystem::Mark(engine::Node& point) {
    // Must come before Find: an entry whose pointer is gone makes Find return null, and the node
    // would then be listed twice.
    Prune();
    if (Pointer* pointer = Find(point)) return *pointer;
    Entities::LoadEntityTemplate(_template);  // loaded once, usually when the system woke
    auto* pointer = &Common::InstantiateUnder<Pointer>(
        _template, _pointersParent ? *_pointersParent : GetNode(), "Pointer");
    _markedIcons.push_back({point.Id(), &point, pointer});
    const PointerOverlay overlay{static_cast<float>(engine::Screen::Width()),
                                 static_cast<float>(engine::Screen::Height()), _topAnchor};
    pointer->Init(point, MainCamera(), overlay);
    return *pointer;
}

void PointerSystem::Unmark(engine::Node& point) {
    for (auto it = _markedIcons.begin(); it != _markedIcons.end(); ++it) {
        if (it->node != point.Id()) continue;
        if (Pointer* pointer = it->pointer.Get()) engine::Destroy(pointer->GetNode());
        // Erasing invalidates the iterator, so the loop has to end here; Mark's lookup ensures
        // there is no second entry to find.
        _markedIcons.erase(it);
        break;
    }
    Prune();
}

void PointerSystem::Prune() {
    std::erase_if(_markedIcons, [](const Marked& marked) {
        if (marked.target && marked.pointer) return false;
        // Reached when either handle is empty: a pointer that outlived its target is destroyed,
        // while an entry without a pointer is just dropped.
        if (Pointer* pointer = marked.pointer.Get()) engine::Destroy(pointer->GetNode());
        return true;
    });
}

void PointerSystem::LateUpdate() {
    // Catches targets destroyed without an Unmark.
    Prune();
}

void PointerSystem::OnDestroy() {
    _markedIcons.clear();
}

}  // namespace Gameplay
