#pragma once
// Entity templates by name: "units/MeleeA" is the file templates/units/MeleeA.json under the
// content root. The link maps name them; the factories put them into the running game's
// TemplateLibrary when they are made, so a broken template fails when the level is set up.
#include <map>
#include <string>
#include <string_view>

#include "engine/storage/JsonView.h"

namespace engine {
class Runtime;
}

namespace Gameplay::Entities {

template <class Type>
using TypeTemplateMap = std::map<Type, std::string>;

std::string EntityTemplateFile(std::string_view name);
// A table entry naming a template: a relative name of letters, digits, '_', '-' and '/' parts
// (never "..") whose file exists. Anything else is a ContentError at the entry.
std::string ReadTemplateName(const engine::JsonView& entry);
// Loads the template into the current runtime's TemplateLibrary unless it is there already, with
// the templates it builds from at run time (nested node templates, its pools' projectiles) and the
// animation controllers it names read from the content root.
void LoadEntityTemplate(const std::string& name);
// Lets scenes place templates by name before anything has loaded them: a missing template whose
// file exists is loaded on first use.
void InstallTemplateLoader(engine::Runtime& runtime);

}  // namespace Gameplay::Entities
