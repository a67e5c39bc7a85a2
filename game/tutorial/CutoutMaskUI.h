#pragma once
// The darkened overlay with a cut-out, as authored in content: it puts the toolkit's highlight
// overlay on its node (the overlay draws the dark frame around the hole and lets touches through
// it) and keeps the material name the renderer's stencil pass would use.
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"

namespace engine {
class HighlightOverlay;
}

namespace Tutorial {

class CutoutMaskUI : public engine::Component {
public:
    // The stencil comparison property, hashed once at compile time.
    static constexpr engine::NameHash StencilComp = engine::Material::PropertyId("_StencilComp");

    // Editor-set.
    std::string _material;
    engine::Color _color{0, 0, 0, 0.7f};

    engine::HighlightOverlay& Overlay();

    void Awake() override;
};

}  // namespace Tutorial
