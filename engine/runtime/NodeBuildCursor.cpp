#include "engine/runtime/NodeBuildCursor.h"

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

NodeBuildCursor::NodeBuildCursor(const PreparedNode& desc, Scene& scene, Node* parent, BuildContext& ctx,
                                 bool deferActivation)
    : rootDesc_(&desc), scene_(&scene), parent_(parent), ctx_(&ctx), defer_(deferActivation) {
    stack_.reserve(8);  // a template's depth, so building it grows nothing
}

Node& NodeBuildCursor::MakeNode(const PreparedNode& desc, Node* parent, bool deferActivation) {
    if (desc.templateView) {
        // A template placed in a scene or another template: built whole, then overridden.
        TemplateLibrary& library = Runtime::Current().Service<TemplateLibrary>();
        const std::string& name = desc.templateName;
        if (!library.Find(name)) desc.templateView->Fail("unknown template \"" + name + "\"");
        if (desc.addsContent) desc.desc.Fail("a template instance cannot add components or children");
        Node& node = parent ? library.Instantiate(name, parent, parent->Position(), parent->Rotation())
                            : library.Instantiate(name, *scene_, Vector3::Zero(), Quaternion::Identity());
        if (desc.name) node.SetName(*desc.name);
        node.SetLocalPosition(Vector3::Zero());
        node.SetLocalRotation(Quaternion::Identity());
        ApplyTransform(desc, node);
        if (deferActivation || !desc.active) node.SetActive(false);
        return node;
    }

    Node& node = parent ? parent->CreateChild(desc.name.value_or("Node"))
                        : scene_->CreateNode(desc.name.value_or("Node"));
    // Deactivate before anything is attached, so no Awake runs until the caller allows it.
    if (deferActivation || !desc.active) node.SetActive(false);
    if (!ctx_->Root()) ctx_->SetRoot(&node);
    node.Reserve(desc.children.size(), desc.components.size());
    ApplyTransform(desc, node);
    if (!desc.components.empty() || !desc.children.empty()) stack_.push_back({&desc, &node});
    return node;
}

int NodeBuildCursor::Advance(int budget) {
    int built = 0;
    if (!started_ && budget > 0) {
        started_ = true;
        root_ = &MakeNode(*rootDesc_, parent_, defer_);
        ++built;
    }
    while (built < budget && !stack_.empty()) {
        Level& top = stack_.back();
        if (top.component < top.desc->components.size()) {
            const PreparedComponent& prepared = top.desc->components[top.component++];
            std::unique_ptr<Component> c = prepared.type->create();
            // Fields are set before the component is attached, so its Awake sees them.
            for (const auto& [reader, value] : prepared.fields) reader(*c, value, *ctx_);
            top.node->AddComponent(std::move(c));
        } else if (top.child < top.desc->children.size()) {
            const PreparedNode& child = top.desc->children[top.child++];
            MakeNode(child, top.node, false);  // may push: `top` is not used past here
        } else {
            stack_.pop_back();
            continue;
        }
        ++built;
    }
    // Levels with nothing left go now, so the call that built the last piece already reports Done.
    while (!stack_.empty() && stack_.back().component == stack_.back().desc->components.size() &&
           stack_.back().child == stack_.back().desc->children.size())
        stack_.pop_back();
    return built;
}

}  // namespace engine
