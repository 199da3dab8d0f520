/*
 * Picks which engine, camera and ads go into the frame: a ready replay playback supplies its own
 * engine and eye, otherwise the live game's engine is drawn. The UI comes from the live game
 * either way.
 */
#include "screen_frame.h"

#include "ads_overlay.h"

#include "driver/game_app.h"
#include "driver/replay/level_playback.h"
#include "driver/replay/replay_watch.h"

#include <glm/gtc/matrix_transform.hpp>

namespace nq {

void build_screen_frame(GameApp& game, SceneFrameBuilder& builder, int quality, RenderFrame& out) {
    builder.camera_override.reset();
    if (ReplayWatch* watch = game.replay_watch()) {
        LevelPlayback* p = watch->playback();
        if (p && p->ready()) {
            const LevelPlayback::Eye eye = p->camera();
            CameraView view;
            view.position = eye.position;
            view.view = glm::lookAt(eye.position, eye.target, eye.up);
            view.fov_y_degrees = eye.fov_degrees;
            view.near_plane = 0.1f;
            view.far_plane = eye.far_plane;
            builder.camera_override = view;
            builder.build(p->game().engine(), game.ui(), nullptr, quality, out);
            // The caller's builder outlives this frame, so a view left here would carry into later
            // builds.
            builder.camera_override.reset();
        } else {
            builder.build(game.engine(), game.ui(), nullptr, quality, out);  // the level end behind its note
        }
        return;
    }
    // A local handed over by pointer: it must live until build returns.
    const AdsOverlay ads(game.ads().service());
    builder.build(game.engine(), game.ui(), &ads, quality, out);
}

}  // namespace nq
