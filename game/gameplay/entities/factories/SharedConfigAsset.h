#pragma once
// A configuration asset with one shared instance per type, read from its content file (T's
// kContentFile under game::ContentRoot()) the first time Instance() is asked for. A broken file
// throws engine::ContentError and leaves nothing loaded, so the next call tries again.
#include <memory>
#include <string>

#include "game/content/ContentRoot.h"

namespace Gameplay::Entities {

template <class T>
class SharedConfigAsset {
public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot) slot = std::make_unique<T>(T::Load(game::ContentFile(T::kContentFile)));
        return *slot;
    }
    // Forgets the shared instance so the next Instance() reads the content again (tests, tools).
    // Nothing may still hold a reference into the old one.
    static void ResetInstance() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace Gameplay::Entities
