#include "platform/window/sdl_window.h"

#include "platform/window/pointer_tracker.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace nq {

namespace {

constexpr float stick_dead_zone = 0.1f;  // share of the stick's travel that reads as centred

Key map_key(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_LEFT: return Key::left;
    case SDL_SCANCODE_RIGHT: return Key::right;
    case SDL_SCANCODE_UP: return Key::up;
    case SDL_SCANCODE_DOWN: return Key::down;
    case SDL_SCANCODE_W: return Key::w;
    case SDL_SCANCODE_A: return Key::a;
    case SDL_SCANCODE_S: return Key::s;
    case SDL_SCANCODE_D: return Key::d;
    case SDL_SCANCODE_Q: return Key::q;
    case SDL_SCANCODE_E: return Key::e;
    case SDL_SCANCODE_SPACE: return Key::space;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return Key::ctrl;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::escape;  // the phone's back button
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::enter;
    case SDL_SCANCODE_F11: return Key::f11;
    case SDL_SCANCODE_P: return Key::p;
    case SDL_SCANCODE_C: return Key::c;
    case SDL_SCANCODE_TAB: return Key::tab;
    case SDL_SCANCODE_B: return Key::b;
    case SDL_SCANCODE_F: return Key::f;
    case SDL_SCANCODE_G: return Key::g;
    case SDL_SCANCODE_H: return Key::h;
    case SDL_SCANCODE_I: return Key::i;
    case SDL_SCANCODE_J: return Key::j;
    case SDL_SCANCODE_K: return Key::k;
    case SDL_SCANCODE_L: return Key::l;
    case SDL_SCANCODE_M: return Key::m;
    case SDL_SCANCODE_N: return Key::n;
    case SDL_SCANCODE_O: return Key::o;
    case SDL_SCANCODE_R: return Key::r;
    case SDL_SCANCODE_T: return Key::t;
    case SDL_SCANCODE_U: return Key::u;
    case SDL_SCANCODE_V: return Key::v;
    case SDL_SCANCODE_X: return Key::x;
    case SDL_SCANCODE_Y: return Key::y;
    case SDL_SCANCODE_Z: return Key::z;
    default: return Key::none;
    }
}

// SDL's range is -32768 to 32767, so full travel one way divides to slightly below -1; the clamp
// brings it back.
float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f, -1.0f, 1.0f);
}

// Radial dead zone, rescaled so the stick still reaches 1 at full travel.
glm::vec2 stick(float x, float y) {
    const glm::vec2 v(x, y);
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // This return also keeps a centred stick, with length 0, from reaching the division by len
    // below.
    if (len <= stick_dead_zone) return glm::vec2(0.0f);
    // A stick at (0.55, 0) gives (0.55 - 0.1) / 0.9 = 0.5. A corner reading of (1, 1) has length
    // 1.41 and is capped at 1, so it comes out as about (0.71, 0.71) and a diagonal is no stronger
    // than a straight push.
    const float scaled = std::min((len - stick_dead_zone) / (1.0f - stick_dead_zone), 1.0f);
    return v * (scaled / len);
}

// D-Bus and Mesa keep what they allocate for the life of the process and let go of it only by
// unloading their modules, which the leak checker then reports. In sanitizer builds start-up
// runs with leak tracking off and Mesa's driver stays loaded, so the checker reports our leaks.
struct SystemLibraryStartup {
#if defined(__SANITIZE_ADDRESS__)
    // Disable and enable must pair up on the same thread. The guard's scope in open() sees to that
    // on every return path.
    SystemLibraryStartup() { __lsan_disable(); }
    ~SystemLibraryStartup() { __lsan_enable(); }
#endif
};

