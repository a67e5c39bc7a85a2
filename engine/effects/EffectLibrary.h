#pragma once
// Particle effect definitions by file, each loaded once per run and shared. Paths are relative to
// the content root (SetRoot), as templates write them.
#include <map>
#include <memory>
#include <string>

#include "engine/effects/ParticleEffectDefinition.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class EffectLibrary : public RuntimeService {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::EffectLibrary;  // see Runtime.h
    void SetRoot(std::string folder) { root_ = std::move(folder); }
    // Loads on first use; throws ContentError (file and JSON path) for a missing or broken file.
    std::shared_ptr<const ParticleEffectDefinition> Get(const std::string& file);

private:
    std::string root_;
    std::map<std::string, std::shared_ptr<const ParticleEffectDefinition>> definitions_;
};

}  // namespace engine
