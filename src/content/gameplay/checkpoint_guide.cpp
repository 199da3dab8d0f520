/*
 * Marks the first shown checkpoint among a level's children, judging afresh each frame, so hiding
 * one passes the mark to the next.
 */
#include "content/gameplay/checkpoint_guide.h"

#include "platform/core/components.h"
#include "platform/core/scene_object.h"

namespace nq {

SceneObject* next_checkpoint(const SceneObject& level) {
    for (SceneObject* c : level.children())
        if (c->tag() == "checkpoint" && c->shown()) return c;
    return nullptr;
}

void CheckpointGuide::on_frame(float) {
    bool first = true;
    // The same test and child order as next_checkpoint, so both agree on which one is first.
    for (SceneObject* c : object().children()) {
        if (c->tag() != "checkpoint" || !c->shown()) continue;
        if (MeshRenderer* look = c->get_in_children<MeshRenderer>()) look->material().color = first ? next : later;
        for (SceneObject* part : c->children())
            if (part->name() == "goal_beacon") part->set_shown(first);
        first = false;
    }
}

}  // namespace nq
