#pragma once
// A frame read back from the GL backend (RGBA rows from the top, as ReadPixels gives them): one
// pixel by screen point, and the frame written as an opaque PNG for a person to look at (into
// SHELTERLINE_TEST_SHOTS when set). Tests that include this link stb.
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Screen.h"

namespace testsupport {

struct Pixel {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// `p` in pixels from the bottom-left.
inline Pixel PixelAt(const std::vector<std::uint8_t>& pixels, engine::ScreenSize s, engine::Vector2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, s.width - 1);
    const int y = std::clamp(s.height - 1 - static_cast<int>(p.y), 0, s.height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

// Returns whether the file was written.
inline bool SaveShot(const std::vector<std::uint8_t>& pixels, engine::ScreenSize s,
                     const std::filesystem::path& fallbackDir, const char* name) {
    const char* dir = std::getenv("SHELTERLINE_TEST_SHOTS");
    const std::filesystem::path out = dir ? std::filesystem::path(dir) : fallbackDir;
    std::vector<std::uint8_t> opaque = pixels;
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    return stbi_write_png((out / name).c_str(), s.width, s.height, 4, opaque.data(), s.width * 4) != 0;
}

}  // namespace testsupport
