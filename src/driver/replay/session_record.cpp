#include "driver/replay/session_record.h"

#include "driver/game_app.h"
#include "session/saved_state.h"
#include "platform/core/float_chars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace nq {

namespace {

// FNV-1a, 64 bits, over fixed-width values only: the same state gives the same hash on every
// machine of this byte order, whatever the width of its size_t.
class Hasher {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    template <class T>
    void value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        static_assert(!std::is_same_v<T, std::size_t> || sizeof(std::size_t) == 8, "hash a fixed-width type");
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        bytes(raw, sizeof(T));
    }
    void text(std::string_view s) {
        value(static_cast<std::uint64_t>(s.size()));  // fixed width: size_t is 4 bytes in the page
        bytes(s.data(), s.size());
    }
    std::uint64_t result() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

StateHash hash_state(const Engine& engine, const PrefStore& store) {
    Hasher transforms, scene;
    scene.value(static_cast<std::int32_t>(engine.scene()));
    scene.text(engine.scene_name());
    engine.each_object([&](const SceneObject& o) {
        transforms.value(o.id());
        const glm::vec3 p = o.local_position(), s = o.local_scale();
        const glm::quat r = o.local_rotation();
        const float f[10] = {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z};
        transforms.value(f);
        scene.value(o.id());
        scene.text(o.name());
        scene.text(o.tag());
        scene.value(o.shown_self());
    });
    engine.scheduler().each_pending_call([&](const std::string& call) { scene.text(call); });

    Hasher clocks;
    clocks.value(engine.time());
    clocks.value(engine.real_time());
    clocks.value(engine.time_scale());
    clocks.value(engine.frame_count());
    clocks.value(engine.wall_clock_ms());

    Hasher stored;
    store.each_entry([&](std::string_view key, PrefType type, std::string_view value) {
        stored.text(key);
        stored.value(static_cast<std::int32_t>(type));
        stored.text(value);
    });
    return {transforms.result(), clocks.result(), stored.result(), scene.result()};
}

ReplayStart capture_start(GameApp& game, const std::string& scene, const std::string& build, std::uint64_t seed) {
    ReplayStart s;
    s.build = build;
    s.platform = replay_platform();
    s.seed = seed;
    s.scene = scene;
    s.wall_ms = game.engine().wall_clock_ms();
    s.utc_offset = game.engine().utc_offset();
    s.quality = game.engine().app().quality_level();
    s.viewport = game.ui().viewport();
    s.store = game.store().entries();
    return s;
}

void load_entries(PrefStore& store, const std::vector<PrefStore::Entry>& entries) {
    for (const PrefStore::Entry& e : entries) {
        const char* first = e.value.data();
        const char* last = first + e.value.size();
        switch (e.type) {
        case PrefType::Int: {
            int v = 0;
            std::from_chars(first, last, v);
            store.set_int(e.key, v);
            break;
        }
        case PrefType::Float: {
            float v = 0.0f;
            float_from_chars(first, last, v);
            store.set_float(e.key, v);
            break;
        }
        case PrefType::String: store.set_string(e.key, e.value); break;
        }
    }
}

LevelMark level_in_progress(GameApp& game) {
    if (game.engine().scene() != static_cast<int>(saved::SceneId::GamePlay)) return {};
    const PrefStore& store = game.store();
    const int mode = std::clamp(saved::read(store, saved::SelectMode), 1, 2);
    return {mode, std::clamp(saved::read(store, saved::SelectLevel), 1, saved::levels_in(mode))};
}

SessionRecorder::~SessionRecorder() {
    if (!tapping_) return;
    game_.engine().remove_frame_tap(this);
    game_.engine().remove_system(this);
}

void SessionRecorder::tap() {
    second_ = static_cast<long>(std::floor(game_.engine().real_time() + 1e-9));
    game_.engine().add_frame_tap(this);
    game_.engine().add_system(this);
    tapping_ = true;
}

void SessionRecorder::begin(const ReplayStart& start) {
    writer_.start(start);
    viewport_ = start.viewport;
    scene_loaded_ = true;  // the first scene is loaded next
    tap();
}

void SessionRecorder::go_on_from(const Replay& kept) {
    writer_.rewrite(kept);
    viewport_ = game_.ui().viewport();
    level_ = kept.level;
    writer_.flush();
    tap();
}

void SessionRecorder::finish() {
    if (!tapping_) return;
    game_.engine().remove_frame_tap(this);
    game_.engine().remove_system(this);
    tapping_ = false;
    writer_.finish();
    writer_.close();
    tell_failure();
}

void SessionRecorder::tell_failure() {
    if (told_failure_ || writer_.failure().empty()) return;
    told_failure_ = true;
    game_.engine().log_line("the record " + writer_.path().string() + " is incomplete: a write failed at " +
                            writer_.failure());
}

void SessionRecorder::note_level() {
    // A scene load: a level begins (or begins again), or the flight scene was left.
    const LevelMark now = level_in_progress(game_);
    if (now.mode == 0 && level_.mode == 0) return;
    level_ended_ = now.mode == 0;
    level_ = now;
    writer_.level(now);
    writer_.flush();
}

void SessionRecorder::on_frame_input(const Engine&, const FrameInput& in) {
    frame_.input = in;
    frame_.viewport.reset();
    const glm::vec2 viewport = game_.ui().viewport();
    if (viewport != viewport_) {
        frame_.viewport = viewport;
        viewport_ = viewport;
    }
    writer_.frame(frame_);
    for (AppEvent e : in.app)
        if (e == AppEvent::background) writer_.flush(true);  // a phone may end a game in the background
}

void SessionRecorder::on_frame_end(Engine& engine) {
    if (!told_failure_ && !writer_.failure().empty()) tell_failure();
    if (scene_loaded_) {
        scene_loaded_ = false;
        note_level();
    }
    const long second = static_cast<long>(std::floor(engine.real_time() + 1e-9));
    if (second <= second_) return;
    second_ = second;
    writer_.check({second, writer_.frames(), hash_state(engine, game_.store())});
    writer_.flush();
}

bool ReplayPlayer::step() {
    if (over()) return false;
    const ReplayFrame& f = replay_.frames[next_];
    if (f.viewport) game_.ui().set_viewport(*f.viewport);
    game_.engine().run(f.input);
    ++next_;
    while (next_check_ < replay_.checks.size() && replay_.checks[next_check_].frame <= next_) {
        const ReplayCheck& c = replay_.checks[next_check_++];
        if (c.frame != next_) continue;
        const StateHash now = hash_state(game_.engine(), game_.store());
        if (now == c.hash) {
            ++matched_;
            continue;
        }
        difference_ = "second " + std::to_string(c.second) + " (frame " + std::to_string(c.frame) +
            "): " + describe_difference(c.hash, now) + " differ";
        return false;
    }
    return !over();
}

void apply_replay_config(const Replay& replay, GameConfig& config) {
    config.prefs_file.clear();
    config.seed = replay.start.seed;
    config.wall_ms = replay.start.wall_ms;
    config.utc_offset = replay.start.utc_offset;
    config.store_values = replay.start.store;
}

void start_replay(GameApp& game, const Replay& replay) {
    game.engine().app().set_quality_level(replay.start.quality);
    game.ui().set_viewport(replay.start.viewport);
    game.start(replay.start.scene);
}

}  // namespace nq
