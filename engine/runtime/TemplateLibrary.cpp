#include "engine/runtime/TemplateLibrary.h"

namespace engine {

void TemplateLibrary::Add(const std::string& name, nlohmann::json description, const std::string& file) {
    NodeBuilder::Validate(JsonView(description, file));
    templates_[name] = Entry{std::move(description), file};
}

bool TemplateLibrary::Find(const std::string& name) {
    if (!Has(name) && loader_) loader_(*this, name);
    return Has(name);
}

void TemplateLibrary::LoadFile(const std::string& file, const std::string& name) {
    Add(name, JsonView::LoadFile(file), file);
}

const JsonView TemplateLibrary::Description(const std::string& name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) throw KeyNotFoundError("Template \"" + name + "\" is not loaded");
    return JsonView(it->second.json, it->second.file);
}

Node& TemplateLibrary::Make(const std::string& name, Scene& scene, Node* parent, Vector3 position,
                            Quaternion rotation, const ComponentVisitor* inject) {
    JsonView desc = Description(name);
    BuildContext ctx;
    bool wants = true;
    Node& root = NodeBuilder::Build(desc, scene, parent, ctx, true, &wants);
    try {
        root.SetPositionAndRotation(position, rotation);
        ctx.ResolveAll();
        if (inject && *inject) NodeBuilder::VisitComponents(root, *inject);
    } catch (...) {
        // A failed reference or injection must not leave a half-built instance in the scene.
        Runtime::Current().DestroyImmediate(root);
        throw;
    }
    root.SetActive(wants);
    return root;
}

Node& TemplateLibrary::Instantiate(const std::string& name, Node* parent, Vector3 position,
                                   Quaternion rotation, const ComponentVisitor* inject) {
    if (!parent) {
        Scene* scene = Runtime::Current().Scenes().ActiveScene();
        if (!scene) throw InvalidOperationError("Cannot instantiate \"" + name + "\": no scene is loaded");
        return Make(name, *scene, nullptr, position, rotation, inject);
    }
    return Make(name, *parent->GetScene(), parent, position, rotation, inject);
}

Node& TemplateLibrary::Instantiate(const std::string& name, Scene& scene, Vector3 position,
                                   Quaternion rotation, const ComponentVisitor* inject) {
    return Make(name, scene, nullptr, position, rotation, inject);
}

}  // namespace engine
