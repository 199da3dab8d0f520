/*
 * Builds menu widgets out of scene objects: each helper creates a named object under a parent,
 * places it, then attaches the image, text or button it needs. The plain box is the base for both
 * the captioned and the icon button, and the back button is an icon button passed through the
 * key-binding helper. Nothing is kept here between calls; the engine creates the objects and
 * callers get references to refine.
 */
#include "content/menu/menu_ui.h"

namespace nq::menu_ui {

SceneObject& box(Engine& e, SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                 glm::vec2 offset, glm::vec2 size, glm::vec4 color, Shape shape, float corner) {
    SceneObject& o = e.create(name, &parent);
    place(o, anchor, pivot, offset, size);
    image(o, color, shape, corner);
    return o;
}

TextLabel& label(Engine& e, SceneObject& parent, const std::string& name, const std::string& s, float size,
                 glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size_px, glm::vec4 color, bool bold,
                 TextAlign align) {
    SceneObject& o = e.create(name, &parent);
    place(o, anchor, pivot, offset, size_px);
    return text(o, s, size, color, bold, align);
}

// A backdrop with zero alpha adds no Image at all, so the panel then serves only as a full-size
// parent for its children.
SceneObject& screen_panel(Engine& e, SceneObject& parent, const std::string& name, glm::vec4 backdrop) {
    SceneObject& o = e.create(name, &parent);
    fill(o);
    if (backdrop.a > 0.0f) image(o, backdrop, Shape::rect, 0.0f);
    return o;
}

void screen_title(Engine& e, SceneObject& panel, const std::string& name, const std::string& title) {
    label(e, panel, name, title, 48.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {700.0f, 60.0f}, white);
}

Button& button(SceneObject& o, const char* operation) {
    auto& b = o.add<Button>();
    b.operation = operation;
    return b;
}

// Returns the box, not its caption child. Its Button has no operation set here, so the caller
// assigns one through the returned object.
SceneObject& text_button(Engine& e, SceneObject& parent, const std::string& name, const std::string& caption,
                         float text_size, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size,
                         glm::vec4 color) {
    // Corner is half the height, giving round ends: a 60-high button gets 30.
    SceneObject& o = box(e, parent, name, anchor, pivot, offset, size, color, Shape::rounded, size.y * 0.5f);
    o.get<Image>()->outline = faint_outline;
    o.add<Button>();
    SceneObject& t = e.create(name + "Label", &o);
    fill(t);
    text(t, caption, text_size);
    return o;
}

// Needs an object that already has a Button, since the pointer is used unchecked. Assigning
// replaces earlier key and pad bindings.
SceneObject& answers_back(SceneObject& o) {
    Button* b = o.get<Button>();
    b->keys = {Key::escape};
    b->pad_buttons = {PadButton::b};
    return o;
}

SceneObject& back_button(Engine& e, SceneObject& panel, const std::string& name) {
    return answers_back(icon_button(e, panel, name, Shape::arrow_left, {0, 0}, {0, 0}, {28.0f, 22.0f}, 84.0f));
}

SceneObject& icon_button(Engine& e, SceneObject& parent, const std::string& name, Shape icon, glm::vec2 anchor,
                         glm::vec2 pivot, glm::vec2 offset, float diameter, glm::vec4 color, glm::vec4 icon_color) {
    // Equal sides with a half-side corner make a circle: diameter 84 gives corner 42 and an icon
    // about 43.7 wide.
    SceneObject& o =
        box(e, parent, name, anchor, pivot, offset, {diameter, diameter}, color, Shape::rounded, diameter * 0.5f);
    o.get<Image>()->outline = faint_outline;
    o.add<Button>();
    SceneObject& i = e.create(name + "Icon", &o);
    place(i, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {diameter * 0.52f, diameter * 0.52f});
    image(i, icon_color, icon);
    return o;
}

}  // namespace nq::menu_ui
