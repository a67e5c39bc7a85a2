#pragma once
// Registers the hand panel's component kinds (hand, card and deck views, the energy gauge, the
// drawing zone) with the component registry.
namespace UI {
void RegisterHandComponents();
}
