#include "platform/window.h"

#ifdef VISTREL_HAS_SDL2

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/events.h"
#include "platform/process.h"

namespace vistrel {
namespace {

constexpr char TITLE[] = "Vistrel preview";
constexpr int READABLE_WIDTH = 640;

struct Sdl {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_VideoInit) VideoInit;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_GetWindowSurface) GetWindowSurface;
    decltype(&SDL_ConvertPixels) ConvertPixels;
    decltype(&SDL_UpdateWindowSurfaceRects) UpdateWindowSurfaceRects;
    decltype(&SDL_PollEvent) PollEvent;
} sdl;

struct Window {
    SDL_Window* handle = nullptr;
    ScreenImage (*scan_out)() = nullptr;
    int zoom = 1;
    bool lost = false;  // destroyed by another program

    // What it shows now. No pixels when all of it must be drawn again.
    std::vector<uint8_t> pixels;
    Palette palette{};

    std::vector<uint32_t> line;
} window;

template <typename Function>
bool find_function(void* library, const char* name, Function& function) {
    function = library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
    return function != nullptr;
}

bool load_sdl() {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY);
    return find_function(library, "SDL_SetHint", sdl.SetHint) &&
           find_function(library, "SDL_VideoInit", sdl.VideoInit) &&
           find_function(library, "SDL_CreateWindow", sdl.CreateWindow) &&
           find_function(library, "SDL_DestroyWindow", sdl.DestroyWindow) &&
           find_function(library, "SDL_GetWindowSurface", sdl.GetWindowSurface) &&
           find_function(library, "SDL_ConvertPixels", sdl.ConvertPixels) &&
           find_function(library, "SDL_UpdateWindowSurfaceRects", sdl.UpdateWindowSurfaceRects) &&
           find_function(library, "SDL_PollEvent", sdl.PollEvent);
}

// Does nothing unless the program was built with the sanitizers.
void tell_leak_checker(const char* request) {
    void (*function)() = nullptr;
    if (find_function(dlopen(nullptr, RTLD_LAZY), request, function)) function();
}

void configure_sdl(bool accelerated) {
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    sdl.SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
    // A window with a colour map of its own comes out wrong in screenshots.
    setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
    // Without an address a message bus would be launched, and after that fork every page we own faults once more.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// The driver is named, because left to itself SDL settles for one that shows nothing.
bool start_driver(const char* driver, const char* display_variable, bool accelerated) {
    const char* display = std::getenv(display_variable);
    if (display == nullptr || *display == '\0' || !load_sdl()) return false;
    configure_sdl(accelerated);
    // The desktop's libraries lose a block or two as they start.
    tell_leak_checker("__lsan_disable");
    const bool started = sdl.VideoInit(driver) == 0;
    tell_leak_checker("__lsan_enable");
    return started;
}

// Tried once. Under Wayland SDL has no plain surfaces.
bool start_video() {
    static const bool started =
        start_driver("x11", "DISPLAY", false) || start_driver("wayland", "WAYLAND_DISPLAY", true);
    return started;
}

// A window destroyed from outside shows only as an X error, which would otherwise end the program mid-image.
void break_when_window_is_lost() {
    using Handler = int (*)(void* display, void* error);
    Handler (*set_error_handler)(Handler) = nullptr;
    if (!find_function(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD), "XSetErrorHandler", set_error_handler)) return;
    set_error_handler([](void* /*display*/, void* /*error*/) {
        window.lost = true;
        user_break = 1;
        return 0;
    });
}

// Drawing.

void draw_row(SDL_Surface& surface, int row, std::span<const uint8_t> pixels) {
    const int zoom = window.zoom;
    auto next = window.line.begin();
    for (const uint8_t index : pixels) next = std::fill_n(next, zoom, window.palette[index]);

    // A window manager may have given the window another size than it asked for.
    const int width = std::min(static_cast<int>(window.line.size()), surface.w);
    for (int y = row * zoom; y < std::min((row + 1) * zoom, surface.h); ++y) {
        uint8_t* target = static_cast<uint8_t*>(surface.pixels) + ptrdiff_t{y} * surface.pitch;
        sdl.ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, window.line.data(), width * int{sizeof(uint32_t)},
                          surface.format->format, target, surface.pitch);
    }
}

