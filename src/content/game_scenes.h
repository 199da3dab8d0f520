#pragma once
// Registers the game's three scenes with the engine, under their build indices and names.
#include "content/gameend/gameend_scene.h"

namespace nq {
class Engine;
// `watch` opens the last level played again for the level end's "Watch replay".
void register_game_scenes(Engine& engine, LevelReplaySource watch = {});
}  // namespace nq
