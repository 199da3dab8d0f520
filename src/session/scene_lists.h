#pragma once
// Lists of scene objects indexed by plane, level or pose slot. An index outside a list finds
// nothing, so a stored value out of range switches nothing instead of reading past the list.
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"
#include "platform/vehicles/chase_camera.h"

#include <string>
#include <vector>

namespace nq::session {

inline SceneObject* entry(const std::vector<ObjectHandle>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

inline void show_entry(const std::vector<ObjectHandle>& list, int index) {
    if (SceneObject* o = entry(list, index)) o->show();
}

inline void hide_entry(const std::vector<ObjectHandle>& list, int index) {
    if (SceneObject* o = entry(list, index)) o->hide();
}

// target <- marker: world position, then world rotation.
inline void copy_pose(const std::vector<ObjectHandle>& targets, int target, const std::vector<ObjectHandle>& markers,
                      int marker) {
    SceneObject* t = entry(targets, target);
    SceneObject* m = entry(markers, marker);
    if (t && m) t->copy_pose_from(*m);
}

inline void enable_follow_camera(const std::vector<ObjectHandle>& cameras, int index) {
    if (SceneObject* o = entry(cameras, index))
        if (auto* rig = o->get<ChaseCamera>()) rig->set_enabled(true);
}

inline void set_text(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* t = label.get()) t->text = text;
}

inline void set_interactable(const Ref<Button>& button, bool on) {
    if (Button* b = button.get()) b->interactable = on;
}

}  // namespace nq::session
