#pragma once
// The game's sprites, painted by code at start-up and addressed by name in content ("_sprite":
// "coin"). Nothing here is taken from elsewhere: every picture is a few distance-field shapes.
//
// Panels, circles and gradients are white so an image's colour tints them; icons carry their own
// colours (an image colour multiplies them). Sliced sprites have borders: the corners keep their
// size when the image stretches.
#include <span>
#include <string_view>

#include "engine/ui/SpriteBitmap.h"

namespace engine {

// Insets in sprite pixels that stay unstretched when drawn sliced.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct SpriteRecipe {
    std::string_view name;
    int width;
    int height;
    SpriteBorder border;
    void (*paint)(SpriteBitmap&);
};

// Every sprite the game has, in a fixed order.
std::span<const SpriteRecipe> SpriteRecipes();
// The recipe of `name`, or null.
const SpriteRecipe* FindSpriteRecipe(std::string_view name);

}  // namespace engine
