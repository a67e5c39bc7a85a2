#pragma once
// Makes the four agent brains available to the agents' brain table and the mortar's brain to the
// defenders' one. Called once at start-up by
// game::RegisterGameComponents (tests that build agents call it too); calling it again is harmless.
namespace Gameplay::Entities {
void RegisterBrains();
}
