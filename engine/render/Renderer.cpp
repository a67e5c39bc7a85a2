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
    shared_ = std::move(material);
    instance_.reset();
}

Material& Renderer::GetMaterial() {
    if (!instance_) {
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
    if (RenderSystem* system = Runtime::Current().FindService<RenderSystem>()) system->RemoveRenderer(*this);
}

void Renderer::RegisterType() {
    using Reader = std::function<void(Renderer&, const JsonView&, BuildContext&)>;
    ComponentRegistry::Instance()
        .Register<Renderer>("Renderer")
        .Field("_shape", Reader([](Renderer& r, const JsonView& v, BuildContext&) {
                   auto shape = ParseShapeKind(v.String());
                   if (!shape) v.Fail("expected one of Box, Sphere, Capsule, Cylinder, Plane, Mesh");
                   r.shape_ = *shape;
               }))
        .Field("_material", Reader([](Renderer& r, const JsonView& v, BuildContext&) {
                   if (v.IsObject()) {
                       r.SetSharedMaterial(std::make_shared<Material>(Material::FromJson(v, v.Path())));
                       return;
                   }
                   const std::string name = v.NonEmptyString();
                   std::shared_ptr<Material> m = Runtime::Current().Service<MaterialLibrary>().Find(name);
                   if (!m) v.Fail("no material named \"" + name + "\" is loaded");
                   r.SetSharedMaterial(std::move(m));
               }));
}

}  // namespace engine
