/*
 * Draws a frame with OpenGL: instanced geometry lit by a sun with a shadow map, then particles,
 * then the UI. BeginFrame() comes first because it stores the view that the later calls read, and
 * DrawRenderers() comes before DrawParticles() because it lays down the depth that particles are
 * tested against. The instances of all batches share one buffer, which the shadow pass and the lit
 * pass both walk with the same running byte offset. Meshes are uploaded when first drawn, cached
 * by id and freed after a long time unused. A GL context must be current from construction to
 * destruction.
 */
#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/GlUiRenderer.h"
#include "engine/render/PrimitiveGeometry.h"

namespace engine {
namespace {

// Counted in frames, so about five seconds at 60 frames per second. The delay keeps a mesh that is
// hidden for a moment from being uploaded again.
constexpr std::int64_t kForgetMeshAfterFrames = 300;

// Attribute slots shared by the lit and the depth programs.
constexpr GLuint kPosition = 0, kNormal = 1, kWorld = 2 /* 2..5 */, kNormalMatrix = 6 /* 6..8 */, kColor = 9,
                 kEmission = 10;

// The locations written here must match kPosition to kEmission, because the attributes are set up
// by number and never looked up by name. The normal matrix arrives as three separate columns in
// slots 6 to 8.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iWorld;
layout(location = 6) in vec3 iN0;
layout(location = 7) in vec3 iN1;
layout(location = 8) in vec3 iN2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec4 vLight;
void main() {
    vec4 world = iWorld * vec4(aPosition, 1.0);
    vNormal = mat3(iN0, iN1, iN2) * aNormal;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Shadow: 3 x 3 percentage-closer filtering of the sun's depth map; surfaces facing away from the
// sun are in their own shade and skip the lookup.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec4 vLight;
uniform sampler2DShadow uShadow;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTexel;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    float lit = 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (diffuse > 0.0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
        float bias = uTexel * (1.0 + 2.0 * (1.0 - diffuse));
        float sum = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                sum += texture(uShadow, vec3(p.xy + vec2(x, y) * uTexel, p.z - bias));
        lit = sum / 9.0;
    }
    vec3 color = vColor.rgb * (uAmbient + uLightColor * diffuse * lit) + vEmission;
    fragColor = vec4(color, vColor.a);
}
)";

// Uses the same slots for position and world matrix as the lit program, so one vertex array per
// geometry serves both passes. The other enabled attributes are simply not read.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iWorld;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (iWorld * vec4(aPosition, 1.0));
}
)";

// Nothing to output: the shadow framebuffer has only a depth attachment, and depth is written
// without the shader's help.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The corner is added after the view transform, along the camera's own x and y, which is what
// keeps the quad facing the camera. Corners run from -1 to 1 and are scaled by half the size, so a
// size of 2 reaches 1 unit to each side.
constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 center = uView * vec4(iCenterSize.xyz, 1.0);
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uProjection * (center + vec4(aCorner * iCenterSize.w * 0.5, 0.0, 0.0));
}
)";

// The quad's corners lie about 1.41 from its centre, so discarding everything beyond 1 cuts it
// down to a disc.
constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(1.0, 0.6, r));
}
)";

// Expects a view space that looks down -z and maps the near plane to -1 and the far plane to 1.
// With planes at 1 and 7, a point at z = -4 comes out as 4/3 - 4/3 = 0, the middle of the range.
// The box is centred on the view axis, so x and y need no shift.
Matrix4 Orthographic(float halfWidth, float halfHeight, float nearClip, float farClip) {
    Matrix4 m = Matrix4::Identity();
    m(0, 0) = 1.0f / halfWidth;
    m(1, 1) = 1.0f / halfHeight;
    m(2, 2) = -2.0f / (farClip - nearClip);
    m(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return m;
}

// Points the per-instance attributes at a batch that starts `offset` bytes into the instance
// buffer. OpenGL 3.3 has no draw call that takes a first instance, so the pointers move instead.
// They are recorded in the bound vertex array and refer to whatever buffer is bound to
// GL_ARRAY_BUFFER, so both must be bound before the call.
void SetInstanceAttributes(std::size_t offset) {
    const GLsizei stride = sizeof(InstanceData);
    const auto at = [&](std::size_t field) { return reinterpret_cast<void*>(offset + field); };
    // A mat4 attribute fills four consecutive slots, one per 16-byte column: column 2 goes to slot
    // 4, 32 bytes into the matrix.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kWorld + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, world) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, normal) + c * 12));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    glVertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, emission)));
}

}  // namespace

