#pragma once
// A linked GLSL program (OpenGL 3.3 core). Compile or link failures throw std::runtime_error with
// the driver's log: our shaders are fixed, so a failure is a broken driver or a programming error.
#include <string_view>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);  // needs a current context
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned Id() const { return id_; }
    void Use() const;
    // -1 for a uniform the compiler removed (setting it is then a no-op, as in GL).
    int Uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

}  // namespace engine
