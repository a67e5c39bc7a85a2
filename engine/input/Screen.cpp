/*
 * Holds one process-wide screen size and checks changes to it. SetSize and ParseSize share the
 * same side limits, but ParseSize only returns a size and leaves the stored one alone, so its
 * caller has to pass the result to SetSize for it to take effect.
 */
#include "engine/input/Screen.h"

#include <charconv>

#include "engine/core/Log.h"

namespace engine {

namespace {
ScreenSize g_size = Screen::kDefault;

bool ValidSide(int side) {
    return side >= 1 && side <= Screen::kMaxSide;
}
}  // namespace

int Screen::Width() {
    return g_size.width;
}
int Screen::Height() {
    return g_size.height;
}
ScreenSize Screen::Size() {
    return g_size;
}

bool Screen::SetSize(int width, int height) {
    if (!ValidSide(width) || !ValidSide(height)) {
        Log::Warning("Screen size {}x{} refused: each side must be 1 to {} pixels", width, height, kMaxSide);
        return false;
    }
    g_size = {width, height};
    return true;
}

Rect Screen::PixelRect() {
    return {0, 0, static_cast<float>(g_size.width), static_cast<float>(g_size.height)};
}

std::optional<ScreenSize> Screen::ParseSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view part, int& out) {
        if (part.empty()) return false;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // The number must fill its whole part: "1080x19x20", split at its first x, fails because
        // 19 is followed by another x. A number too large for int fails through ec.
        return ec == std::errc() && end == part.data() + part.size();
    };
    ScreenSize size;
    if (!number(text.substr(0, x), size.width) || !number(text.substr(x + 1), size.height))
        return std::nullopt;
    if (!ValidSide(size.width) || !ValidSide(size.height)) return std::nullopt;
    return size;
}

void Screen::Reset() {
    g_size = kDefault;
}

}  // namespace engine
