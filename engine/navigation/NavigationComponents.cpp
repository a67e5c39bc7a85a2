/*
 * Binds JSON field names to the members of the three navigation components. Plain members are
 * bound by pointer, while numbers with limits and enums go through small setter functions that
 * check or convert the value first. The strings are the names content uses, so renaming one breaks
 * the content that holds it.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/runtime/ComponentRegistry.h"

namespace engine {

namespace {
// Sizes and speeds must be finite and not negative; a bad value names its file and JSON path.
template <class T>
std::function<void(T&, const JsonView&, BuildContext&)> NonNegative(float T::*member) {
    // The member pointer is captured by value, so the setter stays usable after NonNegative has
    // returned. T is deduced from that pointer, which lets one helper serve both surfaces and
    // agents.
    return [member](T& c, const JsonView& v, BuildContext&) { c.*member = v.Float(0.0f, 1e6f); };
}
}  // namespace

void RegisterNavigationComponents() {
    auto& registry = ComponentRegistry::Instance();
    // Slope stops at 89 degrees, short of vertical. Zero stays legal for _cellSize because it asks
    // for the size derived from the agent radius.
    registry.Register<NavMeshSurface>("NavMeshSurface")
        .Field("_agentTypeId", &NavMeshSurface::_agentTypeId)
        .Field("_agentRadius", NonNegative(&NavMeshSurface::_agentRadius))
        .Field("_agentHeight", NonNegative(&NavMeshSurface::_agentHeight))
        .Field("_agentMaxClimb", NonNegative(&NavMeshSurface::_agentMaxClimb))
        .Field("_agentMaxSlope", [](NavMeshSurface& s, const JsonView& v,
                                    BuildContext&) { s._agentMaxSlope = v.Float(0.0f, 89.0f); })
        .Field("_cellSize", NonNegative(&NavMeshSurface::_cellSize))
        .Field("_collectObjects",
               [](NavMeshSurface& s, const JsonView& v, BuildContext&) {
                   // The names must stand in the order of NavCollectSources, since the result is
                   // cast straight to it: Children is 0 and Scene is 1. Add a new value at the
                   // same place in both lists.
                   s._collectObjects = static_cast<NavCollectSources>(v.Enum({"Children", "Scene"}));
               })
        .Field("_buildOnStart", &NavMeshSurface::_buildOnStart);

    // _vertices and _triangles are stored as given; indices are checked against the vertex count
    // later, in AppendTo, so the order of the fields in JSON does not matter for that.
    registry.Register<NavMeshSource>("NavMeshSource")
        .Field("_shape",
               [](NavMeshSource& s, const JsonView& v, BuildContext&) {
                   // Same order as NavSourceShape, so Mesh must stay third to give 2.
                   s._shape = static_cast<NavSourceShape>(v.Enum({"Box", "Plane", "Mesh"}));
               })
        .Field("_role",
               [](NavMeshSource& s, const JsonView& v, BuildContext&) {
                   // Same order as NavSourceRole; swapping the names would turn ground into holes.
                   s._role = static_cast<NavSourceRole>(v.Enum({"Walkable", "Obstacle"}));
               })
        .Field("_center", &NavMeshSource::_center)
        .Field("_size", &NavMeshSource::_size)
        .Field("_vertices", &NavMeshSource::_vertices)
        .Field("_triangles", &NavMeshSource::_triangles)
        .Field("_agentMask", &NavMeshSource::_agentMask);

    // Radius and height start at 0.001 instead of 0, so an agent loaded from content has some
    // size, while its speeds and stopping distance may be zero.
    registry.Register<NavMeshAgent>("NavMeshAgent")
        .Field("_agentTypeId", &NavMeshAgent::_agentTypeId)
        .Field("_speed", NonNegative(&NavMeshAgent::_speed))
        .Field("_angularSpeed", NonNegative(&NavMeshAgent::_angularSpeed))
        .Field("_acceleration", NonNegative(&NavMeshAgent::_acceleration))
        .Field("_stoppingDistance", NonNegative(&NavMeshAgent::_stoppingDistance))
        .Field("_radius",
               [](NavMeshAgent& a, const JsonView& v, BuildContext&) { a._radius = v.Float(0.001f, 1e6f); })
        .Field("_height",
               [](NavMeshAgent& a, const JsonView& v, BuildContext&) { a._height = v.Float(0.001f, 1e6f); })
        .Field("_avoidancePriority", &NavMeshAgent::_avoidancePriority)
        .Field("_autoBraking", &NavMeshAgent::_autoBraking)
        .Field("_updateRotation", &NavMeshAgent::_updateRotation);
}

}  // namespace engine
