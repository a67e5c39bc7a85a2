/*
 * Caches parsed particle definitions under the name asked for, so repeated requests share one
 * object.
 */
#include "engine/effects/EffectLibrary.h"

#include <filesystem>

namespace engine {

std::shared_ptr<const ParticleEffectDefinition> EffectLibrary::Get(const std::string& file) {
    if (auto it = definitions_.find(file); it != definitions_.end()) return it->second;
    auto definition = ParticleEffectDefinition::LoadFile(
        root_.empty() ? file : (std::filesystem::path(root_) / file).string());
    // Reached only after a successful load, so a file that throws is tried again.
    definitions_.emplace(file, definition);
    return definition;
}

}  // namespace engine
