#pragma once
// The cockpit around the player in the cockpit view: a frame (roof, pillars, glare shield and the
// instrument panel below the windscreen) in the look of the plane's family, and the main
// instruments on the panel: airspeed, altitude, heading and throttle. It shows whenever a plane's
// camera rides in the pilot's seat, so that view is never a bare camera. Figures are written only
// when the shown number changes.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace nq {

// Planes whose cockpits look alike.
enum class CockpitFamily {
    light,      // single piston engine: trainer, sport, seaplane
    open,       // the biplane's open cockpit: no roof, a wooden panel
    turboprop,  // the twin and the regional liner
    jet,        // bizjet, airliner, cargo, jumbo: glass screens
};

class CockpitPanel final : public Behaviour {
public:
    // The planes' cameras, chase rigs that ride in the seat in the cockpit view, by rig.
    std::vector<ObjectHandle> cameras;
    std::vector<CockpitFamily> families;  // by rig

    struct Look {
        ObjectHandle frame;                    // the family's frame and panel, holding its instruments
        std::array<Ref<TextLabel>, 4> values;  // airspeed, altitude, heading, throttle
    };
    std::array<Look, 4> looks;  // by family

private:
    void on_frame(float dt) override;
    void show_family(int family);

    int shown_family_ = -1;
    ObjectHandle plane_;
    glm::vec3 last_{0.0f};
    std::array<int, 4> shown_values_{{-1, -1, -1, -1}};
};

}  // namespace nq