void present_rows(const SDL_Surface& surface, int first, int last) {
    const SDL_Rect area{0, first * window.zoom, surface.w, (last - first + 1) * window.zoom};
    sdl.UpdateWindowSurfaceRects(window.handle, &area, 1);
}

void refresh() {
    SDL_Surface* surface = sdl.GetWindowSurface(window.handle);
    if (surface == nullptr) return;
    const ScreenImage screen = window.scan_out();
    const bool draw_all = window.pixels.size() != screen.pixels.size() || window.palette != screen.palette;
    window.pixels.resize(screen.pixels.size());
    window.palette = screen.palette;
    const auto width = static_cast<size_t>(screen.width);
    window.line.resize(width * static_cast<size_t>(window.zoom));

    // With nothing new one row is sent all the same, to learn whether the window is still there.
    int first = screen.height - 1;
    int last = 0;
    for (int row = 0; row < screen.height; ++row) {
        const auto pixels = screen.pixels.subspan(static_cast<size_t>(row) * width, width);
        const auto shown = window.pixels.begin() + ptrdiff_t{row} * screen.width;
        if (!draw_all && std::equal(pixels.begin(), pixels.end(), shown)) continue;
        std::copy(pixels.begin(), pixels.end(), shown);
        draw_row(*surface, row, pixels);
        first = std::min(first, row);
        last = row;
    }
    present_rows(*surface, std::min(first, last), last);
}

// Xlib takes a call that a signal interrupts for a lost server, so the ticks and Ctrl-Break wait while it works.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGALRM);
        sigaddset(&held, SIGINT);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_{};
};

// Events.

// Such a key sends nothing to a terminal either.
bool is_modifier(SDL_Keycode key) {
    return (key >= SDLK_LCTRL && key <= SDLK_MODE) || key == SDLK_CAPSLOCK || key == SDLK_NUMLOCKCLEAR ||
           key == SDLK_SCROLLLOCK;
}

bool is_break(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return event.type == SDL_QUIT;
    const SDL_Keysym& key = event.key.keysym;
    return (key.mod & KMOD_CTRL) != 0 && (key.sym == SDLK_c || key.sym == SDLK_PAUSE);
}

bool attend() {
    const SignalsHeld held;
    bool key_pressed = false;
    for (SDL_Event event; sdl.PollEvent(&event) != 0;) {
        if (is_break(event)) user_break = 1;
        if (event.type == SDL_KEYDOWN && !is_modifier(event.key.keysym.sym)) key_pressed = true;
        if (event.type == SDL_WINDOWEVENT) window.pixels.clear();
    }
    refresh();
    return key_pressed;
}

}  // namespace

bool open_window(ScreenImage (*scan_out)()) {
    if (window.handle != nullptr) return true;
    const SignalsHeld held;
    if (!start_video()) return false;
    const ScreenImage screen = scan_out();
    window.scan_out = scan_out;
    window.zoom = std::max(READABLE_WIDTH / screen.width, 1);
    window.handle = sdl.CreateWindow(TITLE, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     screen.width * window.zoom, screen.height * window.zoom, 0);
    if (window.handle == nullptr) return false;
    break_when_window_is_lost();
    watch_window(attend);
    return true;
}

void close_window() {
    const SignalsHeld held;
    watch_window(nullptr);
    if (window.handle != nullptr && !window.lost) sdl.DestroyWindow(window.handle);
    window = {};
}

}  // namespace vistrel

#else

namespace vistrel {

bool open_window(ScreenImage (* /*scan_out*/)()) { return false; }
void close_window() {}

}  // namespace vistrel

#endif
