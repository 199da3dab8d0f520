/*
 * Assembles scene objects and HUD widgets in layers, each adding its components to what the layer
 * below made: cameras start from `place`, images and labels from `widget`, and buttons from
 * `image`. The functions keep no state of their own. Some return the object, others the component
 * just added, which the caller can go on to set.
 */
#include "content/gameplay/scene_parts.h"

#include "platform/core/scene_object.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace nq::parts {

glm::vec3 ahead_of(float heading) { return {std::sin(glm::radians(heading)), 0.0f, std::cos(glm::radians(heading))}; }

// Turns the forward vector a quarter turn about y: heading 0 gives (1, 0, 0) and heading 90 gives
// (0, 0, -1).
glm::vec3 left_of(float heading) {
    const glm::vec3 f = ahead_of(heading);
    return {f.z, 0.0f, -f.x};
}

SceneObject& place(Engine& engine, const std::string& name, SceneObject* parent, glm::vec3 position, float yaw,
                   glm::vec3 scale, bool shown) {
    SceneObject& o = engine.create(name, parent);
    o.set_position(position);
    o.set_euler_angles({0.0f, yaw, 0.0f});
    o.set_local_scale(scale);
    if (!shown) o.hide();
    return o;
}

SceneObject& camera(Engine& engine, const std::string& name, SceneObject* parent, glm::vec3 position, glm::vec3 target,
                    int priority, bool shown) {
    SceneObject& o = place(engine, name, parent, position, 0.0f, glm::vec3(1.0f), shown);
    // Aiming comes after placing, since the direction depends on where the camera stands; it
    // replaces the yaw of 0 passed above.
    o.look_at(target);
    o.add<Camera>().priority = priority;
    return o;
}

Animator& keyframes(SceneObject& obj, KeyframeTrack track) {
    auto& a = obj.add<Animator>();
    a.track = std::move(track);
    return a;
}

SoundSource& sound(Engine& engine, const std::string& name, SceneObject* parent, const std::string& clip, bool loop) {
    auto& s = engine.create(name, parent).add<SoundSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
}

SceneObject& canvas(Engine& engine, const std::string& name, int order, bool enabled) {
    SceneObject& o = engine.create(name);
    auto& c = o.add<Canvas>();
    c.order = order;
    // This switches the Canvas component, not the object, so a disabled canvas does not have its
    // object hidden here.
    c.set_enabled(enabled);
    return o;
}

SceneObject& widget(Engine& engine, const std::string& name, SceneObject& parent, const Box& box) {
    SceneObject& o = engine.create(name, &parent);
    auto& w = o.add<Widget>();
    w.anchor = box.anchor;
    w.pivot = box.pivot;
    w.offset = box.offset;
    w.size = box.size;
    return o;
}

SceneObject& image(Engine& engine, const std::string& name, SceneObject& parent, const Box& box, glm::vec4 colour,
                   Shape shape) {
    SceneObject& o = widget(engine, name, parent, box);
    auto& img = o.add<Image>();
    img.color = colour;
    img.shape = shape;
    return o;
}

TextLabel& label(Engine& engine, const std::string& name, SceneObject& parent, const Box& box, const std::string& text,
                 float size, TextAlign align, bool bold, glm::vec4 colour) {
    auto& t = widget(engine, name, parent, box).add<TextLabel>();
    t.text = text;
    t.size = size;
    t.align = align;
    t.bold = bold;
    t.color = colour;
    return t;
}

Button& button(Engine& engine, const std::string& name, SceneObject& parent, const Box& box, glm::vec4 colour,
               const std::string& caption, float caption_size) {
    SceneObject& o = image(engine, name, parent, box, colour);
    // `image` has just added the Image, so get() finds it.
    o.get<Image>()->outline = {1.0f, 1.0f, 1.0f, 0.35f};
    // The caption is a child centred on the button and given the button's full size, so centring
    // the text in its box also centres it on the button.
    label(engine, name + "_caption", o, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, box.size}, caption, caption_size,
          TextAlign::centre, true);
    return o.add<Button>();
}

Button& icon_button(Engine& engine, const std::string& name, SceneObject& parent, const Box& box, glm::vec4 colour,
                    Shape icon) {
    SceneObject& o = image(engine, name, parent, box, colour, Shape::circle);
    // The icon takes half the button's size each way: an 80 by 80 button gets a 40 by 40 icon in
    // its middle.
    image(engine, name + "_icon", o, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, box.size * 0.5f}, text_colour, icon);
    return o.add<Button>();
}

}  // namespace nq::parts
