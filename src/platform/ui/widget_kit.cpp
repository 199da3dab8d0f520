/*
 * Each helper adds one component to the given object, fills in its main fields and returns it, so
 * a caller can go on to set the rest, such as an image's outline.
 */
#include "platform/ui/widget_kit.h"

namespace nq::widget_kit {

Widget& place(SceneObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size) {
    auto& w = o.add<Widget>();
    w.anchor = anchor;
    w.pivot = pivot;
    w.offset = offset;
    w.size = size;
    return w;
}

Widget& fill(SceneObject& o, float inset) {
    auto& w = o.add<Widget>();
    w.stretch = true;
    // With stretch on, offset is a margin: 10 in a 200 by 100 parent leaves 180 by 80.
    w.offset = {inset, inset};
    return w;
}

Image& image(SceneObject& o, glm::vec4 color, Shape shape, float corner) {
    auto& img = o.add<Image>();
    img.color = color;
    img.shape = shape;
    img.corner = corner;
    return img;
}

TextLabel& text(SceneObject& o, const std::string& s, float size, glm::vec4 color, bool bold, TextAlign align) {
    auto& t = o.add<TextLabel>();
    t.text = s;
    t.size = size;
    t.color = color;
    t.bold = bold;
    t.align = align;
    return t;
}

}  // namespace nq::widget_kit
