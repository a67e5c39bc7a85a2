#pragma once
// The brain of friendly archers (ArcherA, ArcherB): shoot at the nearest detected enemy whenever
// the bow is free. No range test: the detector's volume is the archer's reach. It never walks.
#include "game/gameplay/entities/brains/AgentBrainBase.h"

namespace Gameplay::Entities {

class UnitNonMovableBrain final : public AgentBrainBase {
public:
    using AgentBrainBase::AgentBrainBase;

    void Tick() override;
};

}  // namespace Gameplay::Entities
