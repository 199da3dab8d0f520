/*
 * Rewrites both caption labels every frame from the hangar's current index, so nothing has to
 * announce a change of plane.
 */
#include "content/menu/hangar_info.h"

namespace nq {

void HangarInfo::on_frame(float) {
    const PlaneSelection* h = hangar.get();
    if (!h) return;
    const int i = h->PlaneCounter;
    const bool known = i >= 0 && i < static_cast<int>(names.size());
    // An index outside names blanks the name; the counter is still written.
    if (TextLabel* t = name_label.get()) t->text = known ? names[static_cast<std::size_t>(i)] : "";
    if (TextLabel* t = counter_label.get()) t->text = std::to_string(i + 1) + " / " + std::to_string(h->Planes.size());
}

}  // namespace nq
