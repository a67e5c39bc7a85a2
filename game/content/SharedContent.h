#pragma once
// Reads and validates every shared content asset the game keeps for the whole run: the balance,
// both level lists (and every level they name), the entity data, links and icon maps, and the
// publisher settings. The program calls it before it opens the player's data, so broken content
// stops the game without touching the store. Throws engine::ContentError naming the file and the
// JSON path. Assets already read stay as they are.
namespace game {

void LoadSharedContent();

}  // namespace game
