#pragma once
// The engine's own components: what the scene content attaches and the backends read.
// They hold state only; the renderer, the audio and the physics backends act on it.
#include "platform/core/behaviour.h"
#include "platform/core/component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nq {

class Engine;
struct MeshData;
struct Texture;

// A camera renders the view when it is the shown camera with the highest priority.
class Camera final : public Component {
public:
    int priority = 0;
    float fov_degrees = 60.0f;  // vertical
    float near_plane = 0.3f;
    float far_plane = 4000.0f;
};

// The camera the player sees through: the shown, enabled camera with the highest priority (the
// first made wins a tie); nullptr when there is none.
const Camera* view_camera(const Engine& engine);

// Where a world point lies as `camera` sees it on a screen `aspect` wide per unit of height.
struct ScreenPoint {
    glm::vec3 in_view{0.0f};  // metres from the camera: x right, y up, z along the view
    glm::vec2 at{0.0f};       // 0..1 across and down the screen while on it; beyond when off
    bool in_front = false;    // ahead of the camera (else `at` means nothing)
    bool on_screen() const { return in_front && at.x >= 0.0f && at.x <= 1.0f && at.y >= 0.0f && at.y <= 1.0f; }
};
ScreenPoint project_to_screen(const Camera& camera, glm::vec3 world, float aspect);

struct Material {
    glm::vec4 color{1.0f};
    std::shared_ptr<const Texture> texture;
    glm::vec2 texture_offset{0.0f};
    glm::vec2 texture_tiling{1.0f};
    bool unlit = false;
};

// A coarser mesh of the same model, drawn from `distance` on (world units from the camera, at
// the quality's full detail: lower detail brings every step nearer).
struct MeshLod {
    std::shared_ptr<const MeshData> mesh;
    float distance = 0.0f;
};

class MeshRenderer final : public Component {
public:
    std::shared_ptr<const MeshData> mesh;
    std::vector<Material> materials{Material{}};
    bool casts_shadow = true;
    std::vector<MeshLod> lods;  // nearest first; the last one is drawn to the draw distance
    // Scenery (ground, trees, buildings, clouds) may be left out beyond the quality's draw
    // distance and when it is too small on screen. Off for everything else: a ring, a pad or a
    // goal marker the player needs is drawn whenever it is in view.
    bool scenery = false;
    Material& material() { return materials.front(); }
};

// A sound source: the audio backend plays what it asks for. Volumes are 0..1 before the
// engine's master volume.
class SoundSource final : public Component {
public:
    std::string clip;  // a synthesised clip's name
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;  // -1 all left .. 1 all right, read when it starts playing
    bool loop = false;
    bool play_when_shown = false;
    bool music = false;  // plays on the music channel

    void play() {
        playing_ = true;
        ++plays_;
    }
    void stop() {
        playing_ = false;
        ++stops_;
    }
    bool playing() const { return playing_; }
    // Counters the backend compares with what it has done (and tests read).
    int plays() const { return plays_; }
    int stops() const { return stops_; }
    void finished() { playing_ = false; }  // the backend reports a one-shot clip ended

private:
    bool playing_ = false;
    int plays_ = 0;
    int stops_ = 0;
};

// A function of time set in the scene: keys of (time, value), linear between them, held at the ends.
struct AnimationCurve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;
    static AnimationCurve constant(float v) { return {{{0.0f, v}}}; }
    float evaluate(float t) const;
};

// Keyframed pose over time, local to the object's parent, for cut scenes.
struct KeyframeTrack {
    struct Key {
        float time;
        glm::vec3 position;
        glm::vec3 euler;  // degrees
    };
    std::vector<Key> keys;
    bool loop = false;
    float duration() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// Boolean parameters that select clips, and an optional keyframe track that plays from the moment
// the object is shown. A walk cycle reads "is_walk".
class Animator final : public Behaviour {
public:
    KeyframeTrack track;
    bool play_track = true;
    float speed = 1.0f;
    // Named procedural clips the renderer or the figure's rig can read (e.g. limb swing while walking).
    std::map<std::string, bool> bools;

    void set_bool(const std::string& name, bool v) { bools[name] = v; }
    bool get_bool(const std::string& name) const {
        auto it = bools.find(name);
        return it != bools.end() && it->second;
    }
    float track_time() const { return t_; }
    // Seconds the "is_walk" cycle has run (for limb swing).
    float walk_phase() const { return walk_t_; }

    void on_enable() override;
    void on_frame(float dt) override;

private:
    void apply(float t);
    float t_ = 0.0f;
    float walk_t_ = 0.0f;
};

enum class ParticleKind {
    rain,
    snow,
    sparkle,
    explosion,
    smoke
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 0.1f;
    float age = 0.0f;
    float life = 1.0f;
    glm::vec4 color{1.0f};
};

// Rain and snow emit while shown, in a box around the object; sparkles and explosions are bursts
// that play() starts. Density is scaled by the graphics quality (set by the renderer's owner).
class ParticleEffect final : public Behaviour {
public:
    ParticleKind kind = ParticleKind::sparkle;
    glm::vec3 area{40.0f, 30.0f, 40.0f};  // emission box for weather, world units
    int max_particles = 600;
    float density = 1.0f;         // 0..1, from the quality level
    bool play_when_shown = true;  // weather only: bursts wait for play()

    void play();
    void stop() { emitting_ = false; }
    bool playing() const { return emitting_ || !particles_.empty(); }
    int plays() const { return plays_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void on_enable() override;
    void on_frame(float dt) override;

private:
    void spawn(int n);
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float burst_left_ = 0.0f;
    float emit_carry_ = 0.0f;
    int plays_ = 0;
};

}  // namespace nq
