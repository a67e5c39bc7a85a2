#pragma once
// The in-game developer console the launcher creates when its settings ask for it: the commands
// of CustomConsoleCommands in a window toggled by the backquote key.
#include <memory>

#include "engine/platform/DevConsole.h"
#include "engine/platform/DevConsoleWindow.h"
#include "engine/runtime/Component.h"

class InGameConsole : public engine::Component {
public:
    InGameConsole();
    void Awake() override;

    engine::DevConsole& Console() { return console_; }
    engine::DevConsoleWindow& Window() { return window_; }

private:
    engine::DevConsole console_;
    engine::DevConsoleWindow window_;
};
