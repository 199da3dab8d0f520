#include "content/gameplay/checkpoint_guide.h"

#include "platform/core/components.h"
#include "platform/core/scene_object.h"

namespace nq {

void CheckpointGuide::on_frame(float) {
    bool first = true;
    for (SceneObject* c : object().children()) {
        if (c->tag() != "checkpoint" || !c->shown()) continue;
        if (MeshRenderer* look = c->get_in_children<MeshRenderer>()) look->material().color = first ? next : later;
        first = false;
    }
}

}  // namespace nq
