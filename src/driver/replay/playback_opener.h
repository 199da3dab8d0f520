#pragma once
// How the level end asks for the level just played, to show it again: the sandbox game that plays
// it lives with the game itself, above the scenes, so the scene holds only this call.
#include <functional>
#include <memory>
#include <string>

namespace nq {

class LevelPlayback;

// Opens the level that ended last for watching again; null (with why) when there is none.
using PlaybackOpener = std::function<std::unique_ptr<LevelPlayback>(std::string& why)>;

}  // namespace nq
