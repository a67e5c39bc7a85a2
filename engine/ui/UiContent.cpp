/*
 * Turns JSON values into checked UI settings, letting an empty sprite name through.
 */
#include "engine/ui/UiContent.h"

#include "engine/ui/SpriteArt.h"

namespace engine {

std::string ReadSpriteName(const JsonView& v) {
    std::string name = v.String();
    if (!name.empty() && !FindSpriteRecipe(name)) v.Fail("no sprite named \"" + name + "\"");
    return name;
}

TouchFilter ReadTouchFilter(const JsonView& v) {
    // The strings must stay in the order of TouchFilter's enumerators.
    return static_cast<TouchFilter>(v.Enum({"Auto", "Stop", "Pass", "Ignore"}));
}

}  // namespace engine
