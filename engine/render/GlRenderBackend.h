#pragma once
// The OpenGL 3.3 core backend (needs the window's context current). A frame:
//   BeginFrame  clears the screen, sets the camera's viewport
//   DrawRenderers  sorts the items into one instance array per shape (and per mesh), renders the
//                  shadow map from the sun, then draws each batch in one instanced call: colour lit
//                  by the sun and ambient, shadowed, plus the emission colour (the hit flash)
//   DrawParticles  camera-facing round quads, blended, one instanced call per source
//   DrawUI      the UI's draw lists on top (GlUiRenderer)
// GPU copies of meshes are keyed by Mesh::Id() and freed once no renderer has drawn them for a
// while; nothing is keyed by address.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/InstanceBatcher.h"

namespace engine {

class GlUiRenderer;

class GlRenderBackend final : public IRenderBackend {
public:
    static constexpr int kShadowMapSize = 1024;

    GlRenderBackend();  // compiles the shaders and builds the primitive shapes
    ~GlRenderBackend() override;

    void BeginFrame(const FrameView& view) override;
    void DrawRenderers(std::span<const RenderItem> items) override;
    void DrawParticles(std::span<const ParticleSprite> sprites) override;
    void DrawUI(const UiDrawData& ui) override;
    void EndFrame() override;

    // Reads the drawn frame (before the window swaps it): RGBA, top row first.
    std::vector<std::uint8_t> ReadPixels(ScreenSize size) const;

    struct Stats {
        int drawCalls = 0;  // of the last frame, shadow pass included
        int batches = 0;
        std::size_t meshesOnGpu = 0;
    };
    const Stats& FrameStats() const { return stats_; }
    const GlUiRenderer& Ui() const { return *ui_; }

private:
    struct Geometry {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        std::int64_t lastDrawn = 0;
    };
    Geometry Upload(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                    const std::vector<std::uint32_t>& indices);
    void Free(Geometry& g);
    Geometry& MeshGeometry(const Mesh& mesh);
    void UploadInstances(const InstanceBatch& batch);
    void DrawBatch(const InstanceBatch& batch, Geometry& g);
    Matrix4 LightViewProjection(const DrawBounds& bounds) const;

    FrameView view_;
    InstanceBatcher batcher_;
    GlProgram lit_, depth_, particles_;
    std::array<Geometry, 5> primitives_;
    std::unordered_map<std::uint64_t, Geometry> meshes_;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // bytes
    unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
    unsigned particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    std::size_t particleCapacity_ = 0;
    std::unique_ptr<GlUiRenderer> ui_;
    std::int64_t frame_ = 0;
    Stats stats_;
};

}  // namespace engine
