#pragma once
// The layout-data providers: type -> per-type data record, read from
// {"_dataMap": {"MeleeA": {"_radius": 1.2}, ...}}. `_radius` (world units, default 1) is how far
// apart the drawing abilities place one body from the next; it must be positive and finite.
#include <span>
#include <string>

#include "engine/storage/JsonView.h"
#include "game/gameplay/entities/factories/TypeTable.h"

namespace Gameplay::Entities {

// Holds the fields every per-type data record has.
struct RadiusData {
    float _radius = 1.0f;
    float Radius() const { return _radius; }
};

inline float ReadRadius(const engine::JsonView& entry) {
    entry.RequireOnly({"_radius"});
    const auto value = entry.Optional("_radius");
    if (!value) return RadiusData{}._radius;
    const float radius = value->Float();
    if (!(radius > 0)) value->Fail("expected a radius greater than 0");
    return radius;
}

template <class Type, class Data>
class TypeDataProvider {
public:
    // Key-not-found for a type without data.
    const Data& Find(Type type) const { return LookUpType(_dataMap, type, "_dataMap"); }

    std::map<Type, Data> _dataMap;

protected:
    template <std::size_t N>
    static std::map<Type, Data> ReadFile(const std::string& file,
                                         const std::array<std::string_view, N>& names,
                                         std::span<const Type> required) {
        const auto json = engine::JsonView::LoadFile(file);
        const engine::JsonView root(json, file);
        root.RequireOnly({"_dataMap"});
        return ReadTypeTable<Type, Data>(root["_dataMap"], names, required,
                                         [](const engine::JsonView& v, Type) {
                                             Data data;
                                             data._radius = ReadRadius(v);
                                             return data;
                                         });
    }
};

}  // namespace Gameplay::Entities
