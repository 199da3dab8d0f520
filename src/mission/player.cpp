/*
 * Handles the aircraft's contacts along two paths. A checkpoint closes the latch for a while,
 * raises the count, pays through the session and, at the goal, starts a cut scene chosen by the
 * level's kind. Water or a hurdle closes the latch, wrecks the aircraft and defers the level end.
 */
#include "mission/player.h"

#include "mission/crash_site.h"
#include "mission/mission_common.h"
#include "mission/session_link.h"

namespace nq {

void Player::on_setup() {
    counter = 0;
    is_check = false;
    ShowCount();
}

void Player::ShowCount() { mission::show_count(t_checkpoint, counter, GameManager::TotalCheckPoints); }

void Player::on_trigger_enter(SceneObject& other) {
    // Logged ahead of the latch test, so ignored contacts appear too.
    engine().log_line(other.name(), "     ", object().name());
    if (is_check) return;
    if (other.tag() == mission::checkpoint_tag)
        PassCheckpoint(other);
    else if (other.tag() == mission::water_tag)
        Crash(FailReason::sea);
}

void Player::on_collision_enter(SceneObject& other) {
    if (!is_check && other.tag() == mission::hurdle_tag) Crash(FailReason::crash);
}

void Player::PassCheckpoint(SceneObject& checkpoint) {
    mission::play(starParticle);
    checkpoint.destroy();
    mission::play(m_checkpoint);
    is_check = true;
    defer("RemoveCheck", mission::latch_seconds, &Player::RemoveCheck);
    ++counter;
    ShowCount();
    if (GameManager* gm = GameManager::Instance.get()) gm->ShowCoinText(100);
    if (counter == GameManager::levelCheckPoint) startCutScene();
}

void Player::Crash(FailReason why) {
    // A crash starts only with the latch open, when no RemoveCheck is pending to reopen it.
    is_check = true;  // for good: nothing counts after a crash
    defer("LoadNext", mission::crash_seconds, &Player::LoadNext);
    mission::wreck(object(), why, blastParticle, blastSound);
}

void Player::startCutScene() {
    GameManager::LevelCompleted = true;
    const mission::Selection sel = mission::selection(engine());
    // Without a session the kind is empty, which leads to the fly-away branch below.
    if (mission::selected_kind(sel) == LevelKind::Landing) {
        // The landing cut scene replaces the aircraft at once.
        mission::plane_entry(landCutScene, sel.plane)->show();
        defer("LoadNext", 15.0, &Player::LoadNext);
        air_camera->hide();
        airplane->hide();
        if (GameManager* gm = GameManager::Instance.get()) {
            gm->AirpalneJoyStick->hide();
            gm->AirplaneBar->hide();
        }
        return;
    }
    // LoadNext is not deferred on this path; opening the level end is left to the cut scene.
    start(StartCutScene());
}

Routine Player::StartCutScene() {
    co_await wait_game(3.0);  // the aircraft flies on for a while
    // Looked up after the wait, so no session pointer is held across it.
    if (GameManager* gm = GameManager::Instance.get()) {
        gm->AirpalneJoyStick->hide();
        gm->AirplaneBar->hide();
    }
    mission::plane_entry(flyCutScene, mission::selection(engine()).plane)->show();
    air_camera->hide();
    airplane->hide();
}

void Player::RemoveCheck() { is_check = false; }

void Player::LoadNext() { mission::load_level_end(engine()); }

}  // namespace nq
