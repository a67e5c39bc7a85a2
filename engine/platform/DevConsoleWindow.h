#pragma once
// The developer console's window (Dear ImGui, immediate mode): the output pane, an input line
// with Tab completion of command names and Up/Down history, toggled by the backquote key. Call
// Draw once per frame between the UI layer's ImGui::NewFrame and ImGui::Render.
#include <string>

namespace engine {

class DevConsole;

class DevConsoleWindow {
public:
    static constexpr const char* kTitle = "Developer console";

    explicit DevConsoleWindow(DevConsole& console) : console_(console) {}

    // Reads the toggle key, then draws the window while the console is open. Needs a current
    // ImGui context inside a frame; does nothing otherwise.
    void Draw();
    // The text of the input line (tests, tools).
    const char* Input() const { return input_; }

private:
    static int OnInputEvent(void* data);
    void Submit();

    DevConsole& console_;
    char input_[256] = {};
    bool focusInput_ = true;
    bool scrollToBottom_ = false;
};

}  // namespace engine
