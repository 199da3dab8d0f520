#pragma once
// The player's choice of view from a plane, flying or taxiing, cycled by the camera button (and the
// C key, which the button answers to): the chase view behind it, the cockpit view from the pilot's
// seat, and for the big planes a far chase that takes in the whole airframe. The choice holds for
// whichever plane's camera is in use; the button shows only while one is.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace nq {

class CameraViews final : public Behaviour {
public:
    enum class View {
        chase,      // behind and above, as the plane is handed over
        cockpit,    // from the pilot's seat, banking with the plane
        far_chase,  // farther back and higher: the big planes only
    };

    struct Rig {
        ObjectHandle camera;                     // carries the plane's ChaseCamera
        glm::vec3 seat{0.0f};                    // the pilot's eye in the plane's frame (m: +y up, +z ahead, +x left)
        std::optional<glm::vec3> far_offset;     // the far chase's place, for the big planes
        std::vector<ObjectHandle> out_of_sight;  // hidden from the seat: the propellers spinning before it
    };
    std::vector<Rig> rigs;
    ObjectHandle button;  // the camera button

    void NextView();  // bound to the camera button
    View view() const { return view_; }

private:
    struct Applied {
        bool known = false;
        View view = View::chase;
        glm::vec3 offset{0.0f};  // the rig's own chase, as the scene made it
        float look_ahead = 0.0f;
    };

    void on_frame(float dt) override;
    Rig* in_use();
    View view_for(const Rig& rig) const;
    void apply(Rig& rig, Applied& applied);

    View view_ = View::chase;
    std::vector<Applied> applied_;  // by rig
};

}  // namespace nq
