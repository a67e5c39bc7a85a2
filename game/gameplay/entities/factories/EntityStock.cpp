#include "game/gameplay/entities/factories/EntityStock.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SlicedPrepare.h"
#include "engine/runtime/TemplateLibrary.h"

namespace Gameplay::Entities {

EntityStock::EntityStock() = default;
EntityStock::~EntityStock() = default;

void EntityStock::Add(const std::string& name, int count, engine::Node& holder) {
    auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
    std::vector<Prepared>& stock = kinds_[name].ready;
    stock.reserve(stock.size() + static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Prepared entry;
        entry.root = &templates.Prepare(name, holder, entry.wantsActive);
        stock.push_back(entry);
    }
}

void EntityStock::SetTarget(const std::string& name, int count, engine::Node& holder) {
    Kind& kind = kinds_[name];
    kind.target = std::max(count, 0);
    kind.holder = &holder;
    // Room for the whole target, so taking and refilling allocate nothing more.
    kind.ready.reserve(static_cast<std::size_t>(kind.target));
}

int EntityStock::Refill(int budget) {
    int spent = 0;
    while (spent < budget) {
        // The kind furthest below its target (by share, then by name): one taken from a small
        // stock matters more than one from a large one. What waits goes only with its holder,
        // which is checked, so the instances themselves need no look.
        auto neediest = kinds_.end();
        double lowest = 1;
        for (auto it = kinds_.begin(); it != kinds_.end(); ++it) {
            Kind& kind = it->second;
            const engine::Node* holder = kind.holder.Get();
            if (kind.target == 0 || !holder || holder->IsDestroying()) continue;
            const double share = static_cast<double>(kind.ready.size()) / kind.target;
            if (share < lowest) lowest = share, neediest = it;
        }
        if (neediest == kinds_.end()) break;
        Kind& kind = neediest->second;
        if (!kind.building)
            kind.building = engine::Runtime::Current().Service<engine::TemplateLibrary>().PrepareInSlices(
                neediest->first, *kind.holder.Get());
        spent += kind.building->Advance(budget - spent);
        if (kind.building->Done()) {
            kind.ready.push_back({kind.building->Root(), kind.building->WantsActive()});
            kind.building.reset();
        } else if (kind.building->Abandoned()) {
            kind.building.reset();
        }
    }
    return spent;
}

engine::Node* EntityStock::Take(const std::string& name, engine::di::Container& instantiator,
                                engine::Node* parent, engine::Vector3 position, engine::Quaternion rotation) {
    auto it = kinds_.find(name);
    if (it == kinds_.end()) return nullptr;
    std::vector<Prepared>& stock = it->second.ready;
    engine::Scene* active = engine::Runtime::Current().Scenes().ActiveScene();
    while (!stock.empty()) {
        const Prepared entry = stock.back();
        engine::Node* root = entry.root.Get();
        // Without a parent a fresh build goes to the active scene: one waiting elsewhere is kept.
        if (root && !parent && root->GetScene() != active) return nullptr;
        stock.pop_back();
        if (!root) continue;
        instantiator.ActivatePrepared(*root, entry.wantsActive, parent, position, rotation);
        return root;
    }
    return nullptr;
}

int EntityStock::Count(const std::string& name) const {
    auto it = kinds_.find(name);
    if (it == kinds_.end()) return 0;
    int alive = 0;
    for (const Prepared& entry : it->second.ready) alive += entry.root ? 1 : 0;
    return alive;
}

}  // namespace Gameplay::Entities
