/*
 * Turns event types into script names and back; both functions must keep the same spellings or
 * saved scripts stop loading.
 */
#include "engine/input/PointerEvent.h"

namespace engine {

std::string_view PointerEventTypeName(PointerEventType type) {
    switch (type) {
        case PointerEventType::Down:
            return "down";
        case PointerEventType::Move:
            return "move";
        case PointerEventType::Up:
            return "up";
    }
    // Reached only by a value outside the enum.
    return "move";
}

std::optional<PointerEventType> ParsePointerEventType(std::string_view name) {
    if (name == "down") return PointerEventType::Down;
    if (name == "move") return PointerEventType::Move;
    if (name == "up") return PointerEventType::Up;
    return std::nullopt;
}

}  // namespace engine
