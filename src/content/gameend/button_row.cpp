/*
 * Measures the shown children that carry a widget, then lays them left to right about the row's
 * centre.
 */
#include "content/gameend/button_row.h"

#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"

#include <vector>

namespace nq {

void ButtonRow::arrange() {
    std::vector<Widget*> shown;
    float width = 0.0f;
    for (SceneObject* child : object().children()) {
        if (!child->shown_self()) continue;
        if (Widget* w = child->get<Widget>()) {
            width += w->size.x;
            shown.push_back(w);
        }
    }
    // An empty row ends here: size() - 1 below would wrap round on zero.
    if (shown.empty()) return;
    width += spacing * static_cast<float>(shown.size() - 1);
    // Three widgets 160 wide with gaps of 16 take 512, so they start at -256, -80 and 96.
    float left = -width * 0.5f;
    for (Widget* w : shown) {
        w->anchor = {0.5f, 0.5f};
        w->pivot = {0.0f, 0.5f};
        w->offset = {left, 0.0f};
        left += w->size.x + spacing;
    }
}

}  // namespace nq
