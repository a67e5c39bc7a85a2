#include "engine/runtime/NodeBuilder.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"

namespace engine {

namespace {
void ApplyTransform(const PreparedNode& desc, Node& node) {
    if (desc.position) node.SetLocalPosition(*desc.position);
    if (desc.rotation) node.SetLocalRotation(*desc.rotation);
    if (desc.scale) node.SetLocalScale(*desc.scale);
    if (desc.layer) node.SetLayer(*desc.layer);
}
}  // namespace

Node& NodeBuilder::Build(const JsonView& desc, Scene& scene, Node* parent, BuildContext& ctx,
                         bool deferActivation, bool* wantsActive) {
    return Build(PreparedNode(desc, false), scene, parent, ctx, deferActivation, wantsActive);
}

Node& NodeBuilder::Build(const PreparedNode& desc, Scene& scene, Node* parent, BuildContext& ctx,
                         bool deferActivation, bool* wantsActive) {
    if (wantsActive) *wantsActive = desc.active;

    if (desc.templateView) {
        // A template placed in a scene or another template: built whole, then overridden.
        TemplateLibrary& library = Runtime::Current().Service<TemplateLibrary>();
        const std::string& name = desc.templateName;
        if (!library.Find(name)) desc.templateView->Fail("unknown template \"" + name + "\"");
        if (desc.addsContent) desc.desc.Fail("a template instance cannot add components or children");
        Node& node = parent ? library.Instantiate(name, parent, parent->Position(), parent->Rotation())
                            : library.Instantiate(name, scene, Vector3::Zero(), Quaternion::Identity());
        if (desc.name) node.SetName(*desc.name);
        node.SetLocalPosition(Vector3::Zero());
        node.SetLocalRotation(Quaternion::Identity());
        ApplyTransform(desc, node);
        if (deferActivation || !desc.active) node.SetActive(false);
        return node;
    }

    Node& node = parent ? parent->CreateChild(desc.name.value_or("Node"))
                        : scene.CreateNode(desc.name.value_or("Node"));
    // Deactivate before anything is attached, so no Awake runs until the caller allows it.
    if (deferActivation || !desc.active) node.SetActive(false);
    if (!ctx.Root()) ctx.SetRoot(&node);
    ApplyTransform(desc, node);

    for (const PreparedComponent& prepared : desc.components) {
        std::unique_ptr<Component> c = prepared.type->create();
        // Fields are set before the component is attached, so its Awake sees them.
        for (const auto& [reader, value] : prepared.fields) reader(*c, value, ctx);
        node.AddComponent(std::move(c));
    }
    for (const PreparedNode& child : desc.children) Build(child, scene, &node, ctx, false, nullptr);
    return node;
}

void NodeBuilder::Validate(const JsonView& desc) {
    PreparedNode(desc, true);
}

void NodeBuilder::VisitComponents(Node& root, const ComponentVisitor& visit) {
    for (std::size_t i = 0; i < root.Components().size(); ++i)
        if (Component* c = root.Components()[i].get()) visit(*c);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) VisitComponents(*root.Child(i), visit);
}

}  // namespace engine
