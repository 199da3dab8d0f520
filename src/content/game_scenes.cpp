#include "content/game_scenes.h"

#include "content/menu/menu_scene.h"

#include "platform/core/engine.h"
#include "session/saved_state.h"

namespace nq {

void register_game_scenes(Engine& engine) {
    engine.register_scene(static_cast<int>(saved::SceneId::GameMenu), "GameMenu", build_game_menu);
    engine.register_scene(static_cast<int>(saved::SceneId::GamePlay), "GamePlay", [](Engine&) {});
    engine.register_scene(static_cast<int>(saved::SceneId::GameEnd), "GameEnd", [](Engine&) {});
}

}  // namespace nq
