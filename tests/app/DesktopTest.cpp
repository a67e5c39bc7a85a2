// The program with a window, on a private X server: the real game scene drawn into a screenshot,
// and an installed copy that runs from anywhere with the content installed beside it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using testsupport::Quote;

struct Image {
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
    explicit Image(const std::filesystem::path& file) {
        int channels = 0;
        pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    }
    ~Image() { stbi_image_free(pixels); }
    const unsigned char* At(int x, int y) const {
        return pixels + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

TEST(Desktop, TheGameSceneIsDrawnIntoAScreenshotOrTheProgramSaysWhyNot) {
    testsupport::VirtualDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Why();
    testsupport::TempDir dir;
    const auto shot = dir.Path() / "game.png";
    const auto r = testsupport::RunProgram(
        "DISPLAY=" + display.Name() + " " + SHELTERLINE_BINARY,
        "--screenshot " + Quote(shot) + " --frames 3 --size 90x160 --data-dir " + Quote(dir.Path() / "d"));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("First frame drawn"), std::string::npos) << r.output;
    Image image(shot);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.width, 90);
    EXPECT_EQ(image.height, 160);
    const unsigned char* field = image.At(20, 80);  // beside the road, halfway up: the battlefield's grass
    EXPECT_GT(field[1], field[0] + 20) << "green ground under the camera";
    EXPECT_GT(field[1], field[2] + 20);

    const auto bad =
        testsupport::RunProgram("DISPLAY=" + display.Name() + " " + SHELTERLINE_BINARY,
                                "--screenshot " + Quote(dir.Path() / "no" / "such" / "x.png") +
                                    " --frames 1 --size 90x160 --data-dir " + Quote(dir.Path() / "d"));
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("could not write the screenshot"), std::string::npos) << bad.output;

    // A driver that offers less than OpenGL 3.3 (Mesa told to pretend so).
    const auto old = testsupport::RunProgram(
        "DISPLAY=" + display.Name() + " MESA_GL_VERSION_OVERRIDE=3.0 " + SHELTERLINE_BINARY,
        "--frames 1 --data-dir " + Quote(dir.Path() / "old"));
    EXPECT_EQ(old.code, 2) << old.output;
    EXPECT_NE(old.output.find("OpenGL 3.3 core is not available"), std::string::npos) << old.output;
    EXPECT_NE(old.output.find("--headless"), std::string::npos) << old.output;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "old")) << "nothing of the player's data is touched";
}

TEST(Desktop, AnInstalledCopyRunsFromAnywhereWithItsOwnContent) {
    testsupport::TempDir dir;
    const auto prefix = dir.Path() / "prefix";
    auto r = testsupport::RunProgram(
        "cmake", "--install " + Quote(SHELTERLINE_BUILD_DIR) + " --prefix " + Quote(prefix));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "applications" / "shelterline.desktop"));
    EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" /
                                        "shelterline.png"));
    r = testsupport::RunProgram("cd / && " + Quote(prefix / "bin" / "shelterline"),
                                "--headless --frames 3 --data-dir " + Quote(dir.Path() / "d"));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Content from " + (prefix / "share" / "shelterline").string()), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Scene 'Game' loaded"), std::string::npos) << r.output;
}

}  // namespace
