/*
 * Records a running session and plays a recorded one back, comparing the two by hashes of the
 * game's state. SessionRecorder taps the engine: each frame's input is written before the frame
 * runs, and a check of the state at the end of the first frame in each new second. ReplayPlayer
 * feeds the same inputs to the engine and hashes at the same frames, stopping at the first
 * difference. For that the config must take the replay's start before the game is made from it,
 * and start_replay() comes after. Both sides use hash_state(), so what it hashes, and in which
 * order, is part of what a recorded file means.
 */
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

// The standard 64-bit FNV start value and multiplier. Changing either would make the checks of
// existing recordings differ.
constexpr std::uint64_t fnv_offset = 14695981039346656037ull;
constexpr std::uint64_t fnv_prime = 1099511628211ull;

// FNV-1a, 64 bits, over fixed-width values only: the same state gives the same hash on every
// machine of this byte order, whatever the width of its size_t.
class Hasher {
public:
    // The exclusive or comes before the multiplication; that order is what makes it FNV-1a.
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= fnv_prime;
        }
    }
    template <class T>
    void value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        static_assert(!std::is_same_v<T, std::size_t> || sizeof(std::size_t) == 8, "hash a fixed-width type");
        unsigned char raw[sizeof(T)];
        // Takes the raw bytes of v, padding included, so pass plain numbers or arrays of them and
        // not structs with gaps.
        std::memcpy(raw, &v, sizeof(T));
        bytes(raw, sizeof(T));
    }
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" hash differently.
    void text(std::string_view s) {
        value(static_cast<std::uint64_t>(s.size()));  // fixed width: size_t is 4 bytes in the page
        bytes(s.data(), s.size());
    }
    std::uint64_t result() const { return h_; }
    std::uint64_t& state() { return h_; }

private:
    std::uint64_t h_ = fnv_offset;
};

// The bytes one hasher is to take next, gathered so that two hashers can take theirs side by
// side: each byte's step waits on the one before, so two chains in one loop run in the time of
// about one. The bytes each hasher takes, and so its value, are as if fed one by one.
class Feed {
public:
    // The hasher must outlive the feed. Nothing is drained on destruction, so bytes still held
    // then would be missing from the hash.
    explicit Feed(Hasher& h) : h_(h) {}
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    // Room for n more bytes, or false (drain first).
    bool fits(std::size_t n) const { return used_ + n <= sizeof buf_; }
    // Does not check for room: the caller asks fits() first.
    void bytes(const void* data, std::size_t n) {
        std::memcpy(buf_ + used_, data, n);
        used_ += n;
    }
    template <class T>
    void value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof(T));
    }
    // Must lay down the same bytes as Hasher::text(), because a long name skips the feed and goes
    // to the hasher directly.
    void text(std::string_view s) {
        value(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    // Two feeds' bytes into their hashers; both are empty after.
    static void drain(Feed& a, Feed& b) {
        // The chains run side by side for the shorter length, then the rest goes in alone: with
        // 600 and 400 bytes, 400 pairs and then 200 from the first. Local copies of the states
        // keep the loop free of memory writes.
        const std::size_t both = std::min(a.used_, b.used_);
        std::uint64_t x = a.h_.state(), y = b.h_.state();
        for (std::size_t i = 0; i < both; ++i) {
            x ^= a.buf_[i];
            x *= fnv_prime;
            y ^= b.buf_[i];
            y *= fnv_prime;
        }
        a.h_.state() = x;
        b.h_.state() = y;
        a.h_.bytes(a.buf_ + both, a.used_ - both);
        b.h_.bytes(b.buf_ + both, b.used_ - both);
        a.used_ = b.used_ = 0;
    }

private:
    Hasher& h_;
    std::size_t used_ = 0;
    unsigned char buf_[4096];
};

}  // namespace

// The scene's number and name go straight into the hasher, ahead of the objects that follow
// through the feed. Floats are hashed by their bits, so a difference in the last bit already
// counts.
StateHash hash_state(const Engine& engine, const PrefStore& store) {
    Hasher transforms, scene;
    scene.value(static_cast<std::int32_t>(engine.scene()));
    scene.text(engine.scene_name());
    {
        Feed moved(transforms), named(scene);
        engine.each_object([&](const SceneObject& o) {
            const glm::vec3 p = o.local_position(), s = o.local_scale();
            const glm::quat r = o.local_rotation();
            const float f[10] = {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z};
            constexpr std::size_t id_bytes = sizeof(std::uint64_t), length_bytes = sizeof(std::uint64_t);
            // Must equal what the four writes below put in: the id, two lengths, both texts and
            // the flag. A name of 4 and a tag of 6 bytes make 8 + 16 + 10 + 1 = 35.
            const std::size_t named_bytes =
                id_bytes + 2 * length_bytes + o.name().size() + o.tag().size() + sizeof(bool);
            // Both are drained when either is full, to keep the chains paired. An emptied feed has
            // room for any transform (48 bytes), but not for a name and tag of more than 4071
            // bytes together.
            if (!moved.fits(id_bytes + sizeof f) || !named.fits(named_bytes)) Feed::drain(moved, named);
            moved.value(o.id());
            moved.value(f);
            if (named.fits(named_bytes)) {
                named.value(o.id());
                named.text(o.name());
                named.text(o.tag());
                named.value(o.shown_self());
            } else {  // a name longer than the feed holds: straight into the hasher, after what is fed
                Feed::drain(moved, named);
                scene.value(o.id());
                scene.text(o.name());
                scene.text(o.tag());
                scene.value(o.shown_self());
            }
        });
        // The rest must be in before the pending calls, which go straight into the scene's hasher
        // and would otherwise overtake the last objects.
        Feed::drain(moved, named);
    }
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
        // With the type hashed too, an Int 1 and a String "1" under the same key differ.
        stored.value(static_cast<std::int32_t>(type));
        stored.text(value);
    });
    return {transforms.result(), clocks.result(), stored.result(), scene.result()};
}

