#pragma once
// One change of the primary pointer (the mouse's main button or the first finger).
#include <optional>
#include <string_view>

#include "engine/core/Vector2.h"

namespace engine {

enum class PointerEventType { Down, Move, Up };

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    Vector2 position;  // screen pixels from the bottom-left
    constexpr bool operator==(const PointerEvent&) const = default;
};

// "down", "move", "up": the names input scripts use.
std::string_view PointerEventTypeName(PointerEventType type);
std::optional<PointerEventType> ParsePointerEventType(std::string_view name);

// Receives pointer events; the input system feeds its sources' events through one.
class IPointerSink {
public:
    virtual ~IPointerSink() = default;
    virtual void Feed(const PointerEvent& event) = 0;
};

}  // namespace engine
