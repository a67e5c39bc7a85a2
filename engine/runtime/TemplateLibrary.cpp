/*
 * Keeps templates by name and turns them into node trees in two stages: Build makes the tree
 * inactive and resolves its references, Wake places it, injects it and sets its active flag. Make
 * runs both at once for Instantiate; Prepare stops after the first and adds OnPrepared, leaving
 * Activate to run the second later. A reference or injection that fails destroys the instance
 * before the error goes on to the caller.
 */
#include "engine/runtime/TemplateLibrary.h"

#include "engine/runtime/SlicedPrepare.h"

namespace engine {

void TemplateLibrary::Add(const std::string& name, nlohmann::json description, const std::string& file) {
    // The prepared form points into the entry's own JSON, so the entry is made first and kept in place.
    auto entry = std::make_shared<Entry>(Entry{std::move(description), file, std::nullopt});
    // Reading the description may throw; the map is touched only afterwards, so a failed Add
    // leaves an earlier template of that name in place.
    entry->prepared.emplace(JsonView(entry->json, entry->file), true);
    templates_[name] = std::move(entry);
}

bool TemplateLibrary::Find(const std::string& name) {
    // The loader may leave the template missing, so the map is asked again afterwards.
    if (!Has(name) && loader_) loader_(*this, name);
    return Has(name);
}

void TemplateLibrary::LoadFile(const std::string& file, const std::string& name) {
    Add(name, JsonView::LoadFile(file), file);
}

// The reference is to the map's own pointer, which a later Add of the same name replaces; copy the
// pointer to hold on to the entry.
const std::shared_ptr<const TemplateLibrary::Entry>& TemplateLibrary::Get(const std::string& name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) throw KeyNotFoundError("Template \"" + name + "\" is not loaded");
    return it->second;
}

const JsonView TemplateLibrary::Description(const std::string& name) const {
    const Entry& entry = *Get(name);
    return JsonView(entry.json, entry.file);
}

void TemplateLibrary::RootPlacement(const std::string& name, Vector3& position, Quaternion& rotation) const {
    const PreparedNode& root = *Get(name)->prepared;
    position = root.position.value_or(Vector3::Zero());
    rotation = root.rotation.value_or(Quaternion::Identity());
}

// Builds the tree inactive with its references resolved; a failure leaves nothing behind.
Node& TemplateLibrary::Build(const std::string& name, Scene& scene, Node* parent, bool& wantsActive) {
    const PreparedNode& desc = *Get(name)->prepared;
    BuildContext ctx;
    ctx.Reserve(kBuildFixups);
    wantsActive = true;
    Node& root = NodeBuilder::Build(desc, scene, parent, ctx, true, &wantsActive);
    try {
        ctx.ResolveAll();
    } catch (...) {
        // A failed reference must not leave a half-built instance in the scene.
        Runtime::Current().DestroyImmediate(root);
        throw;
    }
    return root;
}

// Places, injects, then activates: dependencies are in before any Awake.
void TemplateLibrary::Wake(Node& root, bool wantsActive, Vector3 position, Quaternion rotation,
                           const ComponentVisitor* inject) {
    try {
        // Placed before injection and activation, so the injector and Awake both find the root
        // where it will stand.
        root.SetPositionAndRotation(position, rotation);
        if (inject && *inject) NodeBuilder::VisitComponents(root, *inject);
    } catch (...) {
        // A failed injection must not leave a half-built instance in the scene.
        Runtime::Current().DestroyImmediate(root);
        throw;
    }
    // A template marked inactive is placed and injected all the same, but stays inactive.
    root.SetActive(wantsActive);
}

Node& TemplateLibrary::Make(const std::string& name, Scene& scene, Node* parent, Vector3 position,
                            Quaternion rotation, const ComponentVisitor* inject) {
    bool wants = true;
    Node& root = Build(name, scene, parent, wants);
    Wake(root, wants, position, rotation, inject);
    return root;
}

Node& TemplateLibrary::Prepare(const std::string& name, Node& holder, bool& wantsActive) {
    Node& root = Build(name, *holder.GetScene(), &holder, wantsActive);
    try {
        NotePrepared(root);
    } catch (...) {
        // The caller never receives the root when OnPrepared throws, so it has to be destroyed
        // here.
        Runtime::Current().DestroyImmediate(root);
        throw;
    }
    return root;
}

// Both routes, Prepare and SlicedPrepare, call this after the references are resolved, so
// OnPrepared can follow them.
void TemplateLibrary::NotePrepared(Node& root) {
    NodeBuilder::VisitComponents(root, [](Component& c) { c.OnPrepared(); });
}

std::unique_ptr<SlicedPrepare> TemplateLibrary::PrepareInSlices(const std::string& name, Node& holder) {
    // An unknown name throws here, before any slice runs.
    return std::make_unique<SlicedPrepare>(Get(name), holder);
}

void TemplateLibrary::Activate(Node& root, bool wantsActive, Node* parent, Vector3 position,
                               Quaternion rotation, const ComponentVisitor* inject) {
    // Moved before Wake sets the world placement: this move keeps local values, so done afterwards
    // it would carry the instance away from that placement.
    root.SetParent(parent, false);  // keeps the template's own local scale, as a build under `parent` has
    Wake(root, wantsActive, position, rotation, inject);
}

Node& TemplateLibrary::Instantiate(const std::string& name, Node* parent, Vector3 position,
                                   Quaternion rotation, const ComponentVisitor* inject) {
    // Without a parent the instance becomes a root of the active scene.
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
