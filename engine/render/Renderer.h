#pragma once
// Draws a shape (or a mesh) at its node with a material. Materials are shared until a renderer
// writes to its own: the first SetColor (or GetMaterial) copies the shared material into an
// instance that belongs to this renderer alone, so a hit flash on one unit leaves the others be.
//
// Content: {"type": "Renderer", "_shape": "Capsule", "_material": "UnitBlue"}  (a library name)
//      or  {"type": "Renderer", "_shape": "Box", "_material": {"colors": {"_Color": "#a07040"}}}
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Matrix4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShapeKind.h"
#include "engine/runtime/Component.h"

namespace engine {

class Renderer final : public Component {
public:
    ShapeKind Shape() const { return shape_; }
    void SetShape(ShapeKind shape) { shape_ = shape; }
    // The mesh drawn when the shape is Mesh (shared, read-only). Without one, nothing is drawn.
    const Mesh* GetMesh() const { return mesh_.get(); }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    // The material this renderer shares with others (the default white one when none was given).
    const Material& SharedMaterial() const;
    // Shares `material` from now on and drops this renderer's own instance, if any.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own material, copied from the shared one on first use. The reference stays
    // valid as long as the renderer lives (until SetSharedMaterial).
    Material& GetMaterial();
    bool HasMaterialInstance() const { return instance_ != nullptr; }
    // What is drawn: the instance when there is one, else the shared material.
    const Material& DrawnMaterial() const { return instance_ ? *instance_ : SharedMaterial(); }

    // Writes go to this renderer's instance (creating it); reads see what is drawn.
    void SetColor(NameHash property, Color value) { GetMaterial().SetColor(property, value); }
    void SetColor(std::string_view property, Color value) { SetColor(Material::PropertyId(property), value); }
    Color GetColor(NameHash property) const { return DrawnMaterial().GetColor(property); }
    Color GetColor(std::string_view property) const { return GetColor(Material::PropertyId(property)); }

    // Local-to-world matrix of the node (position, rotation, lossy scale).
    Matrix4 WorldMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

    // Registers "Renderer" with the component registry. Named materials come from the
    // MaterialLibrary of the running game, so load materials before templates and scenes.
    static void RegisterType();

private:
    friend class RenderSystem;
    ShapeKind shape_ = ShapeKind::Box;
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> shared_;
    std::unique_ptr<Material> instance_;
    std::int32_t drawIndex_ = -1;  // slot in the render system's list while enabled
};

}  // namespace engine
