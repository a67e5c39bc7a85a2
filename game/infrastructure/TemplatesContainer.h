#pragma once
// The level templates, in level order, and the debug switch that loads one fixed template
// instead of the saved level. One shared instance, read from content/levels/templates.json on
// first Instance().
#include <string>
#include <vector>

namespace engine {
class TemplateLibrary;
}

namespace Infrastructure {

// A level template: its name in the template library and the content file it is read from.
struct LevelTemplate {
    std::string name;
    std::string file;  // full path under the content folder
};

class TemplatesContainer {
public:
    bool isDebug = false;
    LevelTemplate debugLevel;  // empty name when no debug level is set
    std::vector<LevelTemplate> levels;

    static TemplatesContainer& Instance();
    static void ResetInstance();

    const std::vector<LevelTemplate>& Levels() const { return levels; }
    // Adds every level template (and the debug one) to `library` unless it is there already.
    void LoadInto(engine::TemplateLibrary& library) const;
};

}  // namespace Infrastructure
