#pragma once
// A level scene as the level list names it: its content path (relative to the content folder),
// its name, and its position in the scene build list (-1 when the build does not hold it).
#include <string>

namespace Infrastructure {

struct SceneReference {
    std::string ScenePath;
    std::string SceneName;
    int BuildIndex = -1;
};

}  // namespace Infrastructure
