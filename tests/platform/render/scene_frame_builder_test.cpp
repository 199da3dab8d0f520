// What the frame builder takes from the scene: the right camera, shown meshes only, the UI.
#include "platform/render/scene_frame_builder.h"

#include "platform/core/components.h"
#include "platform/core/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace nq {
namespace {

// Builds small scenes in a real Engine and checks the RenderFrame that SceneFrameBuilder fills
// from them. A test adds a UiSystem, creates its objects and runs engine.frame before the first
// build. Where a test builds more than once it reuses the same builder and frame, since what
// carries over from one build to the next is part of what is checked. The particle tests compare
// the frame's lists with the particles() of the effects they came from.
TEST(SceneFrameBuilder, HighestPriorityShownCameraAndShownMeshesOnly) {
    Engine engine;
    UiSystem ui;
    engine.add_system(&ui);
    auto box = std::make_shared<MeshData>(make_box({1, 1, 1}, {1, 0, 0, 1}));
    auto& low = engine.create("low");
    low.add<Camera>().priority = 1;
    low.set_position({0, 0, -10});
    auto& high = engine.create("high");
    high.add<Camera>().priority = 5;
    high.set_position({0, 50, 0});
    // This camera has the largest priority of the three, 9, so a builder that ignored visibility
    // would pick it. Among the two shown ones 5 beats 1, although the camera with 1 was created
    // first.
    auto& hidden_cam = engine.create("hidden");
    hidden_cam.add<Camera>().priority = 9;
    hidden_cam.hide();
    auto& shown = engine.create("shown");
    shown.add<MeshRenderer>().mesh = box;
    auto& parent = engine.create("parent");
    // The child itself is not hidden, its parent is. The mesh drops out only if visibility follows
    // the chain of parents.
    engine.create("child", &parent).add<MeshRenderer>().mesh = box;
    parent.hide();
    engine.frame(1.0f / 60.0f);

    SceneFrameBuilder builder;
    RenderFrame frame;
    builder.build(engine, ui, nullptr, 1, frame);
    EXPECT_EQ(frame.camera.position, glm::vec3(0, 50, 0)) << "the shown camera with the highest priority";
    // An assertion that stops the test, because the next check reads items[0].
    ASSERT_EQ(frame.items.size(), 1u) << "a mesh under a hidden parent is not drawn";
    EXPECT_EQ(frame.items[0].mesh, box);
}

TEST(SceneFrameBuilder, ShownWidgetsOfEnabledCanvasesBecomeUiCommands) {
    Engine engine;
    UiSystem ui;
    engine.add_system(&ui);
    auto& canvas = engine.create("canvas");
    canvas.add<Canvas>();
    auto& label = engine.create("label", &canvas);
    label.add<Widget>();
    label.add<TextLabel>().text = "02:29";
    engine.frame(1.0f / 60.0f);
    SceneFrameBuilder builder;
    RenderFrame frame;
    builder.build(engine, ui, nullptr, 1, frame);
    bool found = false;
    // Looks through all the commands, so the test does not depend on how many a label makes or in
    // what order.
    for (const auto& c : frame.ui.commands()) found = found || (c.shape == UiShape::text && c.text == "02:29");
    EXPECT_TRUE(found);

    // The canvas object and the label stay shown; only the component is switched off. The frame
    // still holds the label's commands from the build above, so an empty list also shows that
    // build drops old ones.
    canvas.get<Canvas>()->set_enabled(false);
    engine.frame(1.0f / 60.0f);
    builder.build(engine, ui, nullptr, 1, frame);
    EXPECT_TRUE(frame.ui.commands().empty()) << "a disabled canvas draws nothing";
}

// The particle lists are kept from frame to frame and handed from a system that stops drawing to
// one that starts: each frame's lists hold that frame's systems only, in scene order.
TEST(SceneFrameBuilder, ParticleListsFollowSystemsThatStartAndStop) {
    Engine engine;
    UiSystem ui;
    engine.add_system(&ui);
    // Returns a reference that is used after more objects are created, so a component has to keep
    // its address while the scene grows.
    auto effect = [&](const char* name, ParticleKind kind, int most) -> ParticleEffect& {
        auto& fx = engine.create(name).add<ParticleEffect>();
        fx.kind = kind;
        fx.max_particles = most;
        return fx;
    };
    // Created before the blast, which puts the stars first in scene order; the last checks rely on
    // that.
    ParticleEffect& stars = effect("stars", ParticleKind::sparkle, 30);
    ParticleEffect& blast = effect("blast", ParticleKind::explosion, 12);
    engine.frame(1.0f / 60.0f);
    SceneFrameBuilder builder;
    RenderFrame frame;
    builder.build(engine, ui, nullptr, 2, frame);
    EXPECT_TRUE(frame.particles.empty()) << "no burst played yet";

    // No engine.frame runs between play and build, so a burst must be ready to draw as soon as
    // play returns.
    stars.play();
    builder.build(engine, ui, nullptr, 2, frame);
    ASSERT_EQ(frame.particles.size(), 1u);
    EXPECT_EQ(frame.particles[0].style, ParticleStyle::sparkle);
    EXPECT_EQ(frame.particles[0].sprites.size(), stars.particles().size());

    // One effect stops in the same build in which the other starts, so a list can pass between
    // them. With limits of 30 and 12, sprites left from the stars would push the count above the
    // blast's own.
    stars.object().hide();
    blast.play();
    builder.build(engine, ui, nullptr, 2, frame);
    ASSERT_EQ(frame.particles.size(), 1u);
    EXPECT_EQ(frame.particles[0].style, ParticleStyle::explosion);
    EXPECT_EQ(frame.particles[0].sprites.size(), blast.particles().size()) << "no sprite left from the stars";

    // The stars come back without another play, so hiding keeps their burst. They also return to
    // index 0, ahead of the blast that was drawing meanwhile: order follows the scene, not who
    // started last.
    stars.object().show();
    builder.build(engine, ui, nullptr, 2, frame);
    ASSERT_EQ(frame.particles.size(), 2u);
    EXPECT_EQ(frame.particles[0].style, ParticleStyle::sparkle);
    EXPECT_EQ(frame.particles[0].sprites.size(), stars.particles().size());
    EXPECT_EQ(frame.particles[1].style, ParticleStyle::explosion);
    EXPECT_EQ(frame.particles[1].sprites.size(), blast.particles().size());
}

// Each effect's list has room for that effect's most particles, not the scene's largest: a
// snowfall beside small bursts keeps one large list. Frames that draw them reuse the same room.
TEST(SceneFrameBuilder, ParticleListsHoldEachEffectsOwnRoom) {
    Engine engine;
    UiSystem ui;
    engine.add_system(&ui);
    std::vector<ParticleEffect*> effects;
    for (int most : {12, 1800, 30, 30}) {
        auto& fx = engine.create("fx").add<ParticleEffect>();
        fx.kind = ParticleKind::sparkle;
        fx.max_particles = most;
        effects.push_back(&fx);
    }
    engine.frame(1.0f / 60.0f);
    SceneFrameBuilder builder;
    RenderFrame frame;
    // Runs before any burst plays, so the builder meets the four shown effects and their limits
    // while there is nothing to draw.
    builder.build(engine, ui, nullptr, 2, frame);
    for (ParticleEffect* fx : effects) fx->play();
    builder.build(engine, ui, nullptr, 2, frame);
    ASSERT_EQ(frame.particles.size(), effects.size());
    std::size_t room = 0;
    std::vector<const ParticleSprite*> where;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(frame.particles[i].sprites.size(), effects[i]->particles().size());
        room += frame.particles[i].sprites.capacity();
        where.push_back(frame.particles[i].sprites.data());
    }
    // Room by effect is 12 + 1800 + 30 + 30 = 1872, under the bound of 3600. Four lists of the
    // largest size would take 7200. The gap leaves space for a vector's capacity to be more than
    // was asked for.
    EXPECT_LT(room, 2u * 1800u) << "one list of the snowfall's size, not one each";
    builder.build(engine, ui, nullptr, 2, frame);
    // Each address is looked for anywhere among the earlier ones, not at the same index: lists may
    // change places between effects, but new storage fails the check.
    for (std::size_t i = 0; i < effects.size(); ++i)
        EXPECT_NE(std::find(where.begin(), where.end(), frame.particles[i].sprites.data()), where.end())
            << "list " << i << " was made again";
}

