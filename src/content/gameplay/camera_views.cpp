/*
 * Applies the player's chosen view to the first rig whose ChaseCamera is enabled and shown.
 * NextView changes only the choice shared by the rigs; on_frame then finds the rig in use and has
 * apply move its camera if that rig's last applied view differs.
 */
#include "content/gameplay/camera_views.h"

#include "platform/core/scene_object.h"
#include "platform/vehicles/chase_camera.h"

namespace nq {

namespace {

ChaseCamera* chase_of(const CameraViews::Rig& rig) {
    SceneObject* o = rig.camera.get();
    return o ? o->get<ChaseCamera>() : nullptr;
}

}  // namespace

CameraViews::Rig* CameraViews::in_use() {
    for (Rig& r : rigs)
        if (ChaseCamera* c = chase_of(r); c && c->enabled() && r.camera.get()->shown()) return &r;
    return nullptr;
}

CameraViews::View CameraViews::view_for(const Rig& rig) const {
    return view_ == View::far_chase && !rig.far_offset ? View::chase : view_;
}

// Steps from the view in effect: with far_chase stored but no far_offset on the rig, that is
// chase, so the press gives cockpit.
void CameraViews::NextView() {
    const Rig* rig = in_use();
    switch (view_for(rig ? *rig : Rig{})) {
    case View::chase: view_ = View::cockpit; break;
    case View::cockpit: view_ = rig && rig->far_offset ? View::far_chase : View::chase; break;
    case View::far_chase: view_ = View::chase; break;
    }
}

void CameraViews::on_frame(float) {
    applied_.resize(rigs.size());
    Rig* rig = in_use();
    if (SceneObject* b = button.get()) b->set_shown(rig != nullptr);
    if (!rig) return;
    apply(*rig, applied_[static_cast<std::size_t>(rig - rigs.data())]);
}

// The rig must come from in_use, which has found its ChaseCamera; the pointer is not tested here.
void CameraViews::apply(Rig& rig, Applied& a) {
    ChaseCamera& c = *chase_of(rig);
    // Recorded before the first change, because c.offset is overwritten below and a.offset is the
    // only way back to chase.
    if (!a.known) {
        a = {true, View::chase, c.offset, c.look_ahead};
    }
    const View want = view_for(rig);
    if (want == a.view) return;
    a.view = want;
    c.mounted = want == View::cockpit;
    for (const ObjectHandle& h : rig.out_of_sight)
        if (SceneObject* o = h.get()) o->set_shown(!c.mounted);
    c.offset = want == View::cockpit ? rig.seat : (want == View::far_chase ? *rig.far_offset : a.offset);
    c.look_ahead = a.look_ahead;
    c.snap();
}

}  // namespace nq
