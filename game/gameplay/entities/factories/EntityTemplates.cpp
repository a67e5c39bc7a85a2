/*
 * Turns template names into content files and loads them, with what they refer to, into the
 * current runtime's TemplateLibrary. Names reach LoadEntityTemplate from the link maps, through
 * ReadTemplateName, or from the loader hook, and both check the name first. Loading then reads the
 * description, collects the names inside it and calls itself for each, so one call brings in the
 * whole tree of references.
 */
#include "game/gameplay/entities/factories/EntityTemplates.h"

#include <filesystem>
#include <vector>

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/runtime/TemplateLibrary.h"
#include "game/content/ContentRoot.h"

namespace Gameplay::Entities {

namespace {

// Accepts slash-separated parts of letters, digits, '_' and '-'. As the name becomes part of a
// file path, this keeps it relative and below its content folder.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t partStart = 0;
    // Runs one step past the end so the last part is checked too: in "units/MeleeA" the slash at 5
    // closes "units" and i == 12, the size, closes "MeleeA".
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") return false;
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

// Templates an entity builds from at run time: nested node templates, its pools' projectiles and the
// effects those leave where they hit.
void CollectTemplateReferences(const nlohmann::json& node, std::vector<std::string>& out) {
    if (!node.is_object()) return;
    if (auto it = node.find("template"); it != node.end() && it->is_string()) out.push_back(*it);
    if (auto components = node.find("components"); components != node.end() && components->is_array())
        for (const auto& component : *components) {
            if (!component.is_object()) continue;
            const char* field =
                component.value("type", "") == "ProjectilePool" ? "_template" : "_damageEffect";
            // An empty field counts as no reference and is skipped, whereas an empty "template"
            // above is collected and later fails the name check.
            if (auto t = component.find(field); t != component.end() && t->is_string() && !t->empty())
                out.push_back(*t);
        }
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto& child : *children) CollectTemplateReferences(child, out);
}

}  // namespace

std::string EntityTemplateFile(std::string_view name) {
    // Window and overlay layouts live with the other UI content.
    constexpr std::string_view kUi = "ui/";
    // The prefix picks the folder: "ui/Shop" becomes ui/Shop.json, while "units/MeleeA" becomes
    // templates/units/MeleeA.json.
    if (name.starts_with(kUi)) return game::ContentFile("ui/" + std::string(name.substr(kUi.size())) + ".json");
    return game::ContentFile("templates/" + std::string(name) + ".json");
}

std::string ReadTemplateName(const engine::JsonView& entry) {
    std::string name = entry.NonEmptyString();
    if (!IsSafeName(name)) entry.Fail("\"" + name + "\" is not a template name (like \"units/MeleeA\")");
    const std::string file = EntityTemplateFile(name);
    std::error_code ec;
    // With an error code, a file system failure gives false instead of throwing, so it is reported
    // at the entry like a missing file.
    if (!std::filesystem::is_regular_file(file, ec))
        entry.Fail("template \"" + name + "\" has no file " + file);
    return name;
}

void LoadEntityTemplate(const std::string& name) {
    auto& runtime = engine::Runtime::Current();
    auto& animations = runtime.Service<engine::AnimatorControllerLibrary>();
    // Set before the template is loaded, and only when empty, so a root chosen elsewhere stays.
    if (animations.Root().empty()) animations.SetRoot(game::ContentRoot().string());
    auto& templates = runtime.Service<engine::TemplateLibrary>();
    // Ends the recursion as well as repeated loads: a template is in the library before its
    // references are followed, so two that name each other do not loop.
    if (templates.Has(name)) return;
    templates.LoadFile(EntityTemplateFile(name), name);
    const engine::JsonView desc = templates.Description(name);
    std::vector<std::string> references;
    CollectTemplateReferences(desc.Raw(), references);
    for (const std::string& reference : references) {
        if (!IsSafeName(reference)) desc.Fail("\"" + reference + "\" is not a template name");
        LoadEntityTemplate(reference);
    }
}

void InstallTemplateLoader(engine::Runtime& runtime) {
    runtime.Service<engine::TemplateLibrary>().SetLoader([](engine::TemplateLibrary&, const std::string& name) {
        // A name that fails the check or has no file is left unloaded without an error here; the
        // library deals with the miss.
        if (!IsSafeName(name)) return;
        std::error_code ec;
        if (std::filesystem::is_regular_file(EntityTemplateFile(name), ec)) LoadEntityTemplate(name);
    });
}

}  // namespace Gameplay::Entities
