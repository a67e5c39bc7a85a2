#pragma once
// A material: named colour and float properties that a backend's shader reads ("_Color",
// "_EmissionColor", ...). Properties are addressed by the hash of their name, computed once:
//
//   static const NameHash kEmission = Material::PropertyId("_EmissionColor");
//   material.SetColor(kEmission, Color::Black());
//
// Content describes one as {"colors": {"_Color": "#3080ff"}, "floats": {"_Glossiness": 0.2}}.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/NameHash.h"
#include "engine/storage/JsonView.h"

namespace engine {

class Material {
public:
    static constexpr NameHash PropertyId(std::string_view name) { return HashName(name); }
    // The two colours every shape shader of ours reads.
    static constexpr NameHash kColor = HashName("_Color");
    static constexpr NameHash kEmissionColor = HashName("_EmissionColor");

    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Setting a property the material lacks adds it.
    void SetColor(NameHash id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(PropertyId(name), value); }
    // A property the material lacks reads as transparent black (HasColor tells them apart).
    Color GetColor(NameHash id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyId(name)); }
    bool HasColor(NameHash id) const { return FindColor(id) != nullptr; }
    bool HasColor(std::string_view name) const { return HasColor(PropertyId(name)); }

    void SetFloat(NameHash id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    float GetFloat(NameHash id) const;  // 0 when absent
    float GetFloat(std::string_view name) const { return GetFloat(PropertyId(name)); }
    bool HasFloat(NameHash id) const { return FindFloat(id) != nullptr; }
    bool HasFloat(std::string_view name) const { return HasFloat(PropertyId(name)); }

    struct ColorProperty {
        NameHash id;
        Color value;
    };
    struct FloatProperty {
        NameHash id;
        float value;
    };
    // In the order they were first set; a backend walks these to fill its uniforms.
    const std::vector<ColorProperty>& Colors() const { return colors_; }
    const std::vector<FloatProperty>& Floats() const { return floats_; }

    // Reads {"colors": {...}, "floats": {...}} (both optional); errors name the file and the path.
    static Material FromJson(const JsonView& json, std::string name);
    // White, with no emission: what a renderer without a material draws with.
    static Material Default();

private:
    const ColorProperty* FindColor(NameHash id) const;
    const FloatProperty* FindFloat(NameHash id) const;

    std::string name_;
    // A handful of properties each: a flat list beats a map here.
    std::vector<ColorProperty> colors_;
    std::vector<FloatProperty> floats_;
};

}  // namespace engine
