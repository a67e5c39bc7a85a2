#include "engine/runtime/Object.h"

namespace engine {

Object::Object() : id_(Liveness::Acquire(this)) {}

// Outstanding refs read empty from here on, even before the slot is reused.
Object::~Object() {
    Liveness::Release(id_);
}

}  // namespace engine
