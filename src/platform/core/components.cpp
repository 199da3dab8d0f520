/*
 * Picks the viewing camera, projects world points to the screen, evaluates curves, and steps
 * keyframe tracks and particles. Animator and ParticleEffect are driven by the engine: on_enable
 * starts them and on_frame advances them by the scaled frame time. An animator writes its pose
 * into its object's local transform, while particles move in world space, free of the object once
 * spawned. New particles come only from spawn(), which holds the max_particles limit.
 */
#include "platform/core/components.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

const Camera* view_camera(const Engine& engine) {
    const Camera* best = nullptr;
    for (const Camera* cam : engine.all_of<Camera>())
        if (cam->enabled() && cam->object().shown() && (!best || cam->priority > best->priority)) best = cam;
    return best;
}

ScreenPoint project_to_screen(const Camera& camera, glm::vec3 world, float aspect) {
    const SceneObject& o = camera.object();
    const glm::vec3 f = o.forward();
    const glm::vec3 right = glm::normalize(glm::cross(f, o.up()));
    // Rebuilt from the other two axes, so the three stand at right angles and the dot products
    // below read off plain distances.
    const glm::vec3 up = glm::cross(right, f);
    const glm::vec3 d = world - o.position();
    ScreenPoint p;
    p.in_view = {glm::dot(d, right), glm::dot(d, up), glm::dot(d, f)};
    p.in_front = p.in_view.z > camera.near_plane;
    // Leaves before the division by depth; `at` stays at zero and must not be used.
    if (!p.in_front) return p;
    // The clamp keeps the tangent away from zero and from its blow-up at 180 degrees. At 60
    // degrees it is about 0.577, so a point 10 ahead and 5.77 up lands on the top edge.
    const float tan_half = std::tan(glm::radians(std::clamp(camera.fov_degrees, 1.0f, 179.0f)) * 0.5f);
    const glm::vec2 ndc{p.in_view.x / (p.in_view.z * tan_half * std::max(aspect, 0.01f)),
                        p.in_view.y / (p.in_view.z * tan_half)};
    p.at = {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f};
    return p;
}

// Keys must be in ascending time. With keys (0, 0) and (2, 10), t = 0.5 gives u = 0.25 and the
// value 2.5.
float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * u;
        }
    }
    // Reached when t is NaN, which fails every comparison above.
    return keys.back().value;
}

// Restarts the track each time the object becomes active and poses it at once, without waiting for
// a frame step. The walk phase carries on.
void Animator::on_enable() {
    t_ = 0.0f;
    if (play_track && !track.keys.empty()) apply(0.0f);
}

void Animator::on_frame(float dt) {
    // Comes before the early return, so the walk cycle also runs without a track.
    if (get_bool("is_walk")) walk_t_ += dt * speed;
    if (!play_track || track.keys.empty()) return;
    t_ += dt * speed;
    float t = t_;
    const float d = track.duration();
    // Only the local copy wraps: with a duration of 4 and t_ at 9 the pose is taken at 1, while
    // track_time() still reports 9.
    if (track.loop && d > 0.0f) t = std::fmod(t, d);
    apply(t);
}

void Animator::apply(float t) {
    const auto& k = track.keys;
    if (k.empty()) return;
    // Starting at 1 lets a single-key track fall into the branch below, which holds the last pose.
    std::size_t i = 1;
    while (i < k.size() && k[i].time < t) ++i;
    SceneObject& o = object();
    if (i >= k.size()) {
        o.set_local_position(k.back().position);
        o.set_local_euler_angles(k.back().euler);
        return;
    }
    const auto& a = k[i - 1];
    const auto& b = k[i];
    const float span = b.time - a.time;
    // The clamp holds the first pose while t is still before the first key.
    const float u = span > 0.0f ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 1.0f;
    const float s = u * u * (3.0f - 2.0f * u);  // ease in and out between keys
    o.set_local_position(a.position + (b.position - a.position) * s);
    // slerp turns the short way round, so a turn of more than 180 degrees needs keys in between.
    o.set_local_rotation(glm::slerp(quat_from_euler(a.euler), quat_from_euler(b.euler), s));
}

