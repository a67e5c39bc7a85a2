// The program with a window, on a private X server: the real game scene drawn into a screenshot,
// and an installed copy that runs from anywhere with the content installed beside it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using testsupport::Quote;

// The window tests run the program on a virtual X display, have it save a PNG and load that
// through Image to check pixels; without a display they skip and give the reason. Image asks stb
// for four channels whatever the file holds, so At can step four bytes per pixel, and it frees the
// buffer when it goes out of scope. A failed load leaves pixels null, so tests check it before
// calling At, which expects coordinates inside the picture. The install test runs headless and
// needs no display.
struct Image {
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
    explicit Image(const std::filesystem::path& file) {
        int channels = 0;
        pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    }
    ~Image() { stbi_image_free(pixels); }
    const unsigned char* At(int x, int y) const {
        // The row is widened before the multiplication, so the offset is computed as std::size_t.
        // In a picture 90 wide, At(20, 80) is (80 * 90 + 20) * 4 = 28880 bytes in.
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
    // The margin of 20 rules out grey, black and white, where the channels are about equal. The
    // sum is done in int, so a red value near 255 does not wrap.
    EXPECT_GT(field[1], field[0] + 20) << "green ground under the camera";
    EXPECT_GT(field[1], field[2] + 20);

    // The parent folders no/such do not exist, so the picture cannot be written, and the run has
    // to report that by code 2 and a message.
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
    // The folder name is new to this run, so its absence shows that the OpenGL version is checked
    // before the store is created.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "old")) << "nothing of the player's data is touched";
}

// Level 1 played in the window by the built-in player through the same pointer a mouse drives; the
// run ends on the victory window, which the screenshot shows whole: its green continue button with
// light caption pixels on it, the yellow title above it on the dark panel.
TEST(Desktop, TheAutoplayerWinsTheFirstLevelInTheWindowAndEndsOnTheVictoryWindow) {
    testsupport::VirtualDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Why();
    testsupport::TempDir dir;
    const auto shot = dir.Path() / "victory.png";
    const auto r = testsupport::RunProgram("DISPLAY=" + display.Name() + " " + SHELTERLINE_BINARY,
                                           "--autoplay --levels 1 --seed 1 --screenshot " + Quote(shot) +
                                               " --size 180x320 --data-dir " + Quote(dir.Path() / "d"));
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_NE(r.output.find("level 1 won"), std::string::npos) << r.output;
    Image image(shot);
    ASSERT_NE(image.pixels, nullptr);
    ASSERT_EQ(image.width, 180);

    // Green must be bright and also stand well clear of red and blue: (90, 180, 60) passes, while
    // a pale (170, 200, 160) fails because it leads red by only 30.
    const auto green = [](const unsigned char* p) {
        return p[1] > 140 && p[1] > p[0] + 60 && p[1] > p[2] + 50;
    };
    // The box starts inside out, so the first match sets all four sides. Without a match right
    // stays -1, which the assertion below catches before the box is used.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (green(image.At(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no green button";
    // The box spans every matching pixel in the picture, so one stray match far from the button
    // would stretch it past the upper limits. The difference is one less than the pixel count: 51
    // to 149 here means 52 to 150 columns of 180.
    EXPECT_GT(right - left, 50) << "a button's width, not a stray pixel";
    EXPECT_LT(right - left, 150);
    EXPECT_GT(bottom - top, 12);
    EXPECT_LT(bottom - top, 60);
    int caption = 0;
    // Caption pixels need red and blue above 200. Such a pixel cannot pass as green, which would
    // take a green value above 260, so the two counts never share a pixel.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            caption += image.At(x, y)[0] > 200 && image.At(x, y)[2] > 200 ? 1 : 0;
    EXPECT_GT(caption, 20) << "the button's caption";

    int title = 0, panel = 0, above = 0;
    // Looks at up to 130 rows above the button, in its own columns, and stops four rows short so
    // that the button's edge is not counted. The max keeps the scan inside the picture when the
    // button sits high.
    for (int y = std::max(0, top - 130); y < top - 4; ++y)
        for (int x = left; x <= right; ++x, ++above) {
            const unsigned char* p = image.At(x, y);
            title += p[0] > 200 && p[1] > 150 && p[2] < 110 ? 1 : 0;
            panel += p[2] > p[0] + 15 && p[0] < 90 ? 1 : 0;
        }
    EXPECT_GT(title, 20) << "the yellow title";
    // above counts each scanned pixel, so the panel has to fill more than half of the area, title
    // included.
    EXPECT_GT(panel, above / 2) << "the dark blue panel behind them";
}

TEST(Desktop, AnInstalledCopyRunsFromAnywhereWithItsOwnContent) {
    testsupport::TempDir dir;
    const auto prefix = dir.Path() / "prefix";
    // Installs what the build folder already holds, and --prefix sends it into the TempDir instead
    // of the configured place.
    auto r = testsupport::RunProgram(
        "cmake", "--install " + Quote(SHELTERLINE_BUILD_DIR) + " --prefix " + Quote(prefix));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "applications" / "shelterline.desktop"));
    EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" /
                                        "shelterline.png"));
    // Starting from / means that no path relative to the source or build folder can lead to the
    // content; the message checked below must name the installed copy.
    r = testsupport::RunProgram("cd / && " + Quote(prefix / "bin" / "shelterline"),
                                "--headless --frames 3 --data-dir " + Quote(dir.Path() / "d"));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Content from " + (prefix / "share" / "shelterline").string()), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Scene 'Game' loaded"), std::string::npos) << r.output;
}

}  // namespace
