#pragma once
// Builds a named template of the running game under a parent and returns the component its root
// must carry; a template without it is destroyed at once and reported as an invalid operation.
#include <string>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/TemplateLibrary.h"

namespace Common {

template <class T>
T& InstantiateUnder(const std::string& templateName, engine::Node& parent, std::string_view component) {
    auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
    engine::Node& node =
        templates.Instantiate(templateName, &parent, parent.Position(), engine::Quaternion::Identity());
    if (T* found = node.GetComponent<T>()) return *found;
    engine::DestroyImmediate(node);
    throw engine::InvalidOperationError("Template \"" + templateName + "\" has no " + std::string(component) +
                                        " component on its root node");
}

}  // namespace Common
