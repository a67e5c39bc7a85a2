#pragma once
// Small helpers used across the game: initialise-in-one-expression, a random pick from a list,
// and destroying every child of a node.
#include <functional>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
class Node;
}

namespace Extensions {

class WowExtensions {
public:
    // Calls `action(self)` when an action is given and returns `self`:
    //   auto& unit = WowExtensions::With(factory.Create(), [&](Unit& u) { u.Init(data); });
    template <class T, class F>
    static T& With(T& self, F&& action) {
        if constexpr (std::is_constructible_v<bool, F&>) {
            if (!action) return self;
        }
        action(self);
        return self;
    }
    template <class T, class F>
    static T* With(T* self, F&& action) {
        if constexpr (std::is_constructible_v<bool, F&>) {
            if (!action) return self;
        }
        action(self);
        return self;
    }

    // An element picked uniformly with the global random generator; null when the list is missing
    // or empty. The pointer lives as long as the list is not changed.
    template <class T>
    static const T* GetRandomElement(const std::vector<T>* list) {
        if (!list || list->empty()) return nullptr;
        return &(*list)[static_cast<std::size_t>(
            engine::Random::Global().Range(0, static_cast<int>(list->size())))];
    }
    template <class T>
    static const T* GetRandomElement(const std::vector<T>& list) {
        return GetRandomElement(&list);
    }

    // Destroys every child of `node`, first killing the tweens that target each child. With
    // `immediate` the children go at once, last child first; otherwise at the end of the frame.
    static void DestroyChildren(engine::Node& node, bool immediate = false);
};

}  // namespace Extensions
