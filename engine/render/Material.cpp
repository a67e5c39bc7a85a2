/*
 * Stores material properties in two small lists, colours and floats, searched linearly by name
 * hash. Getters and setters go through the same Find helper, so an id appears at most once per
 * list when written through the setters, and FromJson and Default build on those setters.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {
// Works for const and mutable lists alike, returning a pointer of matching constness, or null if
// absent. Adding a property may move the list and invalidate it.
template <class List>
auto* Find(List& list, NameHash id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& p) { return p.id == id; });
    return it == list.end() ? nullptr : &*it;
}

template <class List, class V>
void Set(List& list, NameHash id, V value) {
    if (auto* p = Find(list, id))
        p->value = value;
    else
        list.push_back({id, value});
}
}  // namespace

const Material::ColorProperty* Material::FindColor(NameHash id) const {
    return Find(colors_, id);
}
const Material::FloatProperty* Material::FindFloat(NameHash id) const {
    return Find(floats_, id);
}

void Material::SetColor(NameHash id, Color value) {
    Set(colors_, id, value);
}

Color Material::GetColor(NameHash id) const {
    const ColorProperty* p = FindColor(id);
    // A missing property is not an error; callers that must tell it from a stored clear colour
    // check for it first.
    return p ? p->value : Color::Clear();
}

void Material::SetFloat(NameHash id, float value) {
    Set(floats_, id, value);
}

float Material::GetFloat(NameHash id) const {
    const FloatProperty* p = FindFloat(id);
    return p ? p->value : 0.0f;
}

Material Material::FromJson(const JsonView& json, std::string name) {
    if (!json.IsObject()) json.Fail("expected a material object");
    json.RequireOnly({"colors", "floats"});
    Material m(std::move(name));
    // Both sections are optional and nothing is filled in from Default, so a property not named
    // here stays unset. A repeated id overwrites the earlier value.
    if (auto colors = json.Optional("colors")) {
        if (!colors->IsObject()) colors->Fail("expected an object of colours by property name");
        for (const std::string& key : colors->Keys()) m.SetColor(key, (*colors)[key].Colour());
    }
    if (auto floats = json.Optional("floats")) {
        if (!floats->IsObject()) floats->Fail("expected an object of numbers by property name");
        for (const std::string& key : floats->Keys()) m.SetFloat(key, (*floats)[key].Float());
    }
    return m;
}

Material Material::Default() {
    Material m("Default");
    m.SetColor(kColor, Color::White());
    m.SetColor(kEmissionColor, Color::Black());
    return m;
}

}  // namespace engine
