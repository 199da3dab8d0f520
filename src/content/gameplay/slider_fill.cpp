/*
 * Restarts the slider at each enable, advances it by frame time and sizes the fill from the value
 * read back.
 */
#include "content/gameplay/slider_fill.h"

#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"

#include <algorithm>

namespace nq {

void SliderFill::on_enable() { apply(0.0f); }

void SliderFill::on_frame(float dt) {
    if (const Slider* s = object().get<Slider>()) apply(s->value() + dt / std::max(seconds, 0.01f));
}

void SliderFill::apply(float value) {
    Slider* s = object().get<Slider>();
    if (!s) return;
    s->set_value(value);
    // An empty range would divide by zero. In a 0 to 1 range, 0.25 gives a quarter of full_width.
    if (s->max <= s->min) return;
    if (SceneObject* f = fill.get())
        if (Widget* w = f->get<Widget>()) w->size.x = full_width * (s->value() - s->min) / (s->max - s->min);
}

}  // namespace nq
