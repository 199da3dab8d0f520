#pragma once
// Small pieces the gameplay builders share: named objects at a pose, cameras, keyframed moves,
// and the screen widgets of the flight HUD.
#include "content/gameplay/gameplay_scene.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace nq::parts {

// The horizontal way a heading (degrees) faces, and an object's left side at that heading (its
// local +x: a heading of 0 faces +z with its left toward +x).
glm::vec3 ahead_of(float heading);
glm::vec3 left_of(float heading);

// An object at a world position and heading (yaw in degrees), optionally scaled and hidden.
SceneObject& place(Engine& engine, const std::string& name, SceneObject* parent, glm::vec3 position, float yaw = 0.0f,
                   glm::vec3 scale = glm::vec3(1.0f), bool shown = true);
// A camera at `position` looking at `target`.
SceneObject& camera(Engine& engine, const std::string& name, SceneObject* parent, glm::vec3 position, glm::vec3 target,
                    int priority, bool shown = true);
// A keyframed move played from the moment the object is shown.
Animator& keyframes(SceneObject& obj, KeyframeTrack track);
SoundSource& sound(Engine& engine, const std::string& name, SceneObject* parent, const std::string& clip,
                   bool loop = false);

// Widgets, in reference pixels of the 1280x720 screen.
struct Box {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f, 40.0f};
};

inline constexpr glm::vec4 panel_colour{0.06f, 0.11f, 0.22f, 0.88f};
inline constexpr glm::vec4 badge_colour{0.05f, 0.09f, 0.18f, 0.70f};
inline constexpr glm::vec4 accent_colour{1.0f, 0.78f, 0.18f, 1.0f};
inline constexpr glm::vec4 go_colour{0.20f, 0.72f, 0.36f, 1.0f};
inline constexpr glm::vec4 action_colour{0.16f, 0.50f, 0.90f, 1.0f};
inline constexpr glm::vec4 stop_colour{0.86f, 0.26f, 0.22f, 1.0f};
inline constexpr glm::vec4 text_colour{1.0f, 1.0f, 1.0f, 1.0f};

SceneObject& canvas(Engine& engine, const std::string& name, int order, bool enabled = true);
SceneObject& widget(Engine& engine, const std::string& name, SceneObject& parent, const Box& box);
SceneObject& image(Engine& engine, const std::string& name, SceneObject& parent, const Box& box, glm::vec4 colour,
                   Shape shape = Shape::rounded);
TextLabel& label(Engine& engine, const std::string& name, SceneObject& parent, const Box& box, const std::string& text,
                 float size, TextAlign align = TextAlign::centre, bool bold = false, glm::vec4 colour = text_colour);
// A rounded button with a caption; the operation is bound when the scene is wired.
Button& button(Engine& engine, const std::string& name, SceneObject& parent, const Box& box, glm::vec4 colour,
               const std::string& caption, float caption_size = 30.0f);
// A round button showing an icon (pause, arrows).
Button& icon_button(Engine& engine, const std::string& name, SceneObject& parent, const Box& box, glm::vec4 colour,
                    Shape icon);

// A panel holding the three start-up buttons, "DOOR", "PRESSURE" and "START", with a pointing
// hint over each; `names` prefixes the objects' names. The panel starts hidden.
StartupButtons startup_panel(Engine& engine, SceneObject& canvas, const std::string& name, const std::string& title,
                             const std::string& names);

}  // namespace nq::parts