// The driver and every library it brought in with thread-local storage stay loaded: the leak
// checker walks each thread's dynamic TLS at exit, and an entry left by a library unloaded at close
// points at unmapped memory and crashes it.
void keep_gl_driver_loaded() {
#if defined(__SANITIZE_ADDRESS__)
    // Names are gathered first and pinned afterwards, so dlopen() is not called from inside the
    // loader's walk over its own list.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            // The main program is usually listed with an empty name; it is skipped below, as it
            // cannot be unloaded.
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            bool tls = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) tls = tls || info->dlpi_phdr[i].p_type == PT_TLS;
            if (!name.empty() && (tls || name.ends_with("_dri.so")))
                static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            // Zero tells dl_iterate_phdr() to go on to the next library.
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD touches only what is already in memory and RTLD_NODELETE pins it there, so the
    // returned handle need not be kept.
    for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = true;
    bool controllers = false;  // the game-controller subsystem started
    SDL_GameController* pad = nullptr;
    SDL_Joystick* virtual_pad = nullptr;  // the synthetic controller's own handle, to set its buttons
    bool background = false;
    bool alt_enter_held = false;  // its key-up is swallowed with it
    PointerTracker pointers;
    bool vsync = false;  // the driver took a swap interval of 1
    bool away_when_unfocused = true;

    // Runs from the dependants to what they rest on: controllers, context, window, then the
    // subsystems. Stopping video first would pull the window and context out from under their own
    // delete calls.
    ~Impl() {
        if (pad) SDL_GameControllerClose(pad);
        if (virtual_pad) {
            // The id is read while the handle is still open. Detaching needs a device index, which
            // shifts as devices come and go, so the index is looked up again from the id.
            const SDL_JoystickID id = SDL_JoystickInstanceID(virtual_pad);
            SDL_JoystickClose(virtual_pad);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool create(const WindowOptions& o, bool es, std::string& error) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // No depth or stencil in the window's own buffer: the renderer draws the 3D view in a target
        // of its own and only copies it here, with the UI on top. A software GL fills a window
        // without them by its quicker rectangle paths (the copy, the UI's boxes).
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // A player's window is never smaller than the screens lay out in; a hidden one (a test's,
            // a screenshot's) keeps the size asked for, and so does a web page, whose size is the
            // browser's (a phone held upright is narrower than the least window).
#if defined(__EMSCRIPTEN__)
        const bool held_at_least = false;
#else
        const bool held_at_least = !o.hidden;
#endif
        const int least_w = held_at_least ? min_width : 1, least_h = held_at_least ? min_height : 1;
        const int w = std::max(o.width >= 1 ? o.width : WindowOptions{}.width, least_w);
        const int h = std::max(o.height >= 1 ? o.height : WindowOptions{}.height, least_h);
        const int display = o.display >= 0 && o.display < SDL_GetNumVideoDisplays() ? o.display : 0;
        window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display), w, h, flags);
        if (!window) {
            error = std::string("cannot create the window: ") + SDL_GetError();
            return false;
        }
        if (held_at_least) SDL_SetWindowMinimumSize(window, min_width, min_height);
        context = SDL_GL_CreateContext(window);
        if (!context) {
            error = std::string(es ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
            SDL_DestroyWindow(window);
            window = nullptr;
            return false;
        }
        gles = es;
        // One more hold on the GL library than SDL's own, never released: the driver then stays
        // loaded for the process's life. Unloading it at close gains nothing just before exit, and
        // a driver unloaded while its dynamic TLS is still on record crashes the leak checker of
        // the sanitizer build at exit.
        SDL_GL_LoadLibrary(nullptr);
        SDL_GL_MakeCurrent(window, context);
        // A driver without vsync refuses; the main loop's own pacing holds the rate then.
        vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
        away_when_unfocused = o.away_when_unfocused;
        if (!vsync) SDL_GL_SetSwapInterval(0);
        return true;
    }

    // Does nothing while a controller is open, so it can be called for every device that appears.
    // Joysticks without a controller mapping are passed over, and one that fails to open does not
    // stop the search.
    void open_first_controller() {
        if (!controllers || pad) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            pad = SDL_GameControllerOpen(i);
            if (pad) return;
        }
    }

    // Several SDL events can report the same change, such as the "will" and "did" pair, so a
    // repeat of the current state is dropped. Going to the background lifts all pointers, because
    // their real releases may not reach the window and a button would stay held.
    void set_background(bool on, WindowInput& in) {
        if (on == background) return;
        background = on;
        if (on) pointers.lift_all(in.pointers);
        in.app.push_back(on ? AppEvent::background : AppEvent::foreground);
    }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string* error) {
    [[maybe_unused]] const SystemLibraryStartup guard;
    std::string message;
    // Mouse and touch each report for themselves; poll() drops SDL's copies of one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        message = std::string("cannot start SDL video: ") + SDL_GetError();
        std::fprintf(stderr, "window: %s\n", message.c_str());
        if (error) *error = message;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // With no display SDL falls back to drivers that draw nowhere: a window there would run
    // unseen for ever. Hidden windows (screenshots, tests) are fine on them.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        message = "no display to open a window on (SDL could only start its '" + std::string(driver) +
            "' video driver; is DISPLAY or WAYLAND_DISPLAY set?)";
        if (error) *error = message;
        return nullptr;
    }
    impl->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl->controllers) std::fprintf(stderr, "window: no game controller support: %s\n", SDL_GetError());

    std::string es_error = "OpenGL ES not allowed";
    if (!options.allow_gles || !impl->create(options, true, es_error)) {
        if (!impl->create(options, false, message)) {
            message = es_error + "; " + message;
            std::fprintf(stderr, "window: %s\n", message.c_str());
            if (error) *error = message;
            return nullptr;
        }
        if (options.allow_gles) std::fprintf(stderr, "window: %s; using desktop OpenGL 3.3 core\n", es_error.c_str());
    }
    keep_gl_driver_loaded();
    impl->open_first_controller();
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

