#pragma once
#include "engine/render/IRenderBackend.h"

namespace engine {

// Headless: draws nothing, and tells the render system to skip preparing frames altogether.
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
