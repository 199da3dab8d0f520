#pragma once
// Registers the game's three scenes with the engine, under their build indices and names.
namespace nq {
class Engine;
void register_game_scenes(Engine& engine);
}  // namespace nq
