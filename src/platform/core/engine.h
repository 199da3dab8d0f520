#pragma once
// The engine core: scene objects and their behaviours, the frame, the clocks, deferred calls and
// routines, scene loading. One Engine per process; everything runs on its thread.
//
// One frame, in this order:
//   1. input            systems read the frame's input (the UI presses buttons)
//   2. physics          fixed 1/60 s steps of scaled game time (at most 4), contacts delivered after each
//   3. scheduler        deferred calls and routine steps that are due, in the order they fell due
//   4. frame steps      every active behaviour that is set up, in creation order
//   5. end of frame     late systems; destroyed objects go; a requested scene load happens
//   6. render           systems draw (none headless)
#include "platform/core/behaviour.h"
#include "platform/core/frame_input.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace nq {

class AppServices;
class PrefStore;
class Engine;

// A contact that began in the last physics step.
struct Contact {
    ObjectHandle a, b;
    bool trigger = false;  // a trigger volume was entered (else two solid bodies touched)
};

// A backend or engine service that joins the frame. All hooks are optional.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void on_input(Engine&) {}
    // One fixed step; append contacts that began in it.
    virtual void on_physics_step(Engine&, float /*dt*/, std::vector<Contact>& /*began*/) {}
    // After the frame steps (animation, sound and camera bookkeeping).
    virtual void on_late_frame(Engine&) {}
    virtual void on_render(Engine&) {}
    // An object was destroyed (called at once, while it can still be read).
    virtual void on_object_destroyed(SceneObject&) {}
    virtual void on_scene_loaded(Engine&) {}
};

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
public:
    Engine();
    // An engine that builds things off-screen beside the game's (caches filled behind a loading
    // screen): dead handles keep pointing at the game's engine's stand-in, not at this one's.
    struct Scratch {};
    explicit Engine(Scratch);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    Log& log() { return log_; }
    void log_line(const std::string& text) { log_.line(text); }
    // Something is wrong and the game works around it: the player's terminal shows it too.
    void log_warning(const std::string& text) { log_.warning(text); }
    // A line joined from pieces in room the engine keeps: a line a frame allocates nothing.
    template <class... Parts>
    requires(sizeof...(Parts) > 1) void log_line(const Parts&... parts);
    Random& random() { return random_; }
    Input& input() { return input_; }
    void set_prefs(PrefStore* store) { prefs_ = store; }
    PrefStore& prefs();
    bool has_prefs() const { return prefs_ != nullptr; }
    void set_app(AppServices* app) { app_ = app; }
    AppServices& app();  // the services the program was given; asking for them when none were given aborts
    bool has_app() const { return app_ != nullptr; }
    void add_system(EngineSystem* system) { systems_.push_back(system); }
    void remove_system(EngineSystem* system);
    const std::vector<EngineSystem*>& systems() const { return systems_; }
    template <class T>
    T* find_system() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // Trace: one line per scene load and per log line, each after the game clock ("12.00 scene GameEnd").
    void set_trace(std::function<void(const std::string&)> out);
    void trace(const std::string& category, const std::string& text);
    bool tracing() const { return static_cast<bool>(trace_out_); }

    // Time. The game clock counts scaled time; the real clock unscaled.
    double time() const { return game_time_; }
    double real_time() const { return real_time_; }
    float delta_time() const { return delta_; }  // scaled duration of this frame
    float unscaled_delta_time() const { return real_delta_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float s) { time_scale_ = s < 0.0f ? 0.0f : s; }
    std::uint64_t frame_count() const { return frame_; }
    static constexpr float physics_step = 1.0f / 60.0f;
    static constexpr int max_physics_steps = 4;

    // The engine's global listener volume, 0..1; scales every sound and the music.
    float master_volume() const { return master_volume_; }
    void set_master_volume(float v) { master_volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    // The player's sound-effects volume, 0..1 (NaN reads as 1): scales every sound but the music,
    // which keeps its own volume.
    float effects_volume() const { return effects_volume_; }
    void set_effects_volume(float v) { effects_volume_ = v != v ? 1.0f : (v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v)); }

    // Paused by the application (background, minimised): frames pass no game or real time.
    void set_background(bool b);
    bool in_background() const { return background_; }

    // The device's clock (unix milliseconds), for what the game dates: set by the program from the
    // system, it runs on with each frame's real duration until it is set again.
    void set_wall_clock(std::int64_t unix_ms);
    std::int64_t wall_clock_ms() const;
    // Seconds the player's local time is ahead of UTC (a start-up setting, like the seed).
    void set_utc_offset(std::int32_t seconds) { utc_offset_ = seconds; }
    std::int32_t utc_offset() const { return utc_offset_; }

    // The one way outside input reaches a frame: every tap sees each frame's input as the frame
    // takes it, and the engine after it. run() feeds a recorded frame and runs it.
    void add_frame_tap(FrameTap* tap) { taps_.push_back(tap); }
    void remove_frame_tap(FrameTap* tap) { std::erase(taps_, tap); }
    void run(const FrameInput& in);
    // The game comes back where it stood when its process ended: every behaviour's resume hook
    // runs now, between frames, and the next frame's input carries the event.
    void resume_app();
    // The player is not there (the window lost the focus, the gamepad in use was unplugged): every
    // active behaviour hears of it; a level in progress pauses.
    void player_away();

    // Scenes.
    void register_scene(int index, std::string name, SceneBuilder build);
    bool has_scene(int index) const { return scenes_.count(index) != 0; }
    std::optional<int> scene_index(const std::string& name) const;
    // Requests a load at the end of this frame; the first request of a frame wins. False if unknown.
    bool load_scene(int index);
    bool load_scene(const std::string& name);
    // Loads at once (start-up, tests): destroys the old scene, builds the new one, runs its steps.
    void load_scene_now(int index);
    int scene() const { return scene_index_; }
    const std::string& scene_name() const { return scene_name_; }
    bool load_pending() const { return pending_load_.has_value(); }

    // Objects.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // A copy of a template and its children with every component; the copy is shown as the template is.
    SceneObject& instantiate(const SceneObject& templ, SceneObject* parent = nullptr);
    // A shown object by name; nullptr when none is shown.
    SceneObject* find(std::string_view name) const;
    // Every live object, in creation order.
    std::vector<SceneObject*> objects() const;
    // The same without a copy, for readers that run every frame; f must not create or destroy objects.
    template <class F>
    void each_object(F&& f) const {
        for (auto& o : objects_)
            if (!o->destroyed()) f(*o);
    }
    std::size_t object_count() const { return objects_.size(); }
    template <class T>
    std::vector<T*> find_all() const {
        return all_of<T>();
    }  // components on live objects, in creation order
    // The same list without a copy: kept by the engine and made again only after a component is
    // added or an object destroyed, so a per-frame query costs no scan. The reference holds until then.
    template <class T>
    const std::vector<T*>& all_of() const;

    // One frame of `real_dt` seconds (the game clock advances by real_dt x time scale).
    void frame(float real_dt);
    // Orderly exit: every behaviour's quit hook runs once.
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // Scheduler queries.
    const Scheduler& scheduler() const { return scheduler_; }
    std::vector<std::string> pending_calls() const;
    std::size_t scheduled_count() const;

    // Used by Behaviour, SceneObject and Wait.
    void schedule_deferred(Behaviour& owner, std::string_view name, double seconds, double period,
                           InlineFunction<void()> fn, Clock clock);
    void cancel_deferred(const Behaviour& owner, std::string_view name);
    void cancel_owner(const Behaviour& owner, bool deferred, bool routines);
    bool deferred_pending(const Behaviour& owner, std::string_view name) const;
    void start_routine(Behaviour& owner, Routine routine);
    void set_wait(ScheduledItem& item, Wait&& wait);
    SceneObject& missing_object();  // stand-in for a dead handle's target

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;

    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };

    void register_component(Component& c);
    void object_shown_changed(SceneObject& obj, bool now_shown);
    void activate(Behaviour& b);
    void deactivate(Behaviour& b);
    void flush_pending();
    explicit Engine(bool owns_dead_handles);
    void run_pending_creations();
    void run_pending_setups();
    void deliver(const Contact& c);
    // Runs f on each system, over a copy of the list taken first (a hook may add or remove one).
    template <class F>
    void each_system(F&& f);
    void mark_destroyed(SceneObject& obj);
    void free_destroyed();
    void do_scene_load(int index);

    Log log_;
    Random random_;
    Input input_;
    PrefStore* prefs_ = nullptr;
    AppServices* app_ = nullptr;
    std::vector<EngineSystem*> systems_;
    std::function<void(const std::string&)> trace_out_;
    std::string joined_line_;    // log_line's room for a line of pieces
    bool joining_line_ = false;  // a sink writes a joined line of its own: that one gets its own room
    int trace_sink_ = 0;

    double game_time_ = 0.0;
    double real_time_ = 0.0;
    float delta_ = 0.0f;
    float real_delta_ = 0.0f;
    float time_scale_ = 1.0f;
    float physics_accum_ = 0.0f;
    float master_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
    std::uint64_t frame_ = 0;
    bool background_ = false;
    std::int64_t wall_base_ms_ = 0;
    double wall_run_ = 0.0;  // real seconds since the wall clock was last set
    std::int32_t utc_offset_ = 0;
    std::vector<FrameTap*> taps_;
    FrameInput tapped_;  // the frame's outside input, gathered for the tap
    bool quit_requested_ = false;
    bool quit_done_ = false;

    std::map<int, SceneEntry> scenes_;
    int scene_index_ = -1;
    std::string scene_name_;
    std::optional<int> pending_load_;
    bool building_ = false;

    // all_of() lists, one per component type asked for, valid while their generation is current.
    struct TypeListBase {
        virtual ~TypeListBase() = default;
        std::uint64_t generation = 0;
    };
    template <class T>
    struct TypeList final : TypeListBase {
        std::vector<T*> items;
    };
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeListBase>> type_lists_;
    std::uint64_t component_generation_ = 1;  // bumped by every component added and object destroyed

    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::unordered_multimap<std::string, SceneObject*> by_name_;
    std::uint64_t next_id_ = 1;
    bool any_destroyed_ = false;
    std::shared_ptr<SceneObject> missing_;

    std::vector<Behaviour*> behaviours_;  // creation order; nulled when freed
    std::vector<Behaviour*> steppers_;    // the behaviours_ not known to have an empty frame step
    // Working lists kept from frame to frame, so that steady play allocates nothing.
    std::vector<SceneObject*> destroy_stack_;
    std::vector<std::shared_ptr<SceneObject>> dead_;
    std::vector<Behaviour*> contact_scratch_;
    std::vector<SceneObject*> shown_stack_, shown_order_;  // object_shown_changed's walk
    std::vector<Behaviour*> shown_scratch_;
    std::vector<ObjectHandle> pending_create_;  // objects whose behaviours await their creation step
    std::vector<Behaviour*> pending_setup_;
    std::vector<Behaviour*> setup_batch_;  // run_pending_setups' batch

    std::vector<Contact> began_;  // the contacts of one physics step
    Scheduler scheduler_;         // after the clocks it reads
};

