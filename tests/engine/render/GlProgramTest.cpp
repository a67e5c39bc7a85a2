// Building shader programs in a real context (private X server): a failed compile or link throws
// with the driver's log and leaves no shader or program object behind, and a built program keeps
// only itself.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/GlProgram.h"
#include "tests/support/VirtualDisplay.h"

namespace engine {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0); }
)";
constexpr const char* kBroken = "#version 330 core\nvoid main() { this is not glsl }\n";
// Compiles, but a program needs a main in each stage: only the link fails.
constexpr const char* kNoMain = "#version 330 core\nout vec4 colour;\nvoid Paint() { colour = vec4(1.0); }\n";

class GlProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display_.Running()) GTEST_SKIP() << display_.Why();
        display_.UseForThisProcess();
        WindowSettings settings;
        settings.size = {64, 64};
        settings.vsync = false;
        window_ = std::make_unique<Window>(settings);
    }
    // Shaders and programs share one name space; the names handed out here stay small.
    static std::set<GLuint> LiveObjects() {
        std::set<GLuint> live;
        for (GLuint name = 1; name < 4096; ++name)
            if (glIsShader(name) || glIsProgram(name)) live.insert(name);
        return live;
    }

    testsupport::VirtualDisplay display_;
    std::unique_ptr<Window> window_;
};

TEST_F(GlProgramTest, AFailedCompileOrLinkThrowsItsLogAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* message;
    };
    const Case cases[] = {
        {"broken vertex shader", kBroken, kFragment, "shader does not compile: "},
        {"broken fragment shader after a good vertex shader", kVertex, kBroken, "shader does not compile: "},
        {"both compile, the link fails", kVertex, kNoMain, "shader program does not link: "},
    };
    const std::set<GLuint> before = LiveObjects();
    for (const Case& c : cases) {
        try {
            GlProgram program(c.vertex, c.fragment);
            ADD_FAILURE() << c.what << ": no throw";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.what << ": " << message;
            EXPECT_GT(message.size(), std::string(c.message).size()) << c.what << ": the driver's log";
        }
        EXPECT_EQ(LiveObjects(), before) << c.what;
    }
}

TEST_F(GlProgramTest, ABuiltProgramKeepsOnlyItselfAndGoesWithItsOwner) {
    const std::set<GLuint> before = LiveObjects();
    {
        GlProgram program(kVertex, kFragment);
        ASSERT_NE(program.Id(), 0u);
        std::set<GLuint> expected = before;
        expected.insert(program.Id());
        EXPECT_EQ(LiveObjects(), expected) << "its shaders are freed once linked";
        GlProgram moved = std::move(program);
        EXPECT_EQ(program.Id(), 0u);
        EXPECT_EQ(LiveObjects(), expected);
    }
    EXPECT_EQ(LiveObjects(), before);
}

}  // namespace
}  // namespace engine
