// The menu prepares the island and the navigation mesh of its ground behind its loading screen, in
// an engine of its own: the first flight of a run takes the mesh from there instead of building it
// while the player waits, and nothing of the preparation shows in the game's scene.
#include "driver/game_app.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_system.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

namespace nq::test {
namespace {

TEST(FirstFlightLoad, TakesTheMeshTheMenuPreparedAndShowsNoneOfItsObjects) {
    GameApp game{GameConfig{}};
    game.start("GameMenu");
    EXPECT_EQ(game.engine().find("stand_planes"), nullptr) << "the preparation's objects stayed in its own engine";
    EXPECT_EQ(game.engine().find("map01"), nullptr);
    game.step(1);
    game.engine().load_scene_now(static_cast<int>(saved::SceneId::GamePlay));
    ASSERT_EQ(game.engine().scene_name(), "GamePlay");
    ASSERT_NE(game.nav().mesh(), nullptr);
    EXPECT_TRUE(game.nav().last_build_reused()) << "the first flight built its mesh anew";
    int islands = 0;
    for (const SceneObject* o : game.engine().objects()) islands += o->name() == "map01";
    EXPECT_EQ(islands, 1);
    const ObjectHandle dead;
    EXPECT_EQ(&dead->engine(), &game.engine()) << "a dead handle's stand-in is the game's";
}

}  // namespace
}  // namespace nq::test
