#include "engine/runtime/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Index 0 stays unused so a zero id is always null.
struct Table {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}
}  // namespace

Object::Object() {
    Table& t = GetTable();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    Slot& s = t.slots[index];
    s.object = this;
    ++s.generation;
    id_ = {index, s.generation};
    ++t.live;
}

Object::~Object() {
    Table& t = GetTable();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    ++s.generation;  // outstanding refs now read empty even before the slot is reused
    t.free.push_back(id_.index);
    --t.live;
}

Object* Object::Find(ObjectId id) {
    if (id.index == 0) return nullptr;
    Table& t = GetTable();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() {
    return GetTable().live;
}

}  // namespace engine
