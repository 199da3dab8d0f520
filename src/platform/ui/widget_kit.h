#pragma once
// Small helpers that put the usual UI components on an object, for the screens built in code.
#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace nq::widget_kit {

// A rect anchored in its parent: anchor and pivot are fractions, offset moves the pivot.
Widget& place(SceneObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size);
// Fills the parent, inset by `inset` on each side.
Widget& fill(SceneObject& o, float inset = 0.0f);
Image& image(SceneObject& o, glm::vec4 color, Shape shape = Shape::rounded, float corner = 12.0f);
TextLabel& text(SceneObject& o, const std::string& s, float size, glm::vec4 color = glm::vec4(1.0f), bool bold = true,
                TextAlign align = TextAlign::centre);

}  // namespace nq::widget_kit