// The vehicles a level leaves hidden hold no particle room; one that is shown gets room for its
// bursts before they play, and a burst then draws every particle.
TEST(SceneFrameBuilder, HiddenEffectsTakeParticleRoomOnceShown) {
    Engine engine;
    UiSystem ui;
    engine.add_system(&ui);
    std::vector<ParticleEffect*> parked;
    for (int i = 0; i < 40; ++i) {
        SceneObject& vehicle = engine.create("parked");
        auto& fx = engine.create("blastParticle", &vehicle).add<ParticleEffect>();
        fx.kind = ParticleKind::explosion;
        fx.max_particles = 600;
        // Hides the vehicle and not the effect on its child, so the builder has to look at the
        // parent to leave this effect out. Room for all forty would be 40 * 600 = 24000 particles.
        vehicle.hide();
        parked.push_back(&fx);
    }
    auto& stars = engine.create("starParticle").add<ParticleEffect>();
    stars.kind = ParticleKind::sparkle;
    stars.max_particles = 30;
    engine.frame(1.0f / 60.0f);
    SceneFrameBuilder builder;
    RenderFrame frame;
    builder.build(engine, ui, nullptr, 2, frame);
    // The stars have not played, so the 30 comes from their limit and not from live particles. One
    // hidden burst counted by mistake would already reach 600.
    EXPECT_GE(builder.particle_room(), 30u);
    EXPECT_LT(builder.particle_room(), 600u) << "no room for the hidden vehicles' bursts";

    parked[7]->object().parent()->show();
    engine.frame(1.0f / 60.0f);
    builder.build(engine, ui, nullptr, 2, frame);
    // 30 for the stars plus 600 for the one shown vehicle, checked before play so that the burst
    // finds its room already there.
    EXPECT_GE(builder.particle_room(), 630u);
    parked[7]->play();
    builder.build(engine, ui, nullptr, 2, frame);
    // The stars are shown and have room but did not play, so the single list is the blast's.
    ASSERT_EQ(frame.particles.size(), 1u);
    EXPECT_EQ(frame.particles[0].sprites.size(), parked[7]->particles().size());
    // The check above would also pass if the burst itself were cut short; this one fixes it at the
    // full limit.
    EXPECT_EQ(parked[7]->particles().size(), 600u);
}

}  // namespace
}  // namespace nq
