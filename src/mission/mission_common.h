#pragma once
// What the mission objects share: the tags of level objects, the level-end scene, the checkpoint
// counter text, and reading the player's selection.
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "session/level_outcome.h"
#include "session/saved_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace nq::mission {

inline constexpr std::string_view checkpoint_tag = "checkpoint";  // a trigger to pass; destroyed when taken
inline constexpr std::string_view water_tag = "water";            // a trigger: crash
inline constexpr std::string_view hurdle_tag = "hurdle";          // a solid obstacle: crash
inline constexpr double latch_seconds = 2.0;                      // contacts ignored after a checkpoint
inline constexpr double crash_seconds = 2.0;                      // from a crash to the level end

inline void load_level_end(Engine& engine) {
    session::report_level_end(engine);
    engine.load_scene(static_cast<int>(saved::SceneId::GameEnd));
}

inline void play(const Ref<ParticleEffect>& effect) {
    if (ParticleEffect* e = effect.get()) e->play();
}
inline void play(const Ref<SoundSource>& sound) {
    if (SoundSource* s = sound.get()) s->play();
}

// "count/total", both plain decimal.
inline void show_count(const Ref<TextLabel>& label, int count, int total) {
    if (TextLabel* t = label.get()) t->text = std::to_string(count) + "/" + std::to_string(total);
}

struct Selection {
    int mode = 0;
    int level = 0;
    int plane = 0;
};
inline Selection selection(Engine& engine) {
    const PrefStore& store = engine.prefs();
    return {saved::read(store, saved::SelectMode), saved::read(store, saved::SelectLevel),
            saved::read(store, saved::SelectIem)};
}

// The entry of a per-plane list for a stored plane index; a stored index the list does not hold
// plays as the first plane, as the session plays it.
inline ObjectHandle plane_entry(const std::vector<ObjectHandle>& list, int plane) {
    if (list.empty()) return {};
    return list[plane >= 0 && plane < static_cast<int>(list.size()) ? static_cast<std::size_t>(plane) : 0u];
}

}  // namespace nq::mission
