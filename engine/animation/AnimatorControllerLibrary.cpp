/*
 * Caches controllers under the name the caller passed, not the joined path, so entries loaded
 * before a SetRoot keep being returned until Clear empties the map.
 */
#include "engine/animation/AnimatorControllerLibrary.h"

#include <filesystem>

namespace engine {

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(const std::string& file) {
    auto it = controllers_.find(file);
    if (it != controllers_.end()) return it->second;
    std::string path = root_.empty() ? file : (std::filesystem::path(root_) / file).string();
    auto controller = AnimatorController::LoadFile(path);
    controllers_.emplace(file, controller);
    return controller;
}

}  // namespace engine
