#pragma once
// Registers the publisher layer's component kinds (launcher, ads and analytics facades, bridge,
// level timer, studio settings) with their editor fields.
namespace Publisher {
void RegisterPublisherComponents();
}
