// Draws the game's icon (our own art: sky, field, the Shelter and a drawn stroke of units) and
// writes it as a PNG: shelterline-icon OUT.png [SIZE]. The build runs it; the install ships it.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Coverage of a rounded square of half-size 0.46 and corner radius 0.18 (coordinates -0.5..0.5).
float RoundedSquare(float x, float y, float pixel) {
    const float half = 0.46f, radius = 0.18f;
    const float qx = std::max(std::abs(x) - (half - radius), 0.0f),
                qy = std::max(std::abs(y) - (half - radius), 0.0f);
    const float d = std::sqrt(qx * qx + qy * qy) - radius;
    return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

// Colour of the picture at (x, y) in -0.5..0.5, y down.
Rgba Picture(float x, float y) {
    const Rgba skyTop{0.35f, 0.62f, 0.90f, 1}, skyLow{0.72f, 0.86f, 0.96f, 1};
    const Rgba field{0.42f, 0.64f, 0.28f, 1}, fieldNear{0.30f, 0.52f, 0.20f, 1};
    Rgba c = y < 0.08f ? Mix(skyTop, skyLow, (y + 0.5f) / 0.58f) : Mix(field, fieldNear, (y - 0.08f) / 0.42f);
    // The Shelter: a wall and a roof.
    if (x > -0.22f && x < 0.22f && y > -0.02f && y < 0.18f) c = {0.66f, 0.54f, 0.40f, 1};
    if (y > -0.16f && y <= -0.02f && std::abs(x) < 0.27f - (-0.02f - y) * 1.6f) c = {0.62f, 0.22f, 0.16f, 1};
    if (x > -0.05f && x < 0.05f && y > 0.07f && y < 0.18f) c = {0.30f, 0.22f, 0.16f, 1};  // door
    // A stroke drawn across the field, with a unit at each step.
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i) / 4.0f;
        const float ux = -0.3f + 0.6f * t, uy = 0.33f - 0.05f * std::sin(t * 3.14159f);
        const float dx = x - ux, dy = y - uy;
        if (dx * dx + dy * dy < 0.045f * 0.045f) c = {0.23f, 0.45f, 0.85f, 1};
        if (dx * dx + (dy + 0.055f) * (dy + 0.055f) < 0.025f * 0.025f) c = {0.94f, 0.82f, 0.69f, 1};
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: shelterline-icon OUT.png [SIZE]\n");
        return 2;
    }
    const int size = argc > 2 ? std::clamp(std::atoi(argv[2]), 16, 1024) : 256;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    const float pixel = 1.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // 4 x 4 samples per pixel for smooth edges.
            Rgba sum{0, 0, 0, 0};
            for (int s = 0; s < 16; ++s) {
                const float x =
                    (static_cast<float>(px) + (static_cast<float>(s % 4) + 0.5f) / 4) * pixel - 0.5f;
                const float y =
                    (static_cast<float>(py) + (static_cast<float>(s / 4) + 0.5f) / 4) * pixel - 0.5f;
                const Rgba c = Picture(x, y);
                const float a = RoundedSquare(x, y, pixel / 4);
                sum = {sum.r + c.r * a, sum.g + c.g * a, sum.b + c.b * a, sum.a + a};
            }
            unsigned char* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            const float alpha = sum.a / 16;
            const auto channel = [&](float v) {
                return static_cast<unsigned char>(std::clamp(alpha > 0 ? v / sum.a : 0.0f, 0.0f, 1.0f) * 255 +
                                                  0.5f);
            };
            out[0] = channel(sum.r);
            out[1] = channel(sum.g);
            out[2] = channel(sum.b);
            out[3] = static_cast<unsigned char>(alpha * 255 + 0.5f);
        }
    }
    if (!stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "shelterline-icon: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