WindowInput SdlWindow::poll() {
    Impl& w = *impl_;
    WindowInput in;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: in.app.push_back(AppEvent::quit); break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: w.set_background(true, in); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: w.set_background(false, in); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                w.set_background(true, in);
                in.app.push_back(AppEvent::away);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (w.away_when_unfocused) in.app.push_back(AppEvent::away);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                w.set_background(false, in);
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                in.app.push_back(AppEvent::resized);
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                in.app.push_back(AppEvent::exposed);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const Key key = map_key(e.key.keysym.scancode);
            if (key == Key::none) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (key == Key::f11 && down) set_fullscreen(!fullscreen());
            // Alt+Enter is the desktop's full-screen switch: it presses nothing in the game.
            if (key == Key::enter && down && (e.key.keysym.mod & KMOD_ALT) != 0) {
                set_fullscreen(!fullscreen());
                w.alt_enter_held = true;
                break;
            }
            if (key == Key::enter && !down && w.alt_enter_held) {
                w.alt_enter_held = false;
                break;
            }
            in.keys.push_back({key, down});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL's mouse copies of touches are skipped: the fingers report themselves.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            w.pointers.mouse_button(e.type == SDL_MOUSEBUTTONDOWN, glm::vec2(e.button.x, e.button.y), in.pointers);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            w.pointers.mouse_move(glm::vec2(e.motion.x, e.motion.y), in.pointers);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse already counts as pointer 0
            const glm::vec2 size(window_size());
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::down
                : e.type == SDL_FINGERUP                        ? PointerPhase::up
                                                                : PointerPhase::move;
            w.pointers.finger(e.tfinger.touchId, e.tfinger.fingerId, phase,
                              glm::vec2(e.tfinger.x * size.x, e.tfinger.y * size.y), in.pointers);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: w.open_first_controller(); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (w.pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(w.pad)) == e.cdevice.which) {
                SDL_GameControllerClose(w.pad);
                w.pad = nullptr;
                in.app.push_back(AppEvent::away);  // the player's gamepad went: a level pauses for them
                w.open_first_controller();
            }
            break;
        default: break;
        }
    }
    if (w.pad) {
        GamepadState& g = in.gamepad;
        g.connected = true;
        // SDL's y axes grow downwards; ours grow up.
        g.left_stick = stick(axis(w.pad, SDL_CONTROLLER_AXIS_LEFTX), -axis(w.pad, SDL_CONTROLLER_AXIS_LEFTY));
        // The D-pad steers and moves focus as the stick pushed all the way does.
        const auto held = [&](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(w.pad, b) != 0 ? 1.0f : 0.0f;
        };
        const glm::vec2 dpad(held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                             held(SDL_CONTROLLER_BUTTON_DPAD_UP) - held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        if (dpad.x != 0.0f || dpad.y != 0.0f) g.left_stick = dpad;
        g.right_stick = stick(axis(w.pad, SDL_CONTROLLER_AXIS_RIGHTX), -axis(w.pad, SDL_CONTROLLER_AXIS_RIGHTY));
        g.left_trigger = std::max(axis(w.pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.0f);
        g.right_trigger = std::max(axis(w.pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0f);
        g.a = SDL_GameControllerGetButton(w.pad, SDL_CONTROLLER_BUTTON_A) != 0;
        g.b = SDL_GameControllerGetButton(w.pad, SDL_CONTROLLER_BUTTON_B) != 0;
        g.x = SDL_GameControllerGetButton(w.pad, SDL_CONTROLLER_BUTTON_X) != 0;
        g.y = SDL_GameControllerGetButton(w.pad, SDL_CONTROLLER_BUTTON_Y) != 0;
        g.start = SDL_GameControllerGetButton(w.pad, SDL_CONTROLLER_BUTTON_START) != 0;
    }
    return in;
}

bool SdlWindow::wait_for_event(double seconds) {
    const int ms = static_cast<int>(seconds * 1000.0);
    if (ms <= 0) return SDL_PollEvent(nullptr) == 1;
    return SDL_WaitEventTimeout(nullptr, ms) == 1;  // the event stays queued for poll()
}

void SdlWindow::push_key(Key key, bool down, bool alt) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (map_key(static_cast<SDL_Scancode>(code)) != key) continue;
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(impl_->window);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(code);
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
        SDL_PushEvent(&e);
        return;
    }
}

bool SdlWindow::attach_virtual_gamepad() {
    Impl& w = *impl_;
    if (!w.controllers) return false;
    if (w.virtual_pad) return true;
    // A hidden window (a test's) never has the focus, and SDL holds a controller's input back without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "synthetic gamepad";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) return false;
    w.virtual_pad = SDL_JoystickOpen(index);
    if (!w.virtual_pad) return false;
    SDL_PumpEvents();
    if (w.pad && SDL_GameControllerGetJoystick(w.pad) != w.virtual_pad) {  // it stands in for a real one
        SDL_GameControllerClose(w.pad);
        w.pad = nullptr;
    }
    if (!w.pad && SDL_IsGameController(index)) w.pad = SDL_GameControllerOpen(index);
    return w.pad != nullptr;
}

