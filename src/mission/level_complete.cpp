/*
 * Turns checkpoint triggers and hurdle collisions into the end of a ground level. A checkpoint
 * closes a short latch, and the selected level's kind decides whether it wins at once or counts
 * toward a goal. The outcome is set first, then LoadNext reports it and changes scene, either
 * deferred or at the end of a coroutine; the cargo ending leaves that to its cut scene.
 */
#include "mission/level_complete.h"

#include "mission/crash_site.h"
#include "mission/mission_common.h"
#include "mission/session_link.h"
#include "platform/physics/rigid_body.h"

namespace nq {

void levelComplete::on_setup() {
    counter = 0;
    is_check = false;
    ShowCount();
}

void levelComplete::ShowCount() { mission::show_count(t_checkpoint, counter, GameManager::TotalCheckPoints); }

void levelComplete::on_trigger_enter(SceneObject& other) {
    if (is_check || other.tag() != mission::checkpoint_tag) return;
    mission::play(starParticle);
    mission::play(m_checkpoint);
    is_check = true;
    other.destroy();
    defer("RemoveCheck", mission::latch_seconds, &levelComplete::RemoveCheck);

    // With no kind, as in mode 2 or without a session, both flags are false and the first
    // checkpoint wins.
    const std::optional<LevelKind> kind = mission::selected_kind(mission::selection(engine()));
    const bool parking = kind == LevelKind::Parking;
    const bool cargo = kind == LevelKind::Cargo;
    if (!parking && !cargo) {
        // The first checkpoint is the finish.
        GameManager::LevelCompleted = true;
        defer("LoadNext", 2.0, &levelComplete::LoadNext);
        return;
    }
    ++counter;
    ShowCount();
    // The counter rises by one per checkpoint, so with a goal of 3 the third finishes the level
    // and a fourth would not finish it again.
    if (counter != GameManager::levelCheckPoint) return;
    if (parking)
        FinishParking();
    else
        FinishCargo();
}

void levelComplete::on_collision_enter(SceneObject& other) {
    if (is_check || other.tag() != mission::hurdle_tag) return;
    // The latch was open to get here, so no RemoveCheck is pending that could clear it.
    is_check = true;  // for good
    defer("LoadNext", mission::crash_seconds, &levelComplete::LoadNext);
    mission::wreck(object(), FailReason::crash, blastParticle, blastSound);
}

void levelComplete::FinishParking() {
    // The aircraft stops where it stands and falls silent.
    for (Component* c : {engineSound, carDrive, userControl})
        if (c) c->set_enabled(false);
    if (auto* body = object().get<RigidBody>()) body->set_kinematic(true);
    for (SoundSource* s : object().get_all<SoundSource>()) {
        s->stop();
        s->loop = false;
        s->set_enabled(false);
    }
    GameManager::LevelCompleted = true;
    camera_parent->hide();
    standPlane->show();
    truckAnimFrwd->show();
    start(CharLand());
}

// The waits add up to 6 + 8 + 6 = 20 s of game time before the level end opens.
Routine levelComplete::CharLand() {
    co_await wait_game(6.0);
    charLand->show();
    co_await wait_game(8.0);
    charLand->hide();
    truckAnimFrwd->hide();
    truckAnimBack->show();
    co_await wait_game(6.0);
    LoadNext();
}

void levelComplete::FinishCargo() {
    GameManager::LevelCompleted = true;
    driveCanvas->hide();
    l7CutScene->show();
    driveCamera->hide();
    l7Truck->hide();
}

void levelComplete::RemoveCheck() { is_check = false; }

void levelComplete::LoadNext() { mission::load_level_end(engine()); }

}  // namespace nq
