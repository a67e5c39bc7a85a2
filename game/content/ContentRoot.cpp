/*
 * Keeps one process-wide content folder and joins relative paths onto it.
 */
#include "game/content/ContentRoot.h"

namespace game {

namespace {
std::filesystem::path& Root() {
    static std::filesystem::path root = "content";
    return root;
}
}  // namespace

const std::filesystem::path& ContentRoot() {
    return Root();
}

void SetContentRoot(std::filesystem::path folder) {
    Root() = std::move(folder);
}

// An absolute argument would replace the root, as the path operator / does.
std::string ContentFile(std::string_view relativePath) {
    return (Root() / relativePath).string();
}

}  // namespace game