template <class T>
const std::vector<T*>& Engine::all_of() const {
    auto& slot = type_lists_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<TypeList<T>>();
    auto& list = static_cast<TypeList<T>&>(*slot);
    if (list.generation != component_generation_) {
        list.items.clear();
        for (auto& o : objects_)
            if (!o->destroyed())
                for (auto& c : o->components())
                    if (auto* t = component_cast<T>(c.get())) list.items.push_back(t);
        list.generation = component_generation_;
    }
    return list.items;
}

template <class... Parts>
requires(sizeof...(Parts) > 1) void Engine::log_line(const Parts&... parts) {
    if (joining_line_) {
        std::string text;
        (text.append(std::string_view(parts)), ...);
        log_.line(text);
        return;
    }
    joining_line_ = true;
    struct Joining {
        bool& on;
        ~Joining() { on = false; }
    } joining{joining_line_};
    joined_line_.clear();
    (joined_line_.append(std::string_view(parts)), ...);
    log_.line(joined_line_);
}

template <class F>
void Engine::each_system(F&& f) {
    constexpr std::size_t inline_count = 16;  // more than any game runs: no allocation per frame
    EngineSystem* inline_copy[inline_count];
    std::vector<EngineSystem*> heap_copy;
    EngineSystem** list = inline_copy;
    const std::size_t n = systems_.size();
    if (n > inline_count) {
        heap_copy = systems_;
        list = heap_copy.data();
    } else {
        std::copy(systems_.begin(), systems_.end(), inline_copy);
    }
    for (std::size_t i = 0; i < n; ++i) f(*list[i]);
}

}  // namespace nq
