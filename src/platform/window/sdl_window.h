#pragma once
// The game's window on SDL2: an OpenGL ES 3.0 context (desktop GL 3.3 core where ES is not
// offered), the raw input of each frame and the swap. The mouse acts as finger 0; real touch
// screens give one pointer per finger.
#include "platform/core/input_events.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace nq {

struct WindowOptions {
    int width = 1280;  // window pixels; below 1 falls back to the default
    int height = 720;
    std::string title = "New Quendral Airport";
    bool hidden = false;  // never shown: tests and screenshots
    bool fullscreen = false;
    int display = 0;  // the display it opens on; one that is not there: the first
    bool vsync = true;
    bool allow_gles = true;           // false: desktop GL 3.3 core only (the fallback, for testing it)
    bool away_when_unfocused = true;  // losing the focus counts as the player gone (minimising always does)
};

// Everything that happened since the previous poll, in order within each list.
struct WindowInput {
    std::vector<PointerEvent> pointers;
    std::vector<KeyEvent> keys;  // no auto-repeat
    std::vector<AppEvent> app;
    GamepadState gamepad;  // state of the first controller at the time of the poll
};

class SdlWindow {
public:
    // nullptr (and *error, when given) when SDL or a GL context cannot be had.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string* error = nullptr);
    // The folder of the running program as the platform names it; empty when it cannot say.
    static std::string base_path();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Reads the pending events. F11 and Alt+Enter also toggle full screen here (Alt+Enter reaches
    // the game as no key); going to the background
    // lifts every pointer that is down, so no press stays stuck.
    WindowInput poll();
    // Sleeps until an event is pending or `seconds` have gone by; true when an event woke it.
    bool wait_for_event(double seconds);
    void swap();

    // Synthetic input through SDL's own queue, read by poll() as a device's would be (tests, demos).
    void push_key(Key key, bool down, bool alt = false);
    // A virtual game controller that becomes the one poll() reads; false when SDL cannot make one.
    bool attach_virtual_gamepad();
    // Unplugs it again (SDL reports the controller removed at the next poll).
    void detach_virtual_gamepad();
    // The window manager's events, as poll() reads them: another window took the focus; minimised.
    void push_focus_lost();
    void push_minimised();
    // The virtual controller's D-pad: x -1 left / 1 right, y 1 up / -1 down, 0 let go.
    void set_virtual_gamepad_dpad(int x, int y);
    void set_virtual_gamepad_button(PadButton button, bool down);
    // A stick's axis in -1..1 (x right, y up) or a trigger's in 0..1, as GamepadState reads them.
    enum class PadAxis {
        left_x,
        left_y,
        right_x,
        right_y,
        left_trigger,
        right_trigger
    };
    void set_virtual_gamepad_axis(PadAxis axis, float value);

    glm::ivec2 window_size() const;    // the UI's pixels
    glm::ivec2 drawable_size() const;  // the framebuffer's pixels
    bool is_gles() const;
    bool vsync() const;        // swaps wait for the display's refresh (the driver offered it)
    int refresh_rate() const;  // Hz of the window's display; 0 when it reports none
    bool fullscreen() const;
    void set_fullscreen(bool on);
    bool in_background() const;
    int display() const;  // the index of the display the window is on

    // The smallest window the game's screens lay out in; a shown window is held at this.
    static constexpr int min_width = 480, min_height = 360;

    // GL function lookup for Renderer::create while this window's context is current.
    static void* gl_proc(const char* name);

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace nq
