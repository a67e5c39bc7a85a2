#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/ImGuiEventForwarder.h"
#include "engine/platform/WindowInputSource.h"
#include "engine/runtime/TimeScaleOwner.h"

// Under the leak checker (the sanitizer build): the GL driver and the D-Bus client library keep
// allocations until the process ends. They are not ours; everything of ours is still checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libLLVM\n";
}

namespace engine {
namespace {

// The leak checker names a leak's library only while it is loaded, and SDL unloads the GL driver
// when the window closes: in the sanitizer build, keep every library loaded so far for good.
void PinLoadedLibraries() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

constexpr const char* kTimeSource = "focus";
constexpr const char* kHeadlessHint = "; run with --headless to play without a window";

}  // namespace

ScreenSize Window::PortraitSize(int displayHeight, float fraction) {
    const int height = std::max(16, static_cast<int>(static_cast<float>(displayHeight) * fraction));
    return {std::max(9, height * 9 / 16), height};
}

Window::Window(const WindowSettings& settings) {
    // Touches feed the pointer as fingers; SDL's mouse copies of them would press it twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("no display found (") + SDL_GetError() + ")" + kHeadlessHint);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    ScreenSize size = settings.size;
    if (size.width <= 0 || size.height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        const int displayHeight =
            SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h : 1080;
        size = PortraitSize(displayHeight);
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height, flags);
    if (!window_) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("could not open a window (" + error + ")" + kHeadlessHint);
    }
    context_ = SDL_GL_CreateContext(window_);
    PinLoadedLibraries();  // also when it failed: the driver is loaded by now
    if (!context_ || epoxy_gl_version() < 33) {
        const std::string error = context_ ? "the driver offers OpenGL " +
                                                 std::to_string(epoxy_gl_version() / 10) + "." +
                                                 std::to_string(epoxy_gl_version() % 10)
                                           : SDL_GetError();
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("OpenGL 3.3 core is not available (" + error + ")" + kHeadlessHint);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Vsync paces the frames; the loop still caps at the target frame rate where vsync is absent.
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        Log::Message("Vsync is not available; frames are paced by the target frame rate");

    // A size asked for is the drawable's: on a high-DPI display the window is that many pixels.
    if (settings.size.width > 0) {
        const ScreenSize drawable = DrawableSize();
        if (drawable.width > 0 && drawable != settings.size)
            SDL_SetWindowSize(window_, settings.size.width * settings.size.width / drawable.width,
                              settings.size.height * settings.size.height / std::max(1, drawable.height));
    }
    SyncScreen();
    Log::Message("Window {}x{} (drawable {}x{}), {}", PointSize().width, PointSize().height,
                 DrawableSize().width, DrawableSize().height,
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

Window::~Window() {
    SetFocusPause(false);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenSize Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

ScreenSize Window::PointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
    if (SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning("Fullscreen could not be toggled: {}", SDL_GetError());
}

void Window::Resize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

// A minimised window may report a 0 x 0 drawable: Screen keeps its last real size then, so no
// layout or projection ever divides by zero.
void Window::SyncScreen() {
    const ScreenSize drawable = DrawableSize();
    if (drawable.width < 1 || drawable.height < 1 || drawable == Screen::Size()) return;
    Screen::SetSize(drawable);
}

void Window::SetFocusPause(bool paused) {
    if (paused == pausedTime_) return;
    pausedTime_ = paused;
    if (paused)
        TimeScaleOwner::Set(kTimeSource, 0);
    else
        TimeScaleOwner::Clear(kTimeSource);
}

void Window::PollEvents(WindowInputSource& pointer) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, pointer);
    SyncScreen();  // also catches a move to a display of another scale
    SetFocusPause(Paused());
}

void Window::Handle(const SDL_Event& event, WindowInputSource& pointer) {
    const ScreenSize points = PointSize();
    const ScreenSize pixels = Screen::Size();
    const float sx = static_cast<float>(pixels.width) / static_cast<float>(std::max(1, points.width));
    const float sy = static_cast<float>(pixels.height) / static_cast<float>(std::max(1, points.height));
    const auto toPixels = [&](float x, float y) {
        return Vector2{x * sx, static_cast<float>(pixels.height) - y * sy};
    };
    ForwardToImGui(event);

    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quitRequested_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    pointer.Cancel();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimized_ = true;
                    pointer.Cancel();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimized_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            // Esc quits, except while a text field takes typing (it closes the field there).
            if (event.key.keysym.sym == SDLK_ESCAPE &&
                !(ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput))
                quitRequested_ = true;
            // Game shortcuts, unless a text field takes the typing.
            if (!(ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput))
                Keyboard::Press(static_cast<int>(event.key.keysym.sym));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            SDL_CaptureMouse(SDL_TRUE);  // the release arrives even when the drag leaves the window
            pointer.Push(PointerEventType::Down,
                         toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            SDL_CaptureMouse(SDL_FALSE);
            pointer.Push(PointerEventType::Up,
                         toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
            pointer.Push(PointerEventType::Move,
                         toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vector2 p{event.tfinger.x * static_cast<float>(pixels.width),
                            (1.0f - event.tfinger.y) * static_cast<float>(pixels.height)};
            if (event.type == SDL_FINGERDOWN) {
                if (fingerDown_ || pointer.Held()) break;
                fingerDown_ = true;
                primaryFinger_ = event.tfinger.fingerId;
                pointer.Push(PointerEventType::Down, p);
            } else if (fingerDown_ && event.tfinger.fingerId == primaryFinger_) {
                if (event.type == SDL_FINGERUP) fingerDown_ = false;
                pointer.Push(event.type == SDL_FINGERUP ? PointerEventType::Up : PointerEventType::Move, p);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
