#pragma once
// What draws a frame. The render system calls, once per frame at the draw phase:
//   BeginFrame(view) -> DrawRenderers(items) -> DrawParticles(sprites)* -> DrawUI(ui) -> EndFrame()
// Everything passed in lives for that one call only: copy what must be kept. A GL backend keys what
// it uploads by Mesh::Id() and UiTexture id/version, never by address: a freed mesh's address can
// be taken by the next one, its id never is.
#include <span>

#include "engine/render/FrameData.h"

namespace engine {

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    // False for a backend that shows nothing: the system then skips gathering the frame at all.
    virtual bool DrawsAnything() const { return true; }

    virtual void BeginFrame(const FrameView& view) = 0;
    virtual void DrawRenderers(std::span<const RenderItem> items) = 0;
    virtual void DrawParticles(std::span<const ParticleSprite> sprites) = 0;
    virtual void DrawUI(const UiDrawData& ui) = 0;
    virtual void EndFrame() = 0;
};

}  // namespace engine
