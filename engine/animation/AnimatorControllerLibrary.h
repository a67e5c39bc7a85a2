#pragma once
// Loaded animator controllers by file, each loaded once and shared by every animator that names it.
// Paths are relative to the content root (SetRoot), as templates write them.
#include <map>
#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class AnimatorControllerLibrary : public RuntimeService {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::AnimatorControllers;  // see Runtime.h
    void SetRoot(std::string folder) { root_ = std::move(folder); }
    const std::string& Root() const { return root_; }

    // Loads on first use; throws ContentError (file and JSON path) for a missing or broken file.
    std::shared_ptr<const AnimatorController> Get(const std::string& file);
    void Clear() { controllers_.clear(); }

private:
    std::string root_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace engine
