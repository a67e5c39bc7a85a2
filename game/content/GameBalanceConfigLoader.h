#pragma once
// Reads the balance configuration from a content file. Every field is required and checked; a
// missing, unknown, wrongly typed or out-of-range field throws engine::ContentError naming the
// file and the JSON path ("content/balance.json: /upgradeData/shelter/startPrice: expected an
// integer"). Every fighter, obstacle and defender kind must have its numbers.
#include <string>

#include "game/progression/GameBalanceConfig.h"

namespace game {

GameBalanceConfig LoadGameBalanceConfig(const std::string& file);
// The same from text already read (`file` names it in errors).
GameBalanceConfig ParseGameBalanceConfig(const std::string& text, const std::string& file);

}  // namespace game
