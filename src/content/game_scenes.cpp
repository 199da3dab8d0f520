/*
 * Gives the engine each scene's builder under its number from saved::SceneId. The level end's
 * builder is wrapped in a lambda that carries its own copy of `watch`, since a builder is called
 * with the engine alone.
 */
#include "content/game_scenes.h"

#include "content/gameend/gameend_scene.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/menu/menu_scene.h"
#include "platform/core/engine.h"
#include "session/saved_state.h"

namespace nq {

void register_game_scenes(Engine& engine, LevelReplaySource watch) {
    engine.register_scene(static_cast<int>(saved::SceneId::GameMenu), "GameMenu", build_game_menu);
    engine.register_scene(static_cast<int>(saved::SceneId::GamePlay), "GamePlay", build_gameplay_scene);
    engine.register_scene(static_cast<int>(saved::SceneId::GameEnd), "GameEnd",
                          [watch](Engine& e) { build_gameend_scene(e, watch); });
}

}  // namespace nq