// Hashes at most once for a frame count, so further calls at the same frame end cost nothing. Call
// it only when the frame's work is done: a later change in that frame would not show until
// forget().
const StateHash& FrameCheck::at_frame_end(const Engine& engine, const PrefStore& store) {
    if (!known_ || frame_ != engine.frame_count()) {
        hash_ = hash_state(engine, store);
        frame_ = engine.frame_count();
        known_ = true;
    }
    return hash_;
}

// Gathers what apply_replay_config() and start_replay() put back. A field added here needs to be
// restored in one of them, or the replay begins from another state. The build and platform are not
// restored.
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

// Sets the given keys and leaves others in the store as they are. A number whose text cannot be
// read is stored as 0.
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
    // The mode is read first because the number of levels depends on it. Stored values out of
    // range are pulled in: mode 7 counts as 2, level 0 as 1.
    const int mode = std::clamp(saved::read(store, saved::SelectMode), 1, 2);
    return {mode, std::clamp(saved::read(store, saved::SelectLevel), 1, saved::levels_in(mode))};
}

// Only takes the taps off, since the engine would otherwise keep calling a dead object. The end
// line is asked for in finish() alone.
SessionRecorder::~SessionRecorder() {
    if (!tapping_) return;
    game_.engine().remove_frame_tap(this);
    game_.engine().remove_system(this);
}

void SessionRecorder::tap() {
    // The small addend keeps a clock summed from frame times, such as 2.9999999999, from being
    // taken for second 2 instead of 3. Starting from the current second puts the first check at
    // the next one.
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

// The earlier frames are written out again so that the new file is whole by itself. Taking over
// the level mark lets note_level() notice when that level is left.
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
    // Comes last so that a write refused during the end line or the close can be told as well.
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
    // Moving between scenes outside a level writes nothing. Starting the same level again does
    // write a line, as that begins it anew.
    if (now.mode == 0 && level_.mode == 0) return;
    level_ended_ = now.mode == 0;
    level_ = now;
    writer_.level(now);
    writer_.flush();
}

void SessionRecorder::on_frame_input(const Engine&, const FrameInput& in) {
    // The frame about to run changes the state, so a hash taken earlier must not be handed out for
    // it.
    game_.frame_check().forget();
    frame_.input = in;
    // frame_ is reused, so without the reset one resize would be written again with every later
    // frame.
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
    // Done at the frame's end, when its input is already written, so the level line follows the
    // frame that loaded the scene.
    if (scene_loaded_) {
        scene_loaded_ = false;
        note_level();
    }
    const long second = static_cast<long>(std::floor(engine.real_time() + 1e-9));
    // A long frame gives one check, not one for each second passed: from 3.9 to 6.1 only second 6
    // is written.
    if (second <= second_) return;
    second_ = second;
    // The count is read after this frame's line went in; ReplayPlayer::step() compares it with
    // next_ after its own increment.
    writer_.check({second, writer_.frames(), game_.frame_check().at_frame_end(engine, game_.store())});
    writer_.flush();
}

// True while there is more to play. False means either the end or a mismatch; difference_ is
// filled in only for the mismatch.
bool ReplayPlayer::step() {
    if (over()) return false;
    const ReplayFrame& f = replay_.frames[next_];
    // The size must change before the frame runs, as it had when the recorder compared viewports.
    if (f.viewport) game_.ui().set_viewport(*f.viewport);
    game_.engine().run(f.input);
    ++next_;
    // After the 60th frame next_ is 60: a check for frame 60 is compared now, one for 120 waits,
    // and an earlier one is passed over.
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

// The store's values come from the replay in place of the saved file the config named.
void apply_replay_config(const Replay& replay, GameConfig& config) {
    config.prefs_file.clear();
    config.seed = replay.start.seed;
    config.wall_ms = replay.start.wall_ms;
    config.utc_offset = replay.start.utc_offset;
    config.store_values = replay.start.store;
}

// Quality and viewport are set before the start so that the first scene already loads with them.
void start_replay(GameApp& game, const Replay& replay) {
    game.engine().app().set_quality_level(replay.start.quality);
    game.ui().set_viewport(replay.start.viewport);
    game.start(replay.start.scene);
}

}  // namespace nq
