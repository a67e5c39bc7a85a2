/*
 * Turns one frame of ImGui output into GL calls. Draw first has SyncTextures bring the
 * id-to-texture table up to date, then streams each list's vertices and indices through one shared
 * buffer pair, and Resolve looks up each command's texture in that same table. The program, vertex
 * layout and white texture are built once in the constructor. The GL context must be current from
 * construction through destruction.
 */
#include "engine/render/GlUiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Counted in SyncTextures calls, not seconds: a texture last listed in call 100 is freed in call
// 700.
constexpr std::int64_t kForgetAfterFrames = 600;

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace

GlUiRenderer::GlUiRenderer() : program_(kVertex, kFragment) {
    projection_ = program_.Uniform("uProjection");
    program_.Use();
    glUniform1i(program_.Uniform("uTexture"), 0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array records the index buffer binding and the attribute pointers, so it has to
    // be bound before both. Each pointer also captures the vertex buffer bound at that moment.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Colour arrives as four bytes; GL_TRUE normalises them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    const std::uint32_t white = 0xffffffffu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // The default minifying filter expects mipmaps, and with only level 0 the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
}

GlUiRenderer::~GlUiRenderer() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlUiRenderer::SyncTextures(std::span<const UiTexture> textures) {
    ++frame_;
    for (const UiTexture& t : textures) {
        // Id 0 stands for the white texture in Resolve, so it never gets a table entry.
        if (t.id == 0) continue;
        Texture& slot = textures_[t.id];
        slot.lastListed = frame_;
        // A new slot has version 0, which could equal the incoming version, so the name is tested
        // too: 0 means nothing was uploaded yet.
        if (slot.name != 0 && slot.version == t.version) continue;
        if (!t.rgba || t.width < 1 || t.height < 1) {
            // The slot keeps its old name and version, so the upload is tried again the next time
            // the id is listed with pixels.
            Log::Warning("UI texture {} has no pixels; it draws white", t.id);
            continue;
        }
        if (slot.name == 0) glGenTextures(1, &slot.name);
        glBindTexture(GL_TEXTURE_2D, slot.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Unpack settings belong to the whole context, so they are set here rather than assumed;
        // rows are read with no padding between them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba);
        slot.version = t.version;
        ++uploads_;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastListed < kForgetAfterFrames) {
            ++it;
            continue;
        }
        if (it->second.name) glDeleteTextures(1, &it->second.name);
        it = textures_.erase(it);
    }
}

unsigned GlUiRenderer::Resolve(std::uintptr_t id) const {
    // Ids that are zero, unknown or not yet uploaded all fall back to white, so a draw always has
    // a texture to multiply its vertex colour by.
    if (id == 0) return white_;
    auto it = textures_.find(static_cast<std::uint32_t>(id));
    return it == textures_.end() || it->second.name == 0 ? white_ : it->second.name;
}

void GlUiRenderer::Draw(const UiDrawData& ui, ScreenSize screen) {
    drawCalls_ = 0;
    // Runs before the early returns, so uploads and ageing go on even in frames that have nothing
    // to draw.
    SyncTextures(ui.textures);
    const ImDrawData* data = ui.drawData;
    if (!data || data->CmdListsCount == 0 || screen.width < 1 || screen.height < 1) return;
    // The projection and the clip scale below both divide by these sizes.
    if (data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0) return;

    glViewport(0, 0, screen.width, screen.height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha gets its own factors so that drawing over an opaque target keeps it opaque: source
    // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    // ImGui's space (top-left origin, DisplayPos..DisplayPos+DisplaySize) onto the whole screen.
    const float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
    const float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
    // Column-major, with y flipped because t - b is negative. For an 800 by 600 display at the
    // origin, x maps as 0.0025x - 1 and y as 1 - y/300, so y = 0 lands on the top edge and y = 600
    // on the bottom.
    const float projection[16] = {
        2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1};
    program_.Use();
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

    // Clip rectangles come in ImGui units but the scissor wants framebuffer pixels. With 1600
    // pixels across a display 800 wide, sx is 2 and a clip edge at 100 becomes 200.
    const float sx = static_cast<float>(screen.width) / data->DisplaySize.x;
    const float sy = static_cast<float>(screen.height) / data->DisplaySize.y;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Each list replaces the whole contents of both buffers, so its commands must be drawn
        // before the next list is uploaded.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            const float x0 = (cmd.ClipRect.x - l) * sx, y0 = (cmd.ClipRect.y - t) * sy;
            const float x1 = (cmd.ClipRect.z - l) * sx, y1 = (cmd.ClipRect.w - t) * sy;
            // glScissor rejects a negative width or height, and an empty rectangle would show
            // nothing.
            if (x1 <= x0 || y1 <= y0) continue;
            // The scissor origin is the bottom-left corner, so the rectangle's lower edge y1 is
            // measured up from the bottom: 300 on a 1200 pixel screen becomes 900.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(screen.height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, Resolve(reinterpret_cast<std::uintptr_t>(cmd.TextureId)));
            // Indices count from the command's VtxOffset within the list, so it is passed as the
            // base vertex; IdxOffset counts indices and is turned into bytes.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
            ++drawCalls_;
        }
    }
    // Depth testing and culling stay off as well, so a later pass that needs them has to enable
    // them.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine
