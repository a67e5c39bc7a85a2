#include "game/gameplay/entities/projectiles/ProjectileFlights.h"

#include <algorithm>

namespace Gameplay::Entities {

ProjectileFlights::~ProjectileFlights() {
    for (auto& p : all_) p->Completed.Unsubscribe(this, &ProjectileFlights::OnCompleted);
}

void ProjectileFlights::Prepare(std::size_t flights) {
    all_.reserve(flights);
    idle_.reserve(flights);
    inFlight_.reserve(flights);
    ticking_.reserve(flights);
    while (all_.size() < flights) {
        all_.push_back(maker_());
        all_.back()->Completed.Subscribe(this, &ProjectileFlights::OnCompleted);
        idle_.push_back(all_.back().get());
    }
}

ProjectileProcess& ProjectileFlights::Launch(IDamageable& target, Projectile& projectile, int damage,
                                             float speed) {
    ProjectileProcess* process;
    if (idle_.empty()) {
        all_.push_back(maker_());
        process = all_.back().get();
        process->Completed.Subscribe(this, &ProjectileFlights::OnCompleted);
    } else {
        process = idle_.back();
        idle_.pop_back();
    }
    // Listed before it starts, so a flight that completes at once (a dead target) leaves the list
    // through its own Completed and is never seen in flight.
    inFlight_.push_back(process);
    try {
        process->Initialize(target, projectile, damage, speed);
    } catch (...) {
        OnCompleted(*process);
        throw;
    }
    return *process;
}

void ProjectileFlights::OnCompleted(ProjectileProcess& process) {
    auto it = std::find(inFlight_.begin(), inFlight_.end(), &process);
    if (it == inFlight_.end()) return;
    inFlight_.erase(it);
    idle_.push_back(&process);
}

void ProjectileFlights::TickAll() {
    // A tick may end flights (their Completed edits the list), so walk a copy. Its buffer keeps its
    // capacity: no allocation once the largest volley has flown.
    ticking_.assign(inFlight_.begin(), inFlight_.end());
    for (ProjectileProcess* process : ticking_)
        if (process->IsRunning()) process->Tick();
    ticking_.clear();
}

void ProjectileFlights::StopAll() {
    for (ProjectileProcess* process : inFlight_) {
        process->StopProcess();
        idle_.push_back(process);
    }
    inFlight_.clear();
}

}  // namespace Gameplay::Entities
