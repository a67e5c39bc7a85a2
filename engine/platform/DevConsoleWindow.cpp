/*
 * Draws the console and feeds it input each frame. Draw first settles the toggle key, then shows
 * the output pane and the input line; ImGui calls OnInputEvent for Tab and the arrow keys, while
 * Enter leads to Submit. Two flags carry requests to the next drawing of the widget concerned: one
 * scrolls the pane, the other focuses the input.
 */
#include "engine/platform/DevConsoleWindow.h"

#include <SDL2/SDL_scancode.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/DevConsole.h"

namespace engine {

namespace {
// The caller's ImGuiInputTextCallbackData, typed away from the header.
ImGuiInputTextCallbackData& Data(void* data) {
    return *static_cast<ImGuiInputTextCallbackData*>(data);
}
}  // namespace

int DevConsoleWindow::OnInputEvent(void* data) {
    ImGuiInputTextCallbackData& d = Data(data);
    // UserData is the `this` that Draw passes to InputText.
    auto& self = *static_cast<DevConsoleWindow*>(d.UserData);
    std::string replacement;
    if (d.EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
        std::string line(d.Buf, static_cast<std::size_t>(d.BufTextLen));
        replacement = self.console_.CompleteLine(line);
        // Several matches are also listed in the output, because the completed line shows only
        // their common start.
        if (std::vector<std::string> names = self.console_.Complete(line); names.size() > 1) {
            std::string list;
            for (const std::string& n : names) list += n + "  ";
            self.console_.Print(list);
            self.scrollToBottom_ = true;
        }
    } else if (d.EventFlag == ImGuiInputTextFlags_CallbackHistory) {
        replacement =
            d.EventKey == ImGuiKey_UpArrow ? self.console_.HistoryPrevious() : self.console_.HistoryNext();
    } else {
        return 0;
    }
    // The text is swapped through ImGui's own calls, which keep its length and cursor in step
    // while the field is being edited.
    d.DeleteChars(0, d.BufTextLen);
    d.InsertChars(0, replacement.c_str());
    return 0;
}

void DevConsoleWindow::Submit() {
    // Copied first, since the buffer is cleared before the command runs.
    std::string line = input_;
    input_[0] = '\0';
    if (line.find_first_not_of(' ') == std::string::npos) return;
    console_.Execute(line);
    scrollToBottom_ = true;
}

void DevConsoleWindow::Draw() {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    // The backquote toggles the window and never reaches the input line.
    bool toggled = ImGui::IsKeyPressed(SDL_SCANCODE_GRAVE, false);
    // Runs backwards because erase shifts later entries down. It must come before InputText reads
    // the queue. Key press and character set the same flag, so both in one frame toggle once.
    for (int i = io.InputQueueCharacters.Size - 1; i >= 0; --i)
        if (io.InputQueueCharacters[i] == DevConsole::kToggleKey) {
            io.InputQueueCharacters.erase(io.InputQueueCharacters.Data + i);
            toggled = true;
        }
    if (toggled) {
        console_.Toggle();
        focusInput_ = true;
    }
    if (!console_.IsOpen()) return;

    ImGui::SetNextWindowSize({560, 320}, ImGuiCond_FirstUseEver);
    bool open = true;
    if (!ImGui::Begin(kTitle, &open)) {
        // ImGui requires End even when Begin returns false, as it does for a collapsed window.
        ImGui::End();
        console_.SetOpen(open);
        return;
    }
    // Height kept free below the pane for the separator and input line; the negative child size
    // means "all but this much".
    const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("Output", {0, -footer}, false, ImGuiWindowFlags_HorizontalScrollbar);
    for (const std::string& line : console_.Output()) ImGui::TextUnformatted(line.c_str());
    // Comes after the lines, so the position scrolled to is the end of the text.
    if (scrollToBottom_) ImGui::SetScrollHereY(1.0f);
    scrollToBottom_ = false;
    ImGui::EndChild();
    ImGui::Separator();
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue |
                                      ImGuiInputTextFlags_CallbackCompletion |
                                      ImGuiInputTextFlags_CallbackHistory;
    // Applies to the next widget, so it must stay directly ahead of InputText.
    if (focusInput_) ImGui::SetKeyboardFocusHere();
    focusInput_ = false;
    if (ImGui::InputText(
            "##command", input_, sizeof input_, flags,
            [](ImGuiInputTextCallbackData* d) { return OnInputEvent(d); }, this)) {
        Submit();
        // Enter ends editing in the field; asking for focus again lets the next command be typed
        // at once.
        focusInput_ = true;
    }
    ImGui::End();
    console_.SetOpen(open);
}

}  // namespace engine
