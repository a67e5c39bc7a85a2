#pragma once
// A node description read once into the form a build needs: component types and field readers
// looked up, transforms converted. A template is instantiated many times in a fight, and reading
// its JSON afresh each time (paths, type names, field names) made every spawn slow. Each field keeps
// its JsonView, so what a reader reports still names the file and the JSON path.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/runtime/ComponentRegistry.h"

namespace engine {

struct PreparedComponent {
    const ComponentType* type = nullptr;
    // In the description's order. The readers are copies: a type registered again later (tests
    // do) rebuilds its field table, which would leave pointers into it dangling.
    std::vector<std::pair<FieldReader, JsonView>> fields;
};

struct PreparedNode {
    // Checks node fields, component types, field names and transforms with the errors a build
    // would report; `checkValues` also reads every field into a scratch component, so a bad value
    // fails now rather than at a build (references are still checked only when built). The JSON
    // behind `desc` must outlive the result.
    PreparedNode(const JsonView& desc, bool checkValues);

    JsonView desc;
    bool active = true;
    std::optional<std::string> name;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    std::optional<int> layer;
    // A template placed here by name ("template"); it is looked up when the node is built, since
    // the library may load it only then.
    std::optional<JsonView> templateView;
    std::string templateName;
    bool addsContent = false;  // "components" or "children" beside "template": an error at build
    std::vector<PreparedComponent> components;
    std::vector<PreparedNode> children;
};

}  // namespace engine
