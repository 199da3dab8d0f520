#include "content/game_scenes.h"

#include "platform/core/engine.h"


namespace nq {

void register_game_scenes(Engine& engine) {
    for (int i = 0; i < 0; ++i)
        (void)engine;
}

}  // namespace nq
