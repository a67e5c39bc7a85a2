/*
 * Collects what is enabled and draws it through a backend. Cameras, renderers and particle sources
 * are held as raw pointers, added and removed from outside; the hook made in the constructor calls
 * Draw, which builds the view, turns renderers into items and passes items, sprites and UI to the
 * backend in that order. Each renderer also stores its slot in the list, and the two must stay in
 * step.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem::RenderSystem()
    : runtime_(&Runtime::Current()), backend_(std::make_unique<NullRenderBackend>()) {
    // The hook captures this, so the destructor has to remove it, from the same runtime, before
    // the object goes away.
    hook_ = runtime_->AddHook(FramePhase::Draw, [this] { Draw(); });
}

RenderSystem::~RenderSystem() {
    runtime_->RemoveHook(hook_);
    // Components that outlive the service (none should) must not point back into it.
    for (Renderer* r : renderers_) r->drawIndex_ = -1;
}

void RenderSystem::SetBackend(std::unique_ptr<IRenderBackend> backend) {
    // backend_ is never left null, so Draw and Backend() use it unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

Camera* RenderSystem::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->IsMain()) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderSystem::AddParticleSource(IParticleDrawSource& source) {
    if (std::find(particleSources_.begin(), particleSources_.end(), &source) == particleSources_.end())
        particleSources_.push_back(&source);
}

void RenderSystem::RemoveParticleSource(IParticleDrawSource& source) {
    std::erase(particleSources_, &source);
}

void RenderSystem::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

// Order is kept: "the first enabled camera" depends on it.
void RenderSystem::RemoveCamera(Camera& camera) {
    std::erase(cameras_, &camera);
}

void RenderSystem::AddRenderer(Renderer& renderer) {
    if (renderer.drawIndex_ >= 0) return;
    renderer.drawIndex_ = static_cast<std::int32_t>(renderers_.size());
    renderers_.push_back(&renderer);
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
    const std::int32_t i = renderer.drawIndex_;
    // Checks that the slot really holds this renderer, so a second removal does nothing.
    if (i < 0 || static_cast<std::size_t>(i) >= renderers_.size() || renderers_[i] != &renderer) return;
    // Swap-remove: O(1) for the thousands of units that die in a level.
    renderers_[i] = renderers_.back();
    // With [A, B, C], removing A moves C to slot 0 and leaves [C, B]. Removing the last one writes
    // i to the renderer itself, so the reset to -1 has to come last.
    renderers_[i]->drawIndex_ = i;
    renderers_.pop_back();
    renderer.drawIndex_ = -1;
}

FrameView RenderSystem::BuildView() const {
    FrameView view;
    view.screen = Screen::Size();
    view.pixelRect = Screen::PixelRect();
    if (Camera* camera = MainCamera()) {
        const CameraProjection p = camera->Projection();
        view.hasCamera = true;
        view.view = p.ViewMatrix();
        view.projection = p.ProjectionMatrix();
        view.cameraPosition = p.position;
        view.pixelRect = p.pixelRect;
        view.clearColor = camera->BackgroundColor();
    }
    return view;
}

void RenderSystem::Draw() {
    if (!backend_->DrawsAnything()) return;
    IRenderBackend& backend = *backend_;
    const FrameView view = BuildView();
    backend.BeginFrame(view);

    items_.clear();
    // Without a camera the items stay empty, but the backend still gets its calls and the UI is
    // drawn.
    if (view.hasCamera) {
        for (const Renderer* r : renderers_) {
            if (r->shape_ == ShapeKind::Mesh && !r->mesh_) continue;
            items_.push_back({r->WorldMatrix(), r->shape_, r->mesh_.get(), &r->DrawnMaterial()});
        }
    }
    backend.DrawRenderers(items_);

    std::size_t particles = 0;
    if (view.hasCamera) {
        for (const IParticleDrawSource* source : particleSources_) {
            const std::span<const ParticleSprite> sprites = source->Sprites();
            if (sprites.empty()) continue;
            particles += sprites.size();
            backend.DrawParticles(sprites);
        }
    }
    // Calling an empty std::function throws, so empty draw data stands in when no source is set.
    backend.DrawUI(uiSource_ ? uiSource_() : UiDrawData{});
    backend.EndFrame();

    ++stats_.framesDrawn;
    stats_.renderers = items_.size();
    stats_.particles = particles;
}

}  // namespace engine
