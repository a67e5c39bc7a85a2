/*
 * Lets renderers share materials and copies one only when a renderer needs its own. Drawing uses
 * that instance if there is one, else the shared material, else a default built once. OnEnable and
 * OnDisable put the renderer into the render system's list and take it out, while RegisterType
 * ties the content fields to functions that set them at each build.
 */
#include "engine/render/Renderer.h"

#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Node.h"

namespace engine {

namespace {
const Material& DefaultMaterial() {
    static const Material material = Material::Default();
    return material;
}
}  // namespace

const Material& Renderer::SharedMaterial() const {
    return shared_ ? *shared_ : DefaultMaterial();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Null is allowed and brings back the default. The reset invalidates references that
    // GetMaterial returned earlier.
    shared_ = std::move(material);
    instance_.reset();
}

Material& Renderer::GetMaterial() {
    if (!instance_) {
        // A full copy, so later edits of the shared material no longer reach this renderer.
        // "UnitBlue" becomes "UnitBlue (Instance)".
        instance_ = std::make_unique<Material>(SharedMaterial());
        instance_->SetName(SharedMaterial().Name() + " (Instance)");
    }
    return *instance_;
}

Matrix4 Renderer::WorldMatrix() const {
    const Node& node = GetNode();
    return Matrix4::TRS(node.Position(), node.Rotation(), node.LossyScale());
}

void Renderer::OnEnable() {
    Runtime::Current().Service<RenderSystem>().AddRenderer(*this);
}

void Renderer::OnDisable() {
    // FindService may give null; then there is no list to leave.
    if (RenderSystem* system = Runtime::Current().FindService<RenderSystem>()) system->RemoveRenderer(*this);
}

void Renderer::RegisterType() {
    ComponentRegistry::Instance()
        .Register<Renderer>("Renderer")
        .PreparedField("_shape",
                       [](const JsonView& v) -> ComponentTypeBuilder<Renderer>::Apply {
                           // Parsed when the description is read, so a bad name fails there; each
                           // build only copies the enum value.
                           auto shape = ParseShapeKind(v.String());
                           if (!shape) v.Fail("expected one of Box, Sphere, Capsule, Cylinder, Plane, Mesh");
                           return [kind = *shape](Renderer& r, BuildContext&) { r.shape_ = kind; };
                       })
        // An inline material is read once per description and shared by the renderers built from
        // it (each copies it on its first write); a named one is looked up at each build, since the
        // library may get it after the description is read.
        .PreparedField("_material", [](const JsonView& v) -> ComponentTypeBuilder<Renderer>::Apply {
            if (v.IsObject()) {
                // The JSON path serves as the name, since an inline material has none.
                auto material = std::make_shared<Material>(Material::FromJson(v, v.Path()));
                return [material](Renderer& r, BuildContext&) { r.SetSharedMaterial(material); };
            }
            const std::string name = v.NonEmptyString();
            return [name, v](Renderer& r, BuildContext&) {
                std::shared_ptr<Material> m = Runtime::Current().Service<MaterialLibrary>().Find(name);
                if (!m) v.Fail("no material named \"" + name + "\" is loaded");
                r.SetSharedMaterial(std::move(m));
            };
        });
}

}  // namespace engine
