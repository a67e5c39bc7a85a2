/*
 * Tells the component registry how to fill the two world components from JSON. Enum fields are
 * read by name against the name arrays, object references go through the engine's own reader, and
 * the configurator postpones one consistency check until the whole level has been read.
 */
#include "game/progression/WorldComponents.h"

#include <string>
#include <vector>

#include "engine/runtime/ComponentRegistry.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/progression/WorldConfigurator.h"

namespace {

using engine::BuildContext;
using engine::JsonView;

template <class E, std::size_t N>
E ReadEnum(const JsonView& v, const std::array<std::string_view, N>& names) {
    // The result of the name lookup is cast straight to the enum, so a names array has to list its
    // enumerators in value order, starting at 0 and without gaps.
    return static_cast<E>(v.Enum(std::vector<std::string_view>(names.begin(), names.end())));
}

}  // namespace

void RegisterWorldComponents() {
    auto& registry = engine::ComponentRegistry::Instance();

    registry.Register<EnvironmentProvider>("EnvironmentProvider")
        .Field("_globalType",
               [](EnvironmentProvider& p, const JsonView& v, BuildContext&) {
                   p._globalType = ReadEnum<EnvironmentGlobalType>(v, kEnvironmentGlobalTypeNames);
               })
        .Field("_shelter", &EnvironmentProvider::_shelter)
        .Field("_container", &EnvironmentProvider::_container)
        .Field("_variants", [](EnvironmentProvider& p, const JsonView& v, BuildContext& ctx) {
            // Sized first: the object references resolve into these elements later.
            p._variants.clear();
            // Growing the vector element by element could move earlier entries while their
            // references are still waiting to be resolved.
            p._variants.resize(v.Size());
            for (std::size_t i = 0; i < p._variants.size(); ++i) {
                JsonView item = v.At(i);
                item.RequireOnly({"_type", "_objects"});
                p._variants[i]._type =
                    ReadEnum<EnvironmentVariantType>(item["_type"], kEnvironmentVariantTypeNames);
                engine::detail::ReadValue(p._variants[i]._objects, item["_objects"], ctx);
            }
        });

    registry.Register<WorldConfigurator>("WorldConfigurator")
        .Field("_globalType",
               [](WorldConfigurator& w, const JsonView& v, BuildContext&) {
                   w._globalType = ReadEnum<EnvironmentGlobalType>(v, kEnvironmentGlobalTypeNames);
               })
        .Field("_variantType",
               [](WorldConfigurator& w, const JsonView& v, BuildContext&) {
                   w._variantType = ReadEnum<EnvironmentVariantType>(v, kEnvironmentVariantTypeNames);
               })
        .Field("_providers", [](WorldConfigurator& w, const JsonView& v, BuildContext& ctx) {
            engine::detail::ReadValue(w._providers, v, ctx);
            // Runs after the references above resolved and every field of the level was read.
            WorldConfigurator* self = &w;
            // The view is copied into the closure so a failure can still be reported against this
            // field, and the component must stay at the same address until the deferred check
            // runs.
            ctx.Defer([self, v] {
                // A level set to Winter that lists only a Summer provider fails here. Checking at
                // once would depend on whether _globalType had been read before _providers.
                if (!self->GetProvider(self->_globalType))
                    v.Fail("no environment provider for the season " +
                           std::string(ToString(self->_globalType)));
            });
        });
}
