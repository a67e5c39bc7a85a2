/*
 * Packs the fonts and painted sprites into one RGBA picture and records where each sprite landed.
 * The constructor does all the work in a fixed order: reserve space, build the atlas, then paint
 * into its pixels. Nothing changes the sprite list afterwards, so pointers from FindSprite stay
 * valid as long as the atlas.
 */
#include "engine/ui/UiAtlas.h"

#include <imgui.h>

#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

ImFont* AddFont(ImFontAtlas& atlas, const char* file, float size) {
    // Tested first so that a missing font costs only a warning and the default font, since ImGui
    // treats an unreadable font file as an error.
    if (!std::filesystem::exists(file)) {
        Log::Warning("UI font {} not found (package fonts-dejavu-core); texts use the built-in font", file);
        ImFontConfig config;
        config.SizePixels = size;
        return atlas.AddFontDefault(&config);
    }
    ImFontConfig config;
    // Large glyphs gain nothing from horizontal oversampling; it would only grow the texture.
    config.OversampleH = size > 24 ? 1 : 2;
    config.OversampleV = 1;
    return atlas.AddFontFromFileTTF(file, size, &config, atlas.GetGlyphRangesCyrillic());
}

}  // namespace

UiAtlas& UiAtlas::Shared() {
    // A function-local static: built once, on the first call, even if several threads arrive
    // together.
    static UiAtlas atlas;
    return atlas;
}

UiAtlas::UiAtlas() : atlas_(IM_NEW(ImFontAtlas)()) {
    ImFontAtlas& atlas = *atlas_;
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    // The first font is ImGui's default: the developer panel and console use it.
    fonts_[static_cast<int>(UiFont::Tools)] = AddFont(atlas, kRegularFontFile, kToolsBakeSize);
    fonts_[static_cast<int>(UiFont::Regular)] = AddFont(atlas, kRegularFontFile, kTextBakeSize);
    fonts_[static_cast<int>(UiFont::Bold)] = AddFont(atlas, kBoldFontFile, kTextBakeSize);

    const std::span<const SpriteRecipe> recipes = SpriteRecipes();
    // rects[i] is the ImGui rectangle index of recipes[i]; the positions exist only after Build.
    std::vector<int> rects;
    rects.reserve(recipes.size());
    // One pixel of padding on each side keeps bilinear filtering from bleeding neighbours in.
    for (const SpriteRecipe& r : recipes)
        rects.push_back(atlas.AddCustomRectRegular(r.width + 2, r.height + 2));
    atlas.Build();
    // After the build, which clears it.
    atlas.TexID = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(kTextureId));

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // The pixel buffer belongs to the ImGui atlas, so texture_ is valid only while atlas_ lives
    // and its texture data is kept.
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    const float tw = static_cast<float>(width), th = static_cast<float>(height);
    sprites_.reserve(recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const SpriteRecipe& r = recipes[i];
        const ImFontAtlasCustomRect& rect = *atlas.GetCustomRectByIndex(rects[i]);
        SpriteBitmap bitmap(r.width, r.height);
        r.paint(bitmap);
        const std::vector<std::uint8_t>& src = bitmap.Pixels();
        // Copy with the edge pixels repeated into the padding.
        for (int y = -1; y <= r.height; ++y) {
            // Row -1 reads row 0 and row r.height reads the last one; columns work alike. Both
            // pictures store the top row first, so no flip is needed.
            const int sy = std::clamp(y, 0, r.height - 1);
            for (int x = -1; x <= r.width; ++x) {
                const int sx = std::clamp(x, 0, r.width - 1);
                unsigned char* dst = pixels + ((rect.Y + 1 + y) * width + rect.X + 1 + x) * 4;
                std::memcpy(dst, &src[(static_cast<std::size_t>(sy) * r.width + sx) * 4], 4);
            }
        }
        Sprite s;
        s.name = r.name;
        // The UVs leave the padding out: a 64-pixel-wide sprite reserves 66, and with rect.X = 10
        // it spans texels 11 to 75.
        s.uvMin = {(rect.X + 1) / tw, (rect.Y + 1) / th};
        s.uvMax = {(rect.X + 1 + r.width) / tw, (rect.Y + 1 + r.height) / th};
        s.size = {static_cast<float>(r.width), static_cast<float>(r.height)};
        s.border = r.border;
        sprites_.push_back(s);
    }
    whiteUv_ = {atlas.TexUvWhitePixel.x, atlas.TexUvWhitePixel.y};
    texture_ = {kTextureId, 1, width, height, pixels};
}

UiAtlas::~UiAtlas() {
    IM_DELETE(atlas_);
}

ImFont* UiAtlas::Font(UiFont font) const {
    return fonts_[static_cast<int>(font)];
}

const Sprite* UiAtlas::FindSprite(std::string_view name) const {
    for (const Sprite& s : sprites_)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace engine