void SdlWindow::detach_virtual_gamepad() {
    Impl& w = *impl_;
    if (!w.virtual_pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(w.virtual_pad);
    SDL_JoystickClose(w.virtual_pad);
    w.virtual_pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

namespace {

void push_window_event(SDL_Window* window, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace

void SdlWindow::push_focus_lost() { push_window_event(impl_->window, SDL_WINDOWEVENT_FOCUS_LOST); }
void SdlWindow::push_minimised() { push_window_event(impl_->window, SDL_WINDOWEVENT_MINIMIZED); }

void SdlWindow::set_virtual_gamepad_dpad(int x, int y) {
    Impl& w = *impl_;
    if (!w.virtual_pad) return;
    SDL_JoystickSetVirtualButton(w.virtual_pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, x < 0 ? 1 : 0);
    SDL_JoystickSetVirtualButton(w.virtual_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, x > 0 ? 1 : 0);
    SDL_JoystickSetVirtualButton(w.virtual_pad, SDL_CONTROLLER_BUTTON_DPAD_UP, y > 0 ? 1 : 0);
    SDL_JoystickSetVirtualButton(w.virtual_pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, y < 0 ? 1 : 0);
}

// Has no effect before attach_virtual_gamepad(). The new state is seen by the poll() that follows,
// once SDL has updated its joysticks.
void SdlWindow::set_virtual_gamepad_button(PadButton button, bool down) {
    Impl& w = *impl_;
    if (!w.virtual_pad) return;
    SDL_GameControllerButton b = SDL_CONTROLLER_BUTTON_INVALID;
    switch (button) {
    case PadButton::a: b = SDL_CONTROLLER_BUTTON_A; break;
    case PadButton::b: b = SDL_CONTROLLER_BUTTON_B; break;
    case PadButton::x: b = SDL_CONTROLLER_BUTTON_X; break;
    case PadButton::y: b = SDL_CONTROLLER_BUTTON_Y; break;
    case PadButton::start: b = SDL_CONTROLLER_BUTTON_START; break;
    case PadButton::count: return;
    }
    SDL_JoystickSetVirtualButton(w.virtual_pad, b, down ? 1 : 0);
}

void SdlWindow::set_virtual_gamepad_axis(PadAxis axis, float value) {
    Impl& w = *impl_;
    if (!w.virtual_pad) return;
    SDL_GameControllerAxis a = SDL_CONTROLLER_AXIS_INVALID;
    float sdl = std::clamp(value, -1.0f, 1.0f);
    switch (axis) {
    case PadAxis::left_x: a = SDL_CONTROLLER_AXIS_LEFTX; break;
    case PadAxis::left_y:
        a = SDL_CONTROLLER_AXIS_LEFTY;
        sdl = -sdl;
        break;  // SDL's y grows downwards
    case PadAxis::right_x: a = SDL_CONTROLLER_AXIS_RIGHTX; break;
    case PadAxis::right_y:
        a = SDL_CONTROLLER_AXIS_RIGHTY;
        sdl = -sdl;
        break;
    case PadAxis::left_trigger:
        a = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        sdl = std::max(sdl, 0.0f);
        break;
    case PadAxis::right_trigger:
        a = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        sdl = std::max(sdl, 0.0f);
        break;
    }
    SDL_JoystickSetVirtualAxis(w.virtual_pad, a, static_cast<Sint16>(std::lround(sdl * 32767.0f)));
}

void SdlWindow::swap() { SDL_GL_SwapWindow(impl_->window); }

// In window units, the same as the pointer positions; drawable_size() counts pixels. On a display
// scaled by 2 a window of 1280 by 720 can have 2560 by 1440 pixels.
glm::ivec2 SdlWindow::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

bool SdlWindow::is_gles() const { return impl_->gles; }
bool SdlWindow::vsync() const { return impl_->vsync; }

int SdlWindow::refresh_rate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Uses the desktop's own resolution instead of switching the display mode. A refusal is only
// logged, so fullscreen() tells what really holds.
void SdlWindow::set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::fprintf(stderr, "window: cannot change full screen: %s\n", SDL_GetError());
}

bool SdlWindow::in_background() const { return impl_->background; }

int SdlWindow::display() const { return std::max(SDL_GetWindowDisplayIndex(impl_->window), 0); }

void* SdlWindow::gl_proc(const char* name) { return SDL_GL_GetProcAddress(name); }

std::string SdlWindow::base_path() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
}

}  // namespace nq