GlRenderBackend::GlRenderBackend()
    : lit_(kLitVertex, kLitFragment),
      depth_(kDepthVertex, kDepthFragment),
      particles_(kParticleVertex, kParticleFragment),
      ui_(std::make_unique<GlUiRenderer>()) {
    // Must exist before the first Upload(), which ties this buffer to each geometry's vertex
    // array.
    glGenBuffers(1, &instanceBuffer_);
    // The array is indexed by the numeric value of ShapeKind here and again when drawing, so the
    // built-in shapes have to be the first values of that enum.
    for (int s = 0; s < static_cast<int>(primitives_.size()); ++s) {
        const PrimitiveGeometry g = PrimitiveGeometry::Build(static_cast<ShapeKind>(s));
        primitives_[s] = Upload(g.positions, g.normals, g.indices);
    }

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing depths instead of the depth itself, as the
    // shader's sampler2DShadow requires.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so the draw and read buffers must be none for the framebuffer
    // to count as complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // A program keeps its uniform values, so these two constants are set only once. Unit 1 is
    // where DrawRenderers() binds the shadow map.
    lit_.Use();
    glUniform1i(lit_.Uniform("uShadow"), 1);
    glUniform1f(lit_.Uniform("uTexel"), 1.0f / kShadowMapSize);

    // Two triangles that make up the quad. Attribute 0 steps through these corners per vertex,
    // while attributes 1 and 2 step once per sprite because of their divisor of 1.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleQuad_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

// The context must outlive this whole object, not just this body: the three shader programs are
// members and delete themselves after it has run.
GlRenderBackend::~GlRenderBackend() {
    ui_.reset();
    for (Geometry& g : primitives_) Free(g);
    for (auto& [id, g] : meshes_) Free(g);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteBuffers(1, &particleQuad_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
}

// Interleaves positions and normals, 6 floats per vertex, and records the complete vertex layout,
// including the instance slots, in a new vertex array. The caller owns the result and releases it
// with Free().
GlRenderBackend::Geometry GlRenderBackend::Upload(const std::vector<Vector3>& positions,
                                                  const std::vector<Vector3>& normals,
                                                  const std::vector<std::uint32_t>& indices) {
    Geometry g;
    std::vector<float> vertices;
    vertices.reserve(positions.size() * 6);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // A normal list shorter than the positions is topped up with straight-up normals, so the
        // vertex layout stays the same.
        const Vector3 n = i < normals.size() ? normals[i] : Vector3{0, 1, 0};
        vertices.insert(vertices.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    glGenBuffers(1, &g.indexBuffer);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // The index buffer binding belongs to the vertex array, so it has to be made while that array
    // is bound and left in place until it is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Slots 2 to 10 advance once per instance rather than per vertex.
    for (GLuint a = kWorld; a <= kEmission; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    SetInstanceAttributes(0);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(indices.size());
    return g;
}

// Clearing the struct makes a second call harmless, since GL ignores deletes of name 0.
void GlRenderBackend::Free(Geometry& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertexBuffer);
    glDeleteBuffers(1, &g.indexBuffer);
    g = {};
}

// A mesh without normals gets flat ones: each triangle's corners are split off.
GlRenderBackend::Geometry& GlRenderBackend::MeshGeometry(const Mesh& mesh) {
    // The lookup goes by id alone: while an entry is cached, changed mesh data would show only
    // under a new id.
    auto it = meshes_.find(mesh.Id());
    if (it != meshes_.end()) return it->second;
    Geometry g;
    if (!mesh.normals.empty()) {
        g = Upload(mesh.vertices, mesh.normals, mesh.indices);
    } else {
        std::vector<Vector3> positions, normals;
        std::vector<std::uint32_t> indices;
        // Stops before an incomplete last triangle: 7 indices give 2 triangles and the seventh is
        // ignored.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vector3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                          c = mesh.vertices[mesh.indices[i + 2]];
            const Vector3 n = Vector3::Cross(c - a, b - a).Normalized();  // outward in a left-handed world
            for (Vector3 p : {a, b, c}) {
                // Taken before the corner is added, so each index names its own new vertex. A quad
                // of 4 vertices and 6 indices becomes 6 vertices, which lets its two triangles
                // carry different normals.
                indices.push_back(static_cast<std::uint32_t>(positions.size()));
                positions.push_back(p);
                normals.push_back(n);
            }
        }
        g = Upload(positions, normals, indices);
    }
    return meshes_.emplace(mesh.Id(), g).first->second;
}

void GlRenderBackend::BeginFrame(const FrameView& view) {
    view_ = view;
    // Counted even when there is no camera; the age of cached meshes is measured against it.
    ++frame_;
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, std::max(1, view.screen.width), std::max(1, view.screen.height));
    // Clearing obeys both the scissor box and the depth mask, so state left over from an earlier
    // pass could leave part of the screen or the old depth in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color c = view.hasCamera ? view.clearColor : Color{0, 0, 0, 1};
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Fits the sun's box around the sphere that bounds the drawn items. With a radius of 10 the eye
// sits 20 from the centre, the sphere spans depths 10 to 30, and the planes at 5 and 35 leave a
// margin on both sides.
Matrix4 GlRenderBackend::LightViewProjection(const DrawBounds& bounds) const {
    Vector3 dir = view_.light.direction.Normalized();
    // A normalised direction has a squared length of 1, so less than 0.5 means there was no
    // direction to normalise; the sun then shines straight down.
    if (dir.SqrMagnitude() < 0.5f) dir = {0, -1, 0};
    const float r = bounds.radius;
    const Vector3 eye = bounds.center - dir * (r * 2);
    // An up vector nearly parallel to the view direction would leave LookAt() without a stable
    // sideways axis.
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3::Up();
    return Orthographic(r, r, r * 0.5f, r * 3.5f) * Matrix4::LookAt(eye, bounds.center, up);
}

void GlRenderBackend::DrawRenderers(std::span<const RenderItem> items) {
    if (!view_.hasCamera) return;
    batcher_.Build(items);
    const auto batches = batcher_.Batches();
    stats_.batches = static_cast<int>(batches.size());

    // Every batch's instances in one buffer, one after another.
    std::size_t bytes = 0;
    for (const InstanceBatch* b : batches) bytes += b->instances.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (bytes > instanceCapacity_) {
        // Grows at least twofold to keep reallocations rare: from a capacity of 1000, a need of
        // 1100 gives 2000 and a need of 5000 gives 5000.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Asking for storage of the same size again lets the driver hand out fresh memory instead
        // of waiting for earlier draws that still read the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);  // orphan
    }
    std::size_t offset = 0;
    for (const InstanceBatch* b : batches) {
        const std::size_t size = b->instances.size() * sizeof(InstanceData);
        if (size)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                            b->instances.data());
        offset += size;
    }

    const auto geometry = [&](const InstanceBatch& b) -> Geometry& {
        Geometry& g =
            b.shape == ShapeKind::Mesh ? MeshGeometry(*b.mesh) : primitives_[static_cast<int>(b.shape)];
        // The stamp is what keeps a mesh from being freed by the sweep at the end of
        // DrawRenderers().
        g.lastDrawn = frame_;
        return g;
    };
    const auto draw = [&](const InstanceBatch& b, Geometry& g, std::size_t at) {
        glBindVertexArray(g.vao);
        // GL_ARRAY_BUFFER is not part of the vertex array's state, so binding the array does not
        // bring the instance buffer back.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        SetInstanceAttributes(at);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        ++stats_.drawCalls;
    };

    const DrawBounds& bounds = batcher_.Bounds();
    // With empty bounds the shadow map is cleared but nothing is drawn into it, so no surface is
    // shaded by it and the identity matrix does no harm.
    const Matrix4 lightViewProjection = bounds.empty ? Matrix4::Identity() : LightViewProjection(bounds);

    // The sun's depth, from opaque things only (glass and ghosts cast no shadow).
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the sun. Together with the bias in the lit shader
    // this keeps surfaces from casting speckled shadows on themselves.
    glPolygonOffset(1.5f, 3.0f);
    if (!bounds.empty) {
        depth_.Use();
        glUniformMatrix4fv(depth_.Uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection.Data());
        offset = 0;
        for (const InstanceBatch* b : batches) {
            if (!b->blended) draw(*b, geometry(*b), offset);
            // Advances past blended batches as well, because their instances occupy space in the
            // buffer even though this pass skips them.
            offset += b->instances.size() * sizeof(InstanceData);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const Rect& px = view_.pixelRect;
    glViewport(static_cast<GLint>(px.x), static_cast<GLint>(px.y),
               std::max(1, static_cast<GLsizei>(px.width)), std::max(1, static_cast<GLsizei>(px.height)));
    lit_.Use();
    const Matrix4 viewProjection = view_.projection * view_.view;
    glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.Data());
    glUniformMatrix4fv(lit_.Uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection.Data());
    const Vector3 toLight = (view_.light.direction * -1.0f).Normalized();
    glUniform3f(lit_.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(lit_.Uniform("uLightColor"), view_.light.color.r, view_.light.color.g, view_.light.color.b);
    glUniform3f(lit_.Uniform("uAmbient"), view_.light.ambient.r, view_.light.ambient.g,
                view_.light.ambient.b);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Unit 0 is made active again so that later texture binds do not replace the shadow map on
    // unit 1.
    glActiveTexture(GL_TEXTURE0);

    offset = 0;
    for (const InstanceBatch* b : batches) {
        // Closed primitives hide their back faces; planes and meshes may be seen from either side.
        const bool closed = b->shape != ShapeKind::Plane && b->shape != ShapeKind::Mesh;
        if (closed)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // Nothing inside the loop switches blending off or depth writes back on, so Batches() has
        // to list the opaque batches before the blended ones. Blended surfaces write no depth, so
        // they do not hide what is drawn after them.
        if (b->blended) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        draw(*b, geometry(*b), offset);
        offset += b->instances.size() * sizeof(InstanceData);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);

    // GPU copies of meshes nobody drew for a while (a previous level's ground).
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Runs after the draws have stamped their meshes. One last drawn in frame 100 survives
        // through frame 399 and is freed in frame 400.
        if (frame_ - it->second.lastDrawn < kForgetMeshAfterFrames) {
            ++it;
            continue;
        }
        Free(it->second);
        it = meshes_.erase(it);
    }
    stats_.meshesOnGpu = meshes_.size();
}

void GlRenderBackend::DrawParticles(std::span<const ParticleSprite> sprites) {
    if (!view_.hasCamera || sprites.empty()) return;
    // Packed as centre + size, colour: 8 floats each, written straight into the mapped buffer.
    const std::size_t bytes = sprites.size() * 8 * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    if (bytes > particleCapacity_) particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
    auto* out = static_cast<float*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                                     GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
    // If mapping fails, the particles are left out of this frame and the rest goes on.
    if (!out) return;
    for (const ParticleSprite& s : sprites) {
        *out++ = s.position.x;
        *out++ = s.position.y;
        *out++ = s.position.z;
        *out++ = s.size;
        *out++ = s.color.r;
        *out++ = s.color.g;
        *out++ = s.color.b;
        *out++ = s.color.a;
    }
    // GL may not draw from a buffer while it is mapped this way, so this has to come before the
    // draw call.
    glUnmapBuffer(GL_ARRAY_BUFFER);

    const Rect& px = view_.pixelRect;
    glViewport(static_cast<GLint>(px.x), static_cast<GLint>(px.y),
               std::max(1, static_cast<GLsizei>(px.width)), std::max(1, static_cast<GLsizei>(px.height)));
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by solid things but not by one another; they blend in the order given,
    // as nothing here sorts them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particles_.Use();
    glUniformMatrix4fv(particles_.Uniform("uView"), 1, GL_FALSE, view_.view.Data());
    glUniformMatrix4fv(particles_.Uniform("uProjection"), 1, GL_FALSE, view_.projection.Data());
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::DrawUI(const UiDrawData& ui) {
    // Gets the whole screen rather than the camera's rectangle, and is not skipped when there is
    // no camera.
    ui_->Draw(ui, view_.screen);
    stats_.drawCalls += ui_->LastDrawCalls();
}

void GlRenderBackend::EndFrame() {
    glBindVertexArray(0);
    glUseProgram(0);
}

std::vector<std::uint8_t> GlRenderBackend::ReadPixels(ScreenSize size) const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(size.width) * size.height * 4);
    if (rows.empty()) return rows;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Reads the back buffer, so it must run before the window swaps; the contents are undefined
    // afterwards.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images store the top row first.
    const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
    // Swaps each row with its mirror row up to the middle: with 5 rows, 0 trades with 4 and 1 with
    // 3, and row 2 stays.
    for (int y = 0; y < size.height / 2; ++y)
        std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((size.height - 1 - y) * stride));
    return rows;
}

}  // namespace engine
