#pragma once
// A weapon's projectiles in flight, in launch order, with their process objects reused: after
// warm-up a launch allocates nothing. Finished flights leave the list when they raise Completed.
#include <memory>
#include <vector>

#include "game/gameplay/entities/projectiles/ProjectileProcess.h"

namespace Gameplay::Entities {

class ProjectileFlights {
public:
    using Maker = std::unique_ptr<ProjectileProcess> (*)();
    explicit ProjectileFlights(Maker maker) : maker_(maker) {}
    ~ProjectileFlights();
    ProjectileFlights(const ProjectileFlights&) = delete;
    ProjectileFlights& operator=(const ProjectileFlights&) = delete;

    // Makes process objects up front so the first `flights` flights in the air at once allocate
    // nothing (a fight's archers reach their busiest volley long after warm-up).
    void Prepare(std::size_t flights);
    // Starts a flight; one that completes at once (a dead target) is not listed.
    ProjectileProcess& Launch(IDamageable& target, Projectile& projectile, int damage, float speed);
    // Ticks every listed flight in list order (flights launched meanwhile wait for the next tick).
    void TickAll();
    // Stops every flight (projectiles deactivated, no outcome) and empties the list.
    void StopAll();

    const std::vector<ProjectileProcess*>& InFlight() const { return inFlight_; }
    // Process objects made so far (in flight or idle).
    std::size_t Made() const { return all_.size(); }

private:
    void OnCompleted(ProjectileProcess& process);

    Maker maker_;
    std::vector<std::unique_ptr<ProjectileProcess>> all_;
    std::vector<ProjectileProcess*> idle_;
    std::vector<ProjectileProcess*> inFlight_;
    std::vector<ProjectileProcess*> ticking_;
};

}  // namespace Gameplay::Entities
