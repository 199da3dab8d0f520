#include "driver/replay/level_playback.h"

#include "content/gameplay/camera_views.h"
#include "platform/core/components.h"
#include "platform/core/scene_object.h"
#include "platform/vehicles/chase_camera.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace nq {

namespace {

// The sandbox's run state is in place while it lives in this scope; the player's comes back after.
class InSandbox {
public:
    explicit InSandbox(RunState& own) : own_(own), player_(RunState::current()) { own_.apply(); }
    ~InSandbox() {
        own_ = RunState::current();
        player_.apply();
    }
    InSandbox(const InSandbox&) = delete;
    InSandbox& operator=(const InSandbox&) = delete;

private:
    RunState& own_;
    RunState player_;
};

constexpr int most_frames_a_window_frame = 16;         // 4x of a 60 Hz record on a 15 Hz window
constexpr glm::vec3 chase_offset{0.0f, 6.0f, -18.0f};  // in the heading's frame: +y up, +z ahead
constexpr glm::vec3 default_seat{0.0f, 1.8f, 0.6f};    // a vehicle no plane's rig names a seat for

// The heading of `o` on the ground plane (its nose when it points straight up or down).
glm::vec3 heading_of(const SceneObject& o) {
    glm::vec3 f = o.forward();
    f.y = 0.0f;
    const float n = glm::length(f);
    return n > 1e-3f ? f / n : glm::vec3(0.0f, 0.0f, 1.0f);
}

LevelPlayback::Eye look(glm::vec3 from, glm::vec3 to, glm::vec3 up, const Camera* lens) {
    LevelPlayback::Eye e;
    e.position = from;
    e.target = glm::length(to - from) < 1e-3f ? from + glm::vec3(0.0f, 0.0f, 1.0f) : to;
    e.up = up;
    if (lens) {
        e.fov_degrees = lens->fov_degrees;
        e.far_plane = lens->far_plane;
    }
    return e;
}

}  // namespace

std::unique_ptr<LevelPlayback> LevelPlayback::open(std::string_view record, const GameConfig& game, std::string& why) {
    auto replay = parse_replay(std::string(record), "the session", why, true);
    if (!replay) return nullptr;
    if (replay->level_left <= replay->level_begun) {
        why = "no level has ended since the last one began";
        return nullptr;
    }
    std::unique_ptr<LevelPlayback> p(new LevelPlayback());
    p->replay_ = std::move(*replay);
    // The frame that left the level loads the level end: the level's own frames end before it.
    p->last_frame_ = p->replay_.level_left - 1;
    for (std::size_t i = p->replay_.level_begun; i < p->last_frame_; ++i) p->total_ += p->replay_.frames[i].input.dt;

    GameConfig cfg;
    cfg.build = game.build;
    apply_replay_config(p->replay_, cfg);
    cfg.sandbox = true;
    InSandbox in(p->own_);
    p->game_ = std::make_unique<GameApp>(cfg);
    start_replay(*p->game_, p->replay_);
    p->player_ = std::make_unique<ReplayPlayer>(*p->game_, p->replay_);
    p->level_ = level_in_progress(*p->game_);
    return p;
}

LevelPlayback::~LevelPlayback() {
    InSandbox in(own_);
    player_.reset();
    game_.reset();
}

float LevelPlayback::catch_up_share() const {
    if (replay_.level_begun == 0) return 1.0f;
    return std::min(1.0f, static_cast<float>(player_->frames_run()) / static_cast<float>(replay_.level_begun));
}

void LevelPlayback::step_frame() {
    player_->step();
    follow();
}

void LevelPlayback::follow() {
    if (const SceneObject* v = vehicle()) {
        focus_ = v->position();
        if (!aimed_) {
            // The orbit starts behind the vehicle, as the chase view sees it.
            const glm::vec3 h = heading_of(*v);
            yaw_ = glm::degrees(std::atan2(h.x, h.z));
            aimed_ = true;
        }
    }
}

