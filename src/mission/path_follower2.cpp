/*
 * Hands the current waypoint to the navigation agent every frame; without an agent the object only
 * turns toward it.
 */
#include "mission/path_follower2.h"

#include "mission/waypoint_path.h"
#include "platform/nav/nav_agent.h"

namespace nq {

void pathFollower2::on_frame(float) {
    NavAgent* agent = object().get<NavAgent>();
    const waypoints::Route route{path, currentPoint, reachDistance, true, waypoints::AtEnd::loop};
    waypoints::follow(object(), route, [&](glm::vec3 target) {
        if (agent) agent->set_destination(target);
    });
}

}  // namespace nq
