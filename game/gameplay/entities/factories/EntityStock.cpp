#include "game/gameplay/entities/factories/EntityStock.h"

#include <algorithm>

#include "engine/di/ComponentInjection.h"
#include "engine/di/Container.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/NodeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SlicedPrepare.h"
#include "engine/runtime/TemplateLibrary.h"

namespace Gameplay::Entities {

namespace {
// Which Construct each component of an instance takes is looked up (and kept) now, while the
// stock is built, rather than by the first wake of the kind in the middle of a fight.
void LookUpConstructs(engine::Node& root) {
    engine::NodeBuilder::VisitComponents(
        root, [](engine::Component& c) { engine::di::ConstructRegistry::Instance().Lookup(c); });
}
}  // namespace

EntityStock::EntityStock() = default;
EntityStock::~EntityStock() = default;

void EntityStock::Add(const std::string& name, int count, engine::Node& holder) {
    auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
    Kind& kind = kinds_[name];
    std::vector<Prepared>& stock = kind.ready;
    stock.reserve(stock.size() + static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Prepared entry;
        engine::Node& root = templates.Prepare(name, holder, entry.wantsActive);
        entry.root = &root;
        stock.push_back(entry);
        if (!kind.lookedUp) {
            LookUpConstructs(root);
            kind.lookedUp = true;
        }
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
            if (!kind.lookedUp) {
                LookUpConstructs(*kind.building->Root());
                kind.lookedUp = true;
            }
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
