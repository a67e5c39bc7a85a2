/*
 * Keeps shared materials in a map by name. LoadFile parses a file for Load, which validates it,
 * builds the materials in a local list and stores them last; Add stores a single one. Both refuse
 * empty and taken names.
 */
#include "engine/render/MaterialLibrary.h"

#include <vector>

namespace engine {

void MaterialLibrary::LoadFile(const std::string& file) {
    const nlohmann::json json = JsonView::LoadFile(file);
    Load(JsonView(json, file));
}

void MaterialLibrary::Load(const JsonView& json) {
    if (!json.IsObject()) json.Fail("expected an object");
    json.RequireOnly({"materials"});
    const JsonView list = json["materials"];
    if (!list.IsObject()) list.Fail("expected an object of materials by name");
    // Read everything first so a fault half-way leaves the library as it was.
    std::vector<std::shared_ptr<Material>> read;
    for (const std::string& name : list.Keys()) {
        const JsonView entry = list[name];
        if (name.empty()) entry.Fail("a material needs a name");
        if (Has(name)) entry.Fail("a material named \"" + name + "\" is already loaded");
        read.push_back(std::make_shared<Material>(Material::FromJson(entry, name)));
    }
    // Cannot collide: Has() rejected names already stored, and keys within one JSON object are
    // unique.
    for (auto& m : read) materials_.emplace(m->Name(), std::move(m));
}

bool MaterialLibrary::Add(std::shared_ptr<Material> material) {
    if (!material || material->Name().empty()) return false;
    // emplace keeps an existing entry, and .second is then false.
    return materials_.emplace(material->Name(), std::move(material)).second;
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

}  // namespace engine
