#pragma once
// Templates: named recipes for node trees (units, obstacles, effects...), loaded from content and
// instantiated under a parent or at a position. Instantiation builds the tree inactive, calls the
// injector on every component (its Construct), then activates it, so dependencies are filled
// before Awake/Start.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/runtime/NodeBuilder.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class SlicedPrepare;

class TemplateLibrary : public RuntimeService {
public:
    // Room made for an instance's deferred references: a fighter holds about twenty.
    static constexpr std::size_t kBuildFixups = 32;
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::Templates;  // see Runtime.h
    // Adds one template; validates it now so a broken template fails at load, not at first spawn.
    void Add(const std::string& name, nlohmann::json description, const std::string& file);
    // A file holding one template (a node description). Name: the file's "name" member.
    void LoadFile(const std::string& file, const std::string& name);
    bool Has(const std::string& name) const { return templates_.count(name) != 0; }
    // Asked for a template that is not loaded yet when a scene or template places it by name
    // ("template": "ui/GameWindow"); it loads the template (LoadFile/Add) or leaves it missing.
    using Loader = std::function<void(TemplateLibrary& library, const std::string& name)>;
    void SetLoader(Loader loader) { loader_ = std::move(loader); }
    // Has(name), after asking the loader for a missing one.
    bool Find(const std::string& name);

    // Instantiates under `parent` (world position/rotation given), or as a root of `scene`.
    Node& Instantiate(const std::string& name, Node* parent, Vector3 position, Quaternion rotation,
                      const ComponentVisitor* inject = nullptr);
    Node& Instantiate(const std::string& name, Scene& scene, Vector3 position, Quaternion rotation,
                      const ComponentVisitor* inject = nullptr);

    // Building ahead of need, so a spawn in the middle of a fight costs only its waking: Prepare
    // builds an instance inactive under `holder` with its references resolved, nothing injected
    // and nothing woken (no Awake, no enable: it takes no part in the frame); its components get
    // OnPrepared, to take ahead what their waking would allocate. Activate later moves
    // it under `parent` at the world placement, injects it and activates it, which leaves it as
    // Instantiate would have made it then. `wantsActive` carries the template's own active flag.
    Node& Prepare(const std::string& name, Node& holder, bool& wantsActive);
    // Calls OnPrepared on every component of a prepared instance, parents first (Prepare does).
    static void NotePrepared(Node& root);
    // Prepare spread over calls, a few pieces each (see SlicedPrepare).
    std::unique_ptr<SlicedPrepare> PrepareInSlices(const std::string& name, Node& holder);
    // `parent` null: to the roots of the scene `root` is in.
    static void Activate(Node& root, bool wantsActive, Node* parent, Vector3 position, Quaternion rotation,
                         const ComponentVisitor* inject = nullptr);

    const JsonView Description(const std::string& name) const;
    // The root's own local position and rotation as the template gives them (zero and identity
    // when it gives none), read from its prepared form: a spawn asks, and should not parse for it.
    void RootPlacement(const std::string& name, Vector3& position, Quaternion& rotation) const;

    struct Entry {
        nlohmann::json json;
        std::string file;
        std::optional<PreparedNode> prepared;  // read once at load, so a spawn only builds
    };

private:
    // Shared with builds in slices, which keep the description they started from when a template
    // of the same name is added again meanwhile.
    const std::shared_ptr<const Entry>& Get(const std::string& name) const;
    Node& Make(const std::string& name, Scene& scene, Node* parent, Vector3 position, Quaternion rotation,
               const ComponentVisitor* inject);
    Node& Build(const std::string& name, Scene& scene, Node* parent, bool& wantsActive);
    static void Wake(Node& root, bool wantsActive, Vector3 position, Quaternion rotation,
                     const ComponentVisitor* inject);
    std::map<std::string, std::shared_ptr<const Entry>> templates_;
    Loader loader_;
};

}  // namespace engine