void ParticleEffect::on_enable() {
    // Room for a full burst now, not while it plays.
    if (particles_.capacity() < static_cast<std::size_t>(std::max(max_particles, 0)))
        particles_.reserve(static_cast<std::size_t>(std::max(max_particles, 0)));
    // Weather fills its box from the moment it is shown; a sparkle or an explosion is a burst
    // that its owner plays when the moment comes.
    if (play_when_shown && (kind == ParticleKind::rain || kind == ParticleKind::snow)) play();
}

void ParticleEffect::play() {
    ++plays_;
    if (kind == ParticleKind::rain || kind == ParticleKind::snow) {
        emitting_ = true;
        return;
    }
    burst_left_ = 0.0f;
    // At least one particle is asked for even at density 0; 600 at density 0.25 asks for 150.
    spawn(std::max(1, static_cast<int>(std::round(max_particles * density))));
}

void ParticleEffect::spawn(int n) {
    Random& r = engine().random();
    const glm::vec3 c = object().position();
    // The limit counts living particles: with 500 of 600 still alive, a new burst adds at most
    // 100.
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < max_particles; ++i) {
        Particle p;
        switch (kind) {
        case ParticleKind::rain:
            p.position =
                c + glm::vec3(r.range(-area.x, area.x) * 0.5f, r.range(0.0f, area.y), r.range(-area.z, area.z) * 0.5f);
            p.velocity = {0.0f, -22.0f, 0.0f};
            p.size = 0.9f;  // the streak a falling drop draws (the renderer stretches rain along world up)
            p.life = 2.0f;
            p.color = {0.75f, 0.8f, 0.95f, 0.6f};
            break;
        case ParticleKind::snow:
            p.position =
                c + glm::vec3(r.range(-area.x, area.x) * 0.5f, r.range(0.0f, area.y), r.range(-area.z, area.z) * 0.5f);
            p.velocity = {r.range(-0.5f, 0.5f), -2.0f, r.range(-0.5f, 0.5f)};
            p.size = 0.12f;
            p.life = 12.0f;
            p.color = {1.0f, 1.0f, 1.0f, 0.9f};
            break;
        case ParticleKind::sparkle:
            p.position = c;
            p.velocity = {r.range(-4.0f, 4.0f), r.range(-4.0f, 4.0f), r.range(-4.0f, 4.0f)};
            p.size = 0.4f;
            p.life = r.range(0.4f, 0.9f);
            p.color = {1.0f, 0.9f, 0.35f, 1.0f};
            break;
        case ParticleKind::explosion:
        case ParticleKind::smoke:
            p.position = c;
            p.velocity = {r.range(-9.0f, 9.0f), r.range(0.0f, 12.0f), r.range(-9.0f, 9.0f)};
            p.size = r.range(0.8f, 2.0f);
            p.life = r.range(0.8f, 1.8f);
            p.color = kind == ParticleKind::explosion ? glm::vec4(1.0f, 0.55f, 0.15f, 1.0f)
                                                      : glm::vec4(0.3f, 0.3f, 0.3f, 0.8f);
            break;
        }
        particles_.push_back(p);
    }
}

void ParticleEffect::on_frame(float dt) {
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
        // Exponential drag slows alike at any frame rate: two half steps multiply to the same
        // factor as one whole step.
        if (kind == ParticleKind::explosion || kind == ParticleKind::smoke) p.velocity *= std::exp(-2.0f * dt);
        if (kind == ParticleKind::sparkle) p.velocity.y -= 4.0f * dt;
    }
    // Removed before spawning, so the dead leave room under max_particles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (emitting_) {
        // Weather keeps its box full: spawn what has fallen out.
        const float life = kind == ParticleKind::rain ? 2.0f : 12.0f;
        // The lifetimes must match those spawn() gives, so that births balance deaths near
        // max_particles * density. Full snow with 600 particles needs 50 a second.
        const float rate = max_particles * density / life;
        emit_carry_ += rate * dt;
        const int n = static_cast<int>(emit_carry_);
        // Keeps the fraction: at 0.83 flakes a frame, plain truncation would never spawn one.
        emit_carry_ -= n;
        spawn(n);
    }
}

}  // namespace nq
