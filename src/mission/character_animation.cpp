/*
 * Looks the Animator up once at set-up, then flips its is_walk flag on request; without an
 * Animator the calls do nothing.
 */
#include "mission/character_animation.h"

#include "platform/core/scene_object.h"

namespace nq {

void CharacterAnimation::on_setup() { anim = Ref<Animator>(object().get_in_children<Animator>()); }

void CharacterAnimation::startWalk() {
    if (Animator* a = anim.get()) a->set_bool("is_walk", true);
}

void CharacterAnimation::EndWalk() {
    if (Animator* a = anim.get()) a->set_bool("is_walk", false);
}

}  // namespace nq
