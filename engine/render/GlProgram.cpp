#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Shaders and programs report a failed step the same way: a status flag and an info log. The
// failed object is deleted before the throw.
void ThrowOnFailure(GLuint object, GLenum status, PFNGLGETSHADERIVPROC getStatus,
                    PFNGLGETSHADERINFOLOGPROC getLog, PFNGLDELETESHADERPROC destroy, const char* failure) {
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return;
    char log[2048] = {};
    getLog(object, sizeof log, nullptr, log);
    destroy(object);
    throw std::runtime_error(std::string(failure) + log);
}

// Owns a compiled shader until the program's constructor ends, whichever way it ends: a throw from
// the second shader or the link must not leave the first one behind in the context.
class Shader {
public:
    Shader(GLenum type, std::string_view source) : id_(glCreateShader(type)) {
        const char* text = source.data();
        const GLint length = static_cast<GLint>(source.size());
        glShaderSource(id_, 1, &text, &length);
        glCompileShader(id_);
        ThrowOnFailure(id_, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                       "shader does not compile: ");
    }
    ~Shader() { glDeleteShader(id_); }
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    GLuint Id() const { return id_; }

private:
    GLuint id_;
};
}  // namespace

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    const Shader vs(GL_VERTEX_SHADER, vertexSource);
    const Shader fs(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs.Id());
    glAttachShader(program, fs.Id());
    glLinkProgram(program);
    // Detached, the shaders go with their guards whether or not the link worked.
    glDetachShader(program, vs.Id());
    glDetachShader(program, fs.Id());
    // A constructor that throws runs no destructor: the failure deletes the program itself.
    ThrowOnFailure(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
                   "shader program does not link: ");
    id_ = program;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

}  // namespace engine
