#include "game/gameplay/entities/factories/EntityStock.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"

namespace Gameplay::Entities {

void EntityStock::Add(const std::string& name, int count, engine::Node& holder) {
    auto& templates = engine::Runtime::Current().Service<engine::TemplateLibrary>();
    std::vector<Prepared>& stock = prepared_[name];
    stock.reserve(stock.size() + static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Prepared entry;
        entry.root = &templates.Prepare(name, holder, entry.wantsActive);
        stock.push_back(entry);
    }
}

engine::Node* EntityStock::Take(const std::string& name, engine::di::Container& instantiator,
                                engine::Node& parent, engine::Vector3 position, engine::Quaternion rotation) {
    auto it = prepared_.find(name);
    if (it == prepared_.end()) return nullptr;
    std::vector<Prepared>& stock = it->second;
    while (!stock.empty()) {
        const Prepared entry = stock.back();
        stock.pop_back();
        engine::Node* root = entry.root.Get();
        if (!root) continue;
        instantiator.ActivatePrepared(*root, entry.wantsActive, parent, position, rotation);
        return root;
    }
    return nullptr;
}

int EntityStock::Count(const std::string& name) const {
    auto it = prepared_.find(name);
    if (it == prepared_.end()) return 0;
    int alive = 0;
    for (const Prepared& entry : it->second) alive += entry.root ? 1 : 0;
    return alive;
}

}  // namespace Gameplay::Entities
