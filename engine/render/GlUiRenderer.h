#pragma once
// Draws the UI's ImGui draw lists with OpenGL 3.3: one indexed draw per command, clipped by its
// scissor rectangle, sampling the UI texture its ImTextureID names (UiTexture ids, resolved here to
// GL textures; id 0 samples white). Each texture is uploaded once per (id, version); textures the
// UI stops listing are freed after a while.
#include <cstdint>
#include <unordered_map>

#include "engine/render/FrameData.h"
#include "engine/render/GlProgram.h"

namespace engine {

class GlUiRenderer {
public:
    GlUiRenderer();  // needs a current context
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Draws over whatever is in the framebuffer of `screen` pixels; leaves blending and scissor off.
    void Draw(const UiDrawData& ui, ScreenSize screen);

    std::size_t TextureCount() const { return textures_.size(); }
    std::uint64_t Uploads() const { return uploads_; }  // texture uploads so far (tests)
    int LastDrawCalls() const { return drawCalls_; }

private:
    struct Texture {
        unsigned name = 0;
        std::uint32_t version = 0;
        std::int64_t lastListed = 0;
    };
    void SyncTextures(std::span<const UiTexture> textures);
    unsigned Resolve(std::uintptr_t id) const;

    GlProgram program_;
    int projection_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    unsigned white_ = 0;
    std::unordered_map<std::uint32_t, Texture> textures_;
    std::int64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
