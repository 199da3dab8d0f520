// Every sound the game synthesises is played somewhere: each clip is the clip of a sound source in
// one of the three scenes, so no clip is made for nothing and no scene asks for one that is not made.
#include "driver/game_app.h"
#include "platform/synth/synth.h"
#include "platform/core/components.h"
#include "platform/core/scene_object.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace nq {
namespace {

TEST(ClipCallers, EverySynthesisedClipHasASoundSourceInSomeScene) {
    GameApp app{GameConfig{}};
    std::set<std::string> used;
    for (const char* scene : {"GameMenu", "GamePlay", "GameEnd"}) {
        app.start(scene);
        app.step(1);
        for (const SoundSource* s : app.engine().all_of<SoundSource>()) {
            EXPECT_TRUE(is_clip_name(s->clip)) << s->object().name() << " asks for \"" << s->clip << "\"";
            used.insert(s->clip);
        }
    }
    for (std::string_view name : clip_names()) EXPECT_TRUE(used.count(std::string(name))) << name << " has no caller";
}

}  // namespace
}  // namespace nq
