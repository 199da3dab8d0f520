#pragma once
// The run's music manager as a scene places it, with the scene's own track: the first scene's
// manager lives on across loads, and every later scene's copy hands it its track.
namespace nq {

class Engine;
class SceneObject;

inline constexpr const char* menu_music = "music_menu";
inline constexpr const char* flight_music = "music_flight";

SceneObject& make_sounds_manager(Engine& engine, const char* track);

}  // namespace nq
