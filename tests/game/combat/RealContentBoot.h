#pragma once
// What a test that boots the game on the real content needs besides a runtime: the shared assets
// forgotten on both ends.
#include "game/infrastructure/ScenesContainer.h"
#include "game/infrastructure/TemplatesContainer.h"
#include "tests/game/entities/factories/ContentField.h"

namespace contenttest {

inline void ResetSharedContent() {
    ContentRootScope::Reset();
    Infrastructure::ScenesContainer::ResetInstance();
    Infrastructure::TemplatesContainer::ResetInstance();
}

}  // namespace contenttest
