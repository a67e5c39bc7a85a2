/*
 * Turns one SDL event into writes on ImGui's IO object. Key events update a key array indexed by
 * scancode and refresh the modifier flags, typed text is queued as UTF-8, and wheel motion adds up
 * until ImGui's frame consumes it. The key map is filled on demand before the event is dispatched,
 * so a context created late or replaced needs no setup call.
 */
#include "engine/platform/ImGuiEventForwarder.h"

#include <SDL.h>
#include <imgui.h>

namespace engine {
namespace {

// ImGui 1.86 reads named keys through io.KeyMap into io.KeysDown, which we index by scancode.
void MapKeys(ImGuiIO& io) {
    static constexpr struct {
        ImGuiKey key;
        SDL_Scancode code;
    } kKeys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},
        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
        {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
        {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},
        {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    for (const auto& k : kKeys) io.KeyMap[k.key] = k.code;
}

}  // namespace

void ForwardToImGui(const SDL_Event& event) {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    // ImGui starts a context with its map entries at -1, so the Tab entry doubles as the mark that
    // this context is already mapped.
    if (io.KeyMap[ImGuiKey_Tab] != SDL_SCANCODE_TAB) MapKeys(io);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = event.key.keysym.scancode;
            // The bounds check keeps an unexpected scancode from writing past the array.
            if (code >= 0 && code < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[code] = event.type == SDL_KEYDOWN;
            // Each mask covers the left and right key, so releasing one Shift while the other is
            // held leaves KeyShift set.
            const SDL_Keymod mod = SDL_GetModState();
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            io.KeySuper = (mod & KMOD_GUI) != 0;
            break;
        }
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(event.text.text);
            break;
        case SDL_MOUSEWHEEL:
            // Added, not assigned: two events of y = 1 before the next frame must scroll by 2.
            io.MouseWheel += static_cast<float>(event.wheel.y);
            io.MouseWheelH += static_cast<float>(event.wheel.x);
            break;
        default:
            break;
    }
}

}  // namespace engine
