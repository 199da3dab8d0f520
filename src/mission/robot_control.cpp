/*
 * On an unlatched checkpoint contact, destroys the checkpoint and shows the cut scene camera; if a
 * session is live, it then hides the robot's buttons before starting the level-1 cut scene.
 */
#include "mission/robot_control.h"

#include "mission/mission_common.h"
#include "mission/session_link.h"

namespace nq {

void RobotControl::on_setup() { is_check = false; }

void RobotControl::on_trigger_enter(SceneObject& other) {
    if (is_check || other.tag() != mission::checkpoint_tag) return;
    is_check = true;
    defer("RemoveCheck", mission::latch_seconds, &RobotControl::RemoveCheck);
    other.destroy();
    l1Cam1Anim->show();
    if (GameManager* gm = GameManager::Instance.get()) {
        for (const ObjectHandle& button : gm->RobotControllerButton) button->hide();
        gm->showLevel1CutScene();
    }
}

void RobotControl::RemoveCheck() { is_check = false; }

}  // namespace nq
