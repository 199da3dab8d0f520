/*
 * Creates the scene's music object: a looping source flagged as music plays the given track, with
 * a manager component beside it.
 */
#include "content/music.h"

#include "menu/sounds_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace nq {

SceneObject& make_sounds_manager(Engine& engine, const char* track) {
    SceneObject& o = engine.create("SoundsManager");
    auto& music = o.add<SoundSource>();
    music.clip = track;
    music.loop = true;
    music.music = true;
    o.add<SoundsManager>();
    return o;
}

}  // namespace nq
