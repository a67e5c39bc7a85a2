#pragma once
// Registers NavMeshSurface, NavMeshSource and NavMeshAgent with the component registry, so scenes
// and templates name them in content JSON with their editor fields. Safe to call more than once.
namespace engine {

void RegisterNavigationComponents();

}  // namespace engine
