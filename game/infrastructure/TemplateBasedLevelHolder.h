#pragma once
// Marks the node under which the template level manager creates its levels.
#include "engine/runtime/Component.h"

namespace Infrastructure {

class TemplateBasedLevelHolder : public engine::Component {};

}  // namespace Infrastructure