bool LevelPlayback::catch_up(double budget) {
    if (ready()) return true;
    InSandbox in(own_);
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + std::chrono::duration<double>(budget);
    while (!ready() && !player_->over()) {
        player_->step();
        if ((player_->frames_run() & 63) == 0 && clock::now() >= until) break;
    }
    if (ready()) {
        level_ = level_in_progress(*game_);
        follow();
    }
    return ready();
}

bool LevelPlayback::ended() const { return player_->frames_run() >= last_frame_ || player_->difference().has_value(); }

void LevelPlayback::advance(double dt) {
    if (!ready() || paused_ || ended()) return;
    due_ += dt * speed_;
    InSandbox in(own_);
    for (int n = 0; n < most_frames_a_window_frame && !ended(); ++n) {
        const double next = replay_.frames[player_->frames_run()].input.dt;
        if (due_ + 1e-6 < next) break;
        due_ -= next;
        shown_ += next;
        step_frame();
    }
    if (ended()) due_ = 0.0;
    due_ = std::min(due_, 0.25);  // a stall of the window is not played back all at once
}

LevelPlayback::View LevelPlayback::next(View v) {
    switch (v) {
    case View::orbit: return View::chase;
    case View::chase: return View::cockpit;
    case View::cockpit: break;
    }
    return View::orbit;
}

void LevelPlayback::orbit(glm::vec2 degrees) {
    yaw_ = std::fmod(yaw_ + degrees.x, 360.0f);
    pitch_ = std::clamp(pitch_ + degrees.y, -10.0f, 85.0f);
}

void LevelPlayback::zoom(float factor) { distance_ = std::clamp(distance_ * factor, 6.0f, 400.0f); }

const SceneObject* LevelPlayback::vehicle() const {
    const Camera* cam = view_camera(game_->engine());
    if (!cam) return nullptr;
    const ChaseCamera* chase = cam->object().get<ChaseCamera>();
    if (!chase || !chase->enabled()) return nullptr;
    return chase->target.get();
}

LevelPlayback::Eye LevelPlayback::camera() const {
    const Camera* lens = view_camera(game_->engine());
    const SceneObject* v = vehicle();
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    // The game's own camera, where it already shows the chosen view as the player saw it.
    const ChaseCamera* rig = lens ? lens->object().get<ChaseCamera>() : nullptr;
    auto as_played = [&] {
        const SceneObject& o = lens->object();
        return look(o.position(), o.position() + o.forward(), o.up(), lens);
    };
    if (view_ == View::chase && v) {
        if (rig && !rig->mounted) return as_played();
        const glm::vec3 h = heading_of(*v);
        const glm::vec3 left = glm::cross(up, h);
        const glm::vec3 from = v->position() + left * chase_offset.x + up * chase_offset.y + h * chase_offset.z;
        return look(from, v->position() + h * 20.0f + up * 1.5f, up, lens);
    }
    if (view_ == View::cockpit && v) {
        if (rig && rig->mounted) return as_played();
        glm::vec3 seat = default_seat;
        for (const CameraViews* views : game_->engine().all_of<CameraViews>())
            for (const CameraViews::Rig& r : views->rigs) {
                const SceneObject* c = r.camera.get();
                const ChaseCamera* chase = c ? c->get<ChaseCamera>() : nullptr;
                if (chase && chase->target.get() == v) seat = r.seat;
            }
        const glm::vec3 eye = glm::vec3(v->world_matrix() * glm::vec4(seat, 1.0f));
        return look(eye, eye + v->forward() * 50.0f, v->up(), lens);
    }
    if (view_ == View::orbit) {
        const float yaw = glm::radians(yaw_), pitch = glm::radians(pitch_);
        const glm::vec3 back{-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
        glm::vec3 from = focus_ + back * distance_;
        from.y = std::max(from.y, 0.5f);
        return look(from, focus_, up, lens);
    }
    // No vehicle in the player's hands (a cut scene): the game's own camera.
    if (lens) return as_played();
    return look(focus_ + glm::vec3(0.0f, 30.0f, -60.0f), focus_, up, nullptr);
}

}  // namespace nq
