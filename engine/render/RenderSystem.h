#pragma once
// Draws the frame at the draw phase through the active backend (NullRenderBackend until the
// window sets a GL one). Knows the enabled cameras and renderers, the particle sources and the UI.
//
// A frame: FrameView from the main camera -> every enabled renderer as a RenderItem -> each
// particle source's sprites -> the UI's draw data -> EndFrame. With a backend that draws nothing,
// none of this is gathered. After warm-up a frame allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/IParticleDrawSource.h"
#include "engine/render/IRenderBackend.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class Camera;
class Renderer;

class RenderSystem final : public RuntimeService {
public:
    static constexpr ServiceOrder kServiceOrder = ServiceOrder::Render;  // see Runtime.h
    // Hooks into the current runtime's draw phase.
    RenderSystem();
    ~RenderSystem() override;

    // Null puts the null backend back.
    void SetBackend(std::unique_ptr<IRenderBackend> backend);
    IRenderBackend& Backend() const { return *backend_; }

    // Enabled cameras in the order they were enabled; the main one as Camera::Main() reports it.
    Camera* MainCamera() const;
    std::span<Camera* const> Cameras() const { return cameras_; }
    // Enabled renderers (order is not meaningful).
    std::span<Renderer* const> Renderers() const { return renderers_; }

    // Sources must be removed before they die.
    void AddParticleSource(IParticleDrawSource& source);
    void RemoveParticleSource(IParticleDrawSource& source);
    // Called once per drawn frame for the UI's draw lists.
    void SetUiSource(std::function<UiDrawData()> source) { uiSource_ = std::move(source); }

    struct Stats {
        std::int64_t framesDrawn = 0;  // frames handed to a backend that draws
        std::size_t renderers = 0;     // items of the last drawn frame
        std::size_t particles = 0;     // sprites of the last drawn frame
    };
    const Stats& FrameStats() const { return stats_; }

    // The draw phase's work; the hook calls it.
    void Draw();
    // The view of the main camera (hasCamera false without one).
    FrameView BuildView() const;

    // Kept up to date by the components.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);

private:
    Runtime* runtime_;
    HookToken hook_ = 0;
    std::unique_ptr<IRenderBackend> backend_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<IParticleDrawSource*> particleSources_;
    std::function<UiDrawData()> uiSource_;
    std::vector<RenderItem> items_;  // reused every frame
    Stats stats_;
};

}  // namespace engine
