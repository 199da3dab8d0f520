#pragma once
// Lays out the widgets of every shown, enabled canvas and routes pointer input to them:
// a press goes to the top-most shown, interactable control under the pointer; images on top
// block what lies beneath them. Multi-touch: each pointer drives the control it went down on.
#include "platform/core/engine.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/widgets.h"
#include "platform/core/handle.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace nq {

class UiSystem final : public EngineSystem {
public:
    // The window's size in pixels; the 1280x720 reference screen is scaled to fit inside it.
    void set_viewport(glm::vec2 pixels);
    glm::vec2 viewport() const { return viewport_; }
    float scale() const { return scale_; }
    // The screen's size in reference pixels: at least 1280x720, the longer side as the window's shape makes it.
    glm::vec2 screen() const { return screen_; }
    glm::vec2 to_reference(glm::vec2 window_px) const { return window_px / scale_; }

    // Something drawn over the UI (a full-screen ad) may take presses first.
    std::function<bool(glm::vec2 ref_pos)> overlay_press;
    // While it says so, no press reaches the UI (a finger that went down before the overlay came
    // up and lifts while it is shown presses nothing).
    std::function<bool()> overlay_shown;
    // A key the overlay took in this frame (the back key that closed a full-screen ad) presses nothing here.
    std::function<bool(Key)> overlay_key;
    // The same for a gamepad button (B or A closing the ad).
    std::function<bool(PadButton)> overlay_pad;

    void on_input(Engine& engine) override;
    void on_object_destroyed(SceneObject& obj) override;
    void on_scene_loaded(Engine&) override {
        captures_.clear();
        focusable_.clear();
        focus_rects_.clear();
    }

    // Lays out now (the engine does it every frame before input).
    void layout(Engine& engine);
    // Shown widgets of enabled canvases, back to front, as last laid out.
    const std::vector<Widget*>& draw_order() const { return order_; }
    // The top-most control under a reference point (what a tap there would hit), or nullptr.
    Component* hit(glm::vec2 ref_pos) const;

    // Keyboard and gamepad focus. It is shown from the first arrow, Tab, Enter or stick push on a
    // screen with focusable controls (at the control nearest where the pointer was last) until the
    // pointer is used again; Enter or A then presses the control in focus.
    bool focus_visible() const { return focus_shown_; }
    // The control in focus while focus is shown, else nullptr.
    Component* focused() const;
    // Its rect, for the ring drawn round it.
    std::optional<Widget::Rect> focus_rect() const;
    void set_focus(Component* control);  // shows focus on it (a test, or a screen that opens with a default)

private:
    void lay_out(SceneObject& obj, const Widget::Rect& parent);
    void press_shortcuts(const Input& input, bool enter_taken, bool a_taken);
    // Moves or presses the focus; says which of Enter and A it took.
    void navigate_focus(Engine& engine, bool& enter_taken, bool& a_taken);
    void collect_focusable();
    FocusMove stick_move(const GamepadState& pad, double now);
    void pointer_down(int id, glm::vec2 p);
    void pointer_move(int id, glm::vec2 p);
    void pointer_up(int id, glm::vec2 p);
    void drag(Component* c, Widget& w, glm::vec2 p);

    glm::vec2 viewport_ = ui_reference_size;
    glm::vec2 screen_ = ui_reference_size;
    float scale_ = 1.0f;
    std::vector<Widget*> order_;
    std::vector<std::pair<int, SceneObject*>> canvases_;  // layout's scratch, kept for its capacity
    std::unordered_map<int, ObjectHandle> captures_;      // pointer id -> the control it went down on

    // Focus: the controls it may land on this frame (scratch, kept for its capacity), the one in
    // focus, and where focus starts from when shown again.
    std::vector<Component*> focusable_;
    std::vector<Widget::Rect> focus_rects_;
    std::vector<std::size_t> focus_scratch_;
    ObjectHandle focused_;
    bool focus_shown_ = false;
    glm::vec2 focus_from_{640.0f, 360.0f};  // reference pixels: the pointer's last place, or the last focus
    FocusMove stick_held_ = FocusMove::none;
    double stick_repeat_at_ = 0.0;  // real seconds
};

// The widget rect of an object laid out by the last frame (reference pixels).
inline Widget::Rect widget_rect(const SceneObject& obj) {
    const Widget* w = obj.get<Widget>();
    return w ? w->rect : Widget::Rect{};
}

}  // namespace nq
