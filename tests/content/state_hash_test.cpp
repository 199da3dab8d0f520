// The state check a replay keeps once a second: its value is a plain byte-at-a-time FNV-1a of the
// fields it names, in their order, whatever way it is worked out (replay files hold these values).
#include "driver/game_app.h"
#include "driver/replay/session_record.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace nq::test {
namespace {

class PlainFnv {
public:
    template <class T>
    void value(const T& v) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        for (unsigned char b : raw) step(b);
    }
    void text(std::string_view s) {
        value(static_cast<std::uint64_t>(s.size()));
        for (char c : s) step(static_cast<unsigned char>(c));
    }
    std::uint64_t h = 14695981039346656037ull;

private:
    void step(unsigned char b) {
        h ^= b;
        h *= 1099511628211ull;
    }
};

StateHash plain_hash(const Engine& engine, const PrefStore& store) {
    PlainFnv transforms, scene, clocks, stored;
    scene.value(static_cast<std::int32_t>(engine.scene()));
    scene.text(engine.scene_name());
    engine.each_object([&](const SceneObject& o) {
        transforms.value(o.id());
        const glm::vec3 p = o.local_position(), s = o.local_scale();
        const glm::quat r = o.local_rotation();
        for (float f : {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z}) transforms.value(f);
        scene.value(o.id());
        scene.text(o.name());
        scene.text(o.tag());
        scene.value(o.shown_self());
    });
    engine.scheduler().each_pending_call([&](const std::string& call) { scene.text(call); });
    clocks.value(engine.time());
    clocks.value(engine.real_time());
    clocks.value(engine.time_scale());
    clocks.value(engine.frame_count());
    clocks.value(engine.wall_clock_ms());
    store.each_entry([&](std::string_view key, PrefType type, std::string_view value) {
        stored.text(key);
        stored.value(static_cast<std::int32_t>(type));
        stored.text(value);
    });
    return {transforms.h, clocks.h, stored.h, scene.h};
}

// A flight scene in play, then the same with names and tags longer than any buffer the check
// gathers its bytes in, between and after ordinary objects.
TEST(StateHash, IsThePlainFnvOfTheFieldsItNames) {
    GameApp game(GameConfig{});
    saved::write(game.store(), saved::SelectLevel, 3);
    game.start("GamePlay");
    game.step(90);
    ASSERT_GT(game.engine().object_count(), 50u);
    EXPECT_EQ(hash_state(game.engine(), game.store()), plain_hash(game.engine(), game.store()));

    game.engine().create(std::string(5000, 'n')).set_tag(std::string(3000, 't'));
    game.engine().create("after the long one").set_shown(false);
    game.engine().create("long tag").set_tag(std::string(9000, 'g'));
    game.step(1);
    EXPECT_EQ(hash_state(game.engine(), game.store()), plain_hash(game.engine(), game.store()));
}

}  // namespace
}  // namespace nq::test
