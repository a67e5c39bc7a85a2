#include "engine/runtime/NodeBuilder.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"

namespace engine {

namespace {
void RequireNodeFields(const JsonView& desc) {
    desc.RequireOnly(
        {"name", "active", "layer", "position", "rotation", "scale", "components", "children", "template"});
}

// Reads a component's editor values into `c`. Fields are set before the component is attached, so
// its Awake sees them.
void ReadComponent(const JsonView& desc, Component& c, const ComponentType& type, BuildContext& ctx) {
    for (const std::string& key : desc.Keys()) {
        if (key == "type") continue;
        const FieldReader* reader = type.FindField(key);
        JsonView value = desc[key];
        if (!reader) value.Fail("unknown field of component " + type.name);
        (*reader)(c, value, ctx);
    }
}

const ComponentType& FindType(const JsonView& desc) {
    JsonView typeName = desc["type"];
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName.String());
    if (!type) typeName.Fail("unknown component type \"" + typeName.String() + "\"");
    return *type;
}

void ApplyTransform(const JsonView& desc, Node& node) {
    if (auto p = desc.Optional("position")) node.SetLocalPosition(p->Vec3());
    if (auto r = desc.Optional("rotation")) node.SetLocalRotation(Quaternion::Euler(r->Vec3()));
    if (auto s = desc.Optional("scale")) node.SetLocalScale(s->Vec3());
    if (auto l = desc.Optional("layer")) node.SetLayer(l->Int(0, 31));
}
}  // namespace

Node& NodeBuilder::Build(const JsonView& desc, Scene& scene, Node* parent, BuildContext& ctx,
                         bool deferActivation, bool* wantsActive) {
    RequireNodeFields(desc);
    bool active = desc.Bool("active", true);
    if (wantsActive) *wantsActive = active;

    if (auto templ = desc.Optional("template")) {
        // A template placed in a scene or another template: built whole, then overridden.
        TemplateLibrary& library = Runtime::Current().Service<TemplateLibrary>();
        std::string name = templ->String();
        if (!library.Find(name)) templ->Fail("unknown template \"" + name + "\"");
        if (desc.Has("components") || desc.Has("children"))
            desc.Fail("a template instance cannot add components or children");
        Node& node = parent ? library.Instantiate(name, parent, parent->Position(), parent->Rotation())
                            : library.Instantiate(name, scene, Vector3::Zero(), Quaternion::Identity());
        if (auto n = desc.Optional("name")) node.SetName(n->String());
        node.SetLocalPosition(Vector3::Zero());
        node.SetLocalRotation(Quaternion::Identity());
        ApplyTransform(desc, node);
        if (deferActivation || !active) node.SetActive(false);
        return node;
    }

    std::string name = desc.String("name", "Node");
    Node& node = parent ? parent->CreateChild(name) : scene.CreateNode(name);
    // Deactivate before anything is attached, so no Awake runs until the caller allows it.
    if (deferActivation || !active) node.SetActive(false);
    if (!ctx.Root()) ctx.SetRoot(&node);
    ApplyTransform(desc, node);

    if (auto components = desc.Optional("components")) {
        for (const JsonView& cdesc : components->Items()) {
            const ComponentType& type = FindType(cdesc);
            std::unique_ptr<Component> c = type.create();
            ReadComponent(cdesc, *c, type, ctx);
            node.AddComponent(std::move(c));
        }
    }
    if (auto children = desc.Optional("children"))
        for (const JsonView& child : children->Items()) Build(child, scene, &node, ctx, false, nullptr);
    return node;
}

void NodeBuilder::Validate(const JsonView& desc) {
    RequireNodeFields(desc);
    desc.Bool("active", true);
    desc.String("name", "");
    if (auto p = desc.Optional("position")) p->Vec3();
    if (auto r = desc.Optional("rotation")) r->Vec3();
    if (auto s = desc.Optional("scale")) s->Vec3();
    if (auto l = desc.Optional("layer")) l->Int(0, 31);
    if (auto templ = desc.Optional("template")) {
        templ->String();
        if (desc.Has("components") || desc.Has("children"))
            desc.Fail("a template instance cannot add components or children");
        return;
    }
    if (auto components = desc.Optional("components")) {
        for (const JsonView& cdesc : components->Items()) {
            const ComponentType& type = FindType(cdesc);
            std::unique_ptr<Component> scratch = type.create();
            BuildContext discard;  // references are checked when the tree is really built
            ReadComponent(cdesc, *scratch, type, discard);
        }
    }
    if (auto children = desc.Optional("children"))
        for (const JsonView& child : children->Items()) Validate(child);
}

void NodeBuilder::VisitComponents(Node& root, const ComponentVisitor& visit) {
    for (std::size_t i = 0; i < root.Components().size(); ++i)
        if (Component* c = root.Components()[i].get()) visit(*c);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) VisitComponents(*root.Child(i), visit);
}

}  // namespace engine
