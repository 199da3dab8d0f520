#pragma once
// What the screen shows of the game in a frame: its scene through its camera, its UI, and the ads
// over them. While the level end shows a replay that stands in the level, the replay's scene from
// the view the player chose, under the level end's own UI (the replay's bar), and no ads at all.
#include "platform/render/scene_frame_builder.h"

namespace nq {

class GameApp;

// The game's UI is laid out for the window already.
void build_screen_frame(GameApp& game, SceneFrameBuilder& builder, int quality, RenderFrame& out);

}  // namespace nq
