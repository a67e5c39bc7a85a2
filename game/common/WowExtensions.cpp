#include "game/common/WowExtensions.h"

#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"

// The tween module is optional while it is being written; once it is in every build this becomes
// a plain include.
#if __has_include("engine/tween/TweenManager.h")
#include "engine/tween/TweenManager.h"
#define SHELTERLINE_HAS_TWEENS 1
#endif

namespace Extensions {

namespace {

void KillTweensOf([[maybe_unused]] engine::Node& child) {
#ifdef SHELTERLINE_HAS_TWEENS
    if (auto* tweens = engine::Runtime::Current().FindService<engine::TweenManager>())
        tweens->KillTweensOf(child);
#endif
}

}  // namespace

void WowExtensions::DestroyChildren(engine::Node& node, bool immediate) {
    auto& runtime = engine::Runtime::Current();
    if (immediate) {
        for (std::size_t i = node.ChildCount(); i-- > 0;) {
            // A child's OnDestroy may have destroyed siblings already.
            if (i >= node.ChildCount()) continue;
            engine::Node& child = *node.Child(i);
            KillTweensOf(child);
            runtime.DestroyImmediate(child);
        }
        return;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        engine::Node& child = *node.Child(i);
        KillTweensOf(child);
        runtime.Destroy(child);
    }
}

}  // namespace Extensions
