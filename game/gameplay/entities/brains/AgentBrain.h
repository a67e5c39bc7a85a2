#pragma once
// The decision object of a unit or an enemy: made and started by the agent's Initialize, ticked by
// the agent every frame, deinitialised on death, at the level's end and when the agent is
// destroyed (Deinit may run more than once; each run only stops the attack and navigation again).
namespace Gameplay::Entities {

class AgentBrain {
public:
    virtual ~AgentBrain() = default;
    virtual void Init() = 0;
    virtual void Deinit() = 0;
    virtual void Tick() = 0;
};

}  // namespace Gameplay::Entities
