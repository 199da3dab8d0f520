#pragma once
// UI widgets: components on scene objects under a canvas. Layout is in reference pixels of a
// 1280x720 landscape screen, origin top-left, y down; the UI system scales it to the window.
#include "platform/core/component.h"
#include "platform/core/input_events.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace nq {

inline constexpr glm::vec2 ui_reference_size{1280.0f, 720.0f};

// Where a widget sits inside its parent widget (or the screen): anchors are fractions of the
// parent's rect, offset moves the pivot from the anchor point, size is in reference pixels.
class Widget final : public Component {
public:
    glm::vec2 anchor{0.5f, 0.5f};  // (0,0) top-left of the parent, (1,1) bottom-right
    glm::vec2 pivot{0.5f, 0.5f};   // which point of this rect sits on the anchor
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f, 40.0f};
    bool stretch = false;  // fill the parent's rect (inset by offset on each side)

    struct Rect {
        glm::vec2 min{0.0f}, max{0.0f};
        bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
        glm::vec2 centre() const { return (min + max) * 0.5f; }
        glm::vec2 extent() const { return max - min; }
    };
    Rect rect;  // laid out by the UI system every frame, in reference pixels
};

// The root of a screen layer. A disabled canvas draws nothing and takes no input, though its
// objects stay shown. Higher order draws on top.
class Canvas final : public Component {
public:
    int order = 0;
};

enum class Shape {
    rect,
    rounded,
    circle,
    ring,
    triangle_up,
    triangle_down,
    triangle_left,
    triangle_right,
    lock,
    coin,
    star,
    gear,
    pause,
    play,
    speaker,
    speaker_off,
    arrow_left,
    arrow_right,
    hand,
    pointer,  // an arrowhead, up at angle 0
    camera
};

class Image final : public Component {
public:
    glm::vec4 color{1.0f};
    Shape shape = Shape::rounded;
    float corner = 12.0f;     // reference pixels, for rounded rects
    glm::vec4 outline{0.0f};  // alpha 0: none
    // A filled fraction 0..1 from the left (bars, sliders); 1 = whole.
    float fill = 1.0f;
    float angle = 0.0f;          // radians, clockwise on the screen: which way a pointer points
    bool blocks_presses = true;  // false: a press here reaches what lies beneath (a passing notice)
};

enum class TextAlign {
    left,
    centre,
    right
};

class TextLabel final : public Component {
public:
    std::string text;
    float size = 28.0f;  // reference pixels
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::centre;
    bool bold = false;
    bool shadow = true;
};

// A button runs its bound operation when a press that began on it ends on it, or when one of its
// keys or gamepad buttons goes down while it could take a tap (the top-most such button takes it).
class Button final : public Component {
public:
    std::string operation;  // the bound operation's name, for traces and the autopilot
    std::function<void()> on_press;
    bool interactable = true;
    // false: the arrow keys, Tab and the stick never move focus onto it (the flight's own buttons,
    // which answer to their keys while those keys steer); its keys still press it.
    bool focusable = true;
    std::vector<Key> keys;
    std::vector<PadButton> pad_buttons;
    glm::vec4 normal_color{1.0f}, pressed_color{0.78f, 0.78f, 0.78f, 1.0f}, disabled_color{0.5f, 0.5f, 0.5f, 0.6f};

    // Held while a pointer that went down on it is still down (hold-to-drive buttons).
    bool held() const { return held_; }
    // How far that pointer has moved since it went down, in reference pixels; 0 while not held.
    glm::vec2 held_drag() const { return held_ ? drag_ : glm::vec2(0.0f); }
    int presses() const { return presses_; }
    void press();  // runs the operation (the UI calls it; so may a test or the autopilot)

private:
    friend class UiSystem;
    bool held_ = false;
    int presses_ = 0;
    glm::vec2 down_at_{0.0f}, drag_{0.0f};
};

// A horizontal slider: value in [min, max]; a drag moves it and calls on_change.
class Slider final : public Component {
public:
    float min = 0.0f, max = 1.0f;
    std::function<void(float)> on_change;
    bool interactable = true;
    float value() const { return value_; }
    void set_value(float v);  // clamps; calls on_change when the value changes

private:
    float value_ = 0.0f;
};

// A scroll bar: value 0..1 along its length (vertical bars: 0 at the bottom, 1 at the top).
// It stays where it is released.
class ScrollBar final : public Component {
public:
    bool vertical = true;
    float handle_size = 0.2f;  // fraction of the length
    std::function<void(float)> on_change;
    bool interactable = true;
    float value() const { return value_; }
    void set_value(float v);

private:
    float value_ = 0.0f;
};

// An on-screen joystick: a pointer that goes down inside it drags the knob; axes in [-1, 1],
// x right and y up; back to zero when released.
class Joystick final : public Component {
public:
    float dead_zone = 0.08f;
    bool drawn = true;  // false: nothing drawn, a pad the screen's drags go to
    glm::vec2 axes() const { return axes_; }
    bool held() const { return held_; }
    void set_axes(glm::vec2 a);  // the UI sets it; so may a test or the autopilot
    // Where the knob is drawn: under the finger while held, else where the other controls steer
    // (what show_knob was last given), each axis in [-1, 1].
    glm::vec2 knob() const { return held_ ? axes_ : shown_; }
    void show_knob(glm::vec2 a);

private:
    friend class UiSystem;
    glm::vec2 axes_{0.0f};
    glm::vec2 shown_{0.0f};
    bool held_ = false;
};

}  // namespace nq
