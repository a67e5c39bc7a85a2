#pragma once
// The size of the screen (the drawable surface) in pixels. The window sets it from its drawable
// size; headless runs keep the default or take a setting ("--screen 1080x1920"). The default is a
// phone held upright, which is what the game's layouts are authored for.
//
// It lives with input because pointer positions are validated against it; the camera reads it for
// its aspect ratio.
#include <optional>
#include <string_view>

#include "engine/core/Rect.h"

namespace engine {

struct ScreenSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const ScreenSize&) const = default;
};

class Screen {
public:
    static constexpr ScreenSize kDefault{1080, 1920};
    static constexpr int kMaxSide = 16384;

    static int Width();
    static int Height();
    static ScreenSize Size();
    // Sides must be in [1, kMaxSide]; anything else is refused with a warning and changes nothing.
    static bool SetSize(int width, int height);
    static bool SetSize(ScreenSize size) { return SetSize(size.width, size.height); }
    // The whole screen as a pixel rectangle from the bottom-left: {0, 0, Width, Height}.
    static Rect PixelRect();
    // "1080x1920" (also "1080X1920"); nullopt for anything else or sides out of range.
    static std::optional<ScreenSize> ParseSize(std::string_view text);
    // Back to the default size (tests, a new run).
    static void Reset();
};

}  // namespace engine
