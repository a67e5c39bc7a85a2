#pragma once
// The one texture the UI draws from: the fonts (DejaVu Sans regular and bold, through ImGui's
// font atlas) and every sprite of SpriteArt.h packed into the same picture, so a whole frame of
// UI is one texture. Built once per process on first use (no GL needed: the pixels stay here and
// the render backend uploads them, see UiTexture).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/FrameData.h"
#include "engine/ui/SpriteArt.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

// Where a sprite lies in the atlas. UVs have ImGui's orientation (v = 0 at the top).
struct Sprite {
    std::string_view name;
    Vector2 uvMin, uvMax;  // uvMin is the top-left corner
    Vector2 size;          // pixels
    SpriteBorder border;   // pixels
};

enum class UiFont : std::uint8_t { Regular, Bold, Tools };

class UiAtlas {
public:
    static constexpr std::uint32_t kTextureId = 1;
    static constexpr const char* kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Sizes the fonts are baked at; texts draw at any size from them.
    static constexpr float kTextBakeSize = 48;
    static constexpr float kToolsBakeSize = 17;

    // The process's atlas, built on first call.
    static UiAtlas& Shared();

    ImFontAtlas& Fonts() const { return *atlas_; }
    ImFont* Font(UiFont font) const;
    // Null for an unknown name.
    const Sprite* FindSprite(std::string_view name) const;
    // The white pixel: untextured shapes sample it.
    Vector2 WhiteUv() const { return whiteUv_; }
    const UiTexture& Texture() const { return texture_; }

    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

private:
    UiAtlas();
    ~UiAtlas();

    ImFontAtlas* atlas_;
    ImFont* fonts_[3] = {};
    std::vector<Sprite> sprites_;
    Vector2 whiteUv_;
    UiTexture texture_;
};

}  // namespace engine
