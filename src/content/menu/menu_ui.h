#pragma once
// The menu's look and the small builders its screens are made of: panels, cards, round icon
// buttons, pills and captions, in reference pixels of 1280x720.
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/ui/widget_kit.h"
#include "platform/ui/widgets.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace nq::menu_ui {

inline constexpr glm::vec4 white{1.0f};
inline constexpr glm::vec4 soft_text{0.80f, 0.86f, 0.96f, 1.0f};
inline constexpr glm::vec4 navy{0.11f, 0.14f, 0.23f, 0.97f};
inline constexpr glm::vec4 glass_dark{0.05f, 0.07f, 0.12f, 0.78f};
inline constexpr glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.58f};
inline constexpr glm::vec4 light_dim{0.02f, 0.04f, 0.09f, 0.45f};
inline constexpr glm::vec4 gold{1.0f, 0.78f, 0.18f, 1.0f};
inline constexpr glm::vec4 green{0.20f, 0.72f, 0.36f, 1.0f};
inline constexpr glm::vec4 orange{0.97f, 0.55f, 0.16f, 1.0f};
inline constexpr glm::vec4 blue{0.17f, 0.49f, 0.90f, 1.0f};
inline constexpr glm::vec4 red{0.86f, 0.27f, 0.25f, 1.0f};
inline constexpr glm::vec4 slate{0.24f, 0.29f, 0.42f, 1.0f};
inline constexpr glm::vec4 locked{0.28f, 0.31f, 0.38f, 1.0f};
inline constexpr glm::vec4 star_place{0.08f, 0.22f, 0.45f, 0.9f};  // a star not won, on a blue tile
inline constexpr glm::vec4 faint_outline{1.0f, 1.0f, 1.0f, 0.28f};

// The usual components on an object (platform/ui/widget_kit.h).
using widget_kit::fill;
using widget_kit::image;
using widget_kit::place;
using widget_kit::text;

// A child object with a rect, an image and nothing else.
SceneObject& box(Engine& e, SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                 glm::vec2 offset, glm::vec2 size, glm::vec4 color, Shape shape = Shape::rounded, float corner = 12.0f);
// A child object with a rect and a text.
TextLabel& label(Engine& e, SceneObject& parent, const std::string& name, const std::string& s, float size,
                 glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size_px, glm::vec4 color = white,
                 bool bold = true, TextAlign align = TextAlign::centre);
// A full-screen panel (optionally dimming what is behind it, which also keeps taps off it).
SceneObject& screen_panel(Engine& e, SceneObject& parent, const std::string& name, glm::vec4 backdrop);
// A big title at the top of a screen.
void screen_title(Engine& e, SceneObject& panel, const std::string& name, const std::string& title);

// A button: an image with a caption. `operation` is the bound operation's name.
Button& button(SceneObject& o, const char* operation);
SceneObject& text_button(Engine& e, SceneObject& parent, const std::string& name, const std::string& caption,
                         float text_size, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size,
                         glm::vec4 color);
// A round button with an icon.
SceneObject& icon_button(Engine& e, SceneObject& parent, const std::string& name, Shape icon, glm::vec2 anchor,
                         glm::vec2 pivot, glm::vec2 offset, float diameter, glm::vec4 color = glass_dark,
                         glm::vec4 icon_color = white);

// Binds a button to an operation of a behaviour; the press does nothing once the behaviour is gone.
// Escape and the gamepad's B press a screen's back or close button, as a tap would.
SceneObject& answers_back(SceneObject& button);
// The round arrow at a panel's top-left that goes back a screen.
SceneObject& back_button(Engine& e, SceneObject& panel, const std::string& name);

template <class T, class F>
void bind(Button& b, T& target, const char* operation, F call) {
    b.operation = operation;
    b.on_press = [ref = Ref<T>(target), call] {
        if (T* t = ref.get()) call(*t);
    };
}

template <class T, class F>
void bind(SceneObject& o, T& target, const char* operation, F call) {
    Button* b = o.get<Button>();
    bind(b ? *b : o.add<Button>(), target, operation, call);
}

}  // namespace nq::menu_ui
