#pragma once
// Readers shared by the UI components' field tables.
#include <string>

#include "engine/storage/JsonView.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// A sprite name that exists in the atlas ("" for none); anything else fails naming file and path.
std::string ReadSpriteName(const JsonView& v);
TouchFilter ReadTouchFilter(const JsonView& v);

}  // namespace engine
