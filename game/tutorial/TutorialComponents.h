#pragma once
namespace Tutorial {
// Registers the tutorial's components and their content fields.
void RegisterTutorialComponents();
}  // namespace Tutorial
