#pragma once
#include "engine/render/IRenderBackend.h"

namespace engine {

// Headless: draws nothing, and makes the render system skip the work of preparing a frame.
class NullRenderBackend final : public IRenderBackend {
public:
    bool DrawsAnything() const override { return false; }
    void BeginFrame(const FrameView&) override {}
    void DrawRenderers(std::span<const RenderItem>) override {}
    void DrawParticles(std::span<const ParticleSprite>) override {}
    void DrawUI(const UiDrawData&) override {}
    void EndFrame() override {}
};

}  // namespace engine
