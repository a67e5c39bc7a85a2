/*
 * Reads the JSON of a node, its components and its children recursively into the form a build
 * uses. The PreparedNode constructor takes the node's own keys, then either records a template's
 * name and stops, or prepares components and children in the description's order. Errors are
 * raised on the JsonView they concern.
 */
#include "engine/runtime/PreparedNode.h"

namespace engine {

namespace {
PreparedComponent PrepareComponent(const JsonView& cdesc, bool checkValues) {
    JsonView typeName = cdesc["type"];
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName.String());
    if (!type) typeName.Fail("unknown component type \"" + typeName.String() + "\"");
    PreparedComponent prepared{type, {}};
    // Without `checkValues` no component is created here, and the readers first run at a build.
    std::unique_ptr<Component> scratch = checkValues ? type->create() : nullptr;
    BuildContext discard;  // references are checked when the tree is really built
    for (const std::string& key : cdesc.Keys()) {
        if (key == "type") continue;
        const ComponentField* field = type->FindField(key);
        JsonView value = cdesc[key];
        if (!field) value.Fail("unknown field of component " + type->name);
        FieldReader reader = field->prepare ? field->prepare(value) : field->read;
        if (scratch) reader(*scratch, value, discard);
        // Moved only now, because the scratch read above still needs both.
        prepared.fields.emplace_back(std::move(reader), std::move(value));
    }
    return prepared;
}
}  // namespace

PreparedNode::PreparedNode(const JsonView& d, bool checkValues) : desc(d) {
    desc.RequireOnly(
        {"name", "active", "layer", "position", "rotation", "scale", "components", "children", "template"});
    active = desc.Bool("active", true);
    if (auto n = desc.Optional("name")) name = n->String();
    if (auto p = desc.Optional("position")) position = p->Vec3();
    if (auto r = desc.Optional("rotation")) rotation = Quaternion::Euler(r->Vec3());
    if (auto s = desc.Optional("scale")) scale = s->Vec3();
    if (auto l = desc.Optional("layer")) layer = l->Int(0, 31);
    if (auto templ = desc.Optional("template")) {
        templateName = templ->String();
        // `templ` is moved from here, so its string has to be taken first.
        templateView = std::move(templ);
        addsContent = desc.Has("components") || desc.Has("children");
        if (checkValues && addsContent) desc.Fail("a template instance cannot add components or children");
        // Components and children stay empty for a template; when values are not checked,
        // `addsContent` carries the error to the build.
        return;
    }
    if (auto list = desc.Optional("components"))
        for (const JsonView& cdesc : list->Items())
            components.push_back(PrepareComponent(cdesc, checkValues));
    if (auto list = desc.Optional("children"))
        for (const JsonView& child : list->Items()) children.emplace_back(child, checkValues);
}

}  // namespace engine
