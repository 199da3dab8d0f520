#pragma once
// Lays out the widgets of every shown, enabled canvas and routes pointer input to them:
// a press goes to the top-most shown, interactable control under the pointer; images on top
// block what lies beneath them. Multi-touch: each pointer drives the control it went down on.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace nq {

class UiSystem final : public EngineSystem {
public:
    // The window's size in pixels; the reference height of 720 is scaled to it.
    void set_viewport(glm::vec2 pixels);
    glm::vec2 viewport() const { return viewport_; }
    float scale() const { return scale_; }
    // The screen's size in reference pixels (720 high, as wide as the window's shape makes it).
    glm::vec2 screen() const { return screen_; }
    glm::vec2 to_reference(glm::vec2 window_px) const { return window_px / scale_; }

    // Something drawn over the UI (a full-screen ad) may take presses first.
    std::function<bool(glm::vec2 ref_pos)> overlay_press;
    // While it says so, no press reaches the UI (a finger that went down before the overlay came
    // up and lifts while it is shown presses nothing).
    std::function<bool()> overlay_shown;
    // A key the overlay took in this frame (the back key that closed a full-screen ad) presses nothing here.
    std::function<bool(Key)> overlay_key;

    void on_input(Engine& engine) override;
    void on_object_destroyed(SceneObject& obj) override;
    void on_scene_loaded(Engine&) override { captures_.clear(); }

    // Lays out now (the engine does it every frame before input).
    void layout(Engine& engine);
    // Shown widgets of enabled canvases, back to front, as last laid out.
    const std::vector<Widget*>& draw_order() const { return order_; }
    // The top-most control under a reference point (what a tap there would hit), or nullptr.
    Component* hit(glm::vec2 ref_pos) const;

private:
    void lay_out(SceneObject& obj, const Widget::Rect& parent);
    void press_shortcuts(const Input& input);
    void pointer_down(int id, glm::vec2 p);
    void pointer_move(int id, glm::vec2 p);
    void pointer_up(int id, glm::vec2 p);
    void drag(Component* c, Widget& w, glm::vec2 p);

    glm::vec2 viewport_ = ui_reference_size;
    glm::vec2 screen_ = ui_reference_size;
    float scale_ = 1.0f;
    std::vector<Widget*> order_;
    std::vector<std::pair<int, SceneObject*>> canvases_;   // layout's scratch, kept for its capacity
    std::unordered_map<int, ObjectHandle> captures_;   // pointer id -> the control it went down on
};

// The widget rect of an object laid out by the last frame (reference pixels).
inline Widget::Rect widget_rect(const SceneObject& obj) {
    const Widget* w = obj.get<Widget>();
    return w ? w->rect : Widget::Rect{};
}

}  // namespace nq
