/*
 * Hands the current waypoint to the navigation agent every frame and restarts the route after the
 * last; without an agent the walker only turns.
 */
#include "mission/path_follower2.h"

#include "mission/waypoint_path.h"
#include "platform/nav/nav_agent.h"

namespace nq {

void pathFollower2::on_frame(float) {
    NavAgent* agent = object().get<NavAgent>();
    const waypoints::Step step = waypoints::walk(object(), path, currentPoint, reachDistance, true, [&](glm::vec3 target) {
        if (agent) agent->set_destination(target);
    });
    if (step == waypoints::Step::ended) currentPoint = 0;
}

}  // namespace nq
