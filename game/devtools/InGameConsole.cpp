/*
 * Registers the custom commands on a console and hooks its window into the UI's drawing.
 */
#include "game/devtools/InGameConsole.h"

#include "game/devtools/CustomConsoleCommands.h"
#include "game/devtools/ImmediateGui.h"

// `console_` must stay declared before `window_`, which takes it on construction.
InGameConsole::InGameConsole() : window_(console_) {}

void InGameConsole::Awake() {
    CustomConsoleCommands::RegisterAll(console_);
    DevTools::AddImmediateGui(*this, [this] { window_.Draw(); });
}
