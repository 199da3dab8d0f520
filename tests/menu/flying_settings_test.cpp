// The settings' FLYING card: opened from the settings, its switch and slider kept in the store at
// once, read back at the next launch, and given to the plane that flies; out-of-range stored
// values read as the defaults.
#include "menu_world.h"

#include "menu/flying_settings.h"
#include "platform/vehicles/flight_controller.h"

#include <cmath>

namespace nq::test {
namespace {

// Each change is checked in the store straight after the tap or slider move, before the card
// closes, so a card that saved only on closing would fail here.
TEST(FlyingSettings, TheCardKeepsInvertPitchAndSensitivityInTheStore) {
    MenuWorld w;
    w.start_to_menu();
    w.tap("SettingsButton");
    w.run(0.3);
    w.tap("FlyingSettingsButton");
    ASSERT_TRUE(w.shown("FlyingCard"));
    w.tap("InvertPitchButton");
    EXPECT_EQ(saved::read(w.store(), saved::InvertPitch), 1);
    EXPECT_EQ(w.engine().find("InvertPitchButton")->get_in_children<TextLabel>()->text, "ON");
    // The slider is set through its component rather than by a tap; the store and the label must
    // both follow, 0.5 being kept as a float and shown as 50%.
    w.engine().find("SensitivitySlider")->get<Slider>()->set_value(0.5f);
    EXPECT_FLOAT_EQ(saved::read(w.store(), saved::ControlSensitivity), 0.5f);
    EXPECT_EQ(w.engine().find("SensitivityValue")->get<TextLabel>()->text, "50%");
    w.tap("FlyingCloseButton");
    EXPECT_FALSE(w.shown("FlyingCard"));
    EXPECT_TRUE(w.shown("SettingCard")) << "back on the settings, whose rows are as they were";
    w.tap("FlyingSettingsButton");
    w.tap("InvertPitchButton");
    EXPECT_EQ(saved::read(w.store(), saved::InvertPitch), 0) << "and off again";
}

// The store is filled before the scene starts, with no menu involved. Both values differ from the
// defaults, so a plane that ignored the store would fail: 0.75 is not the default sensitivity of
// 1.0.
TEST(FlyingSettings, ThePlaneThatFliesTakesThem) {
    GameApp game{GameConfig{}};
    saved::write(game.store(), saved::InvertPitch, 1);
    saved::write(game.store(), saved::ControlSensitivity, 0.75f);
    saved::write(game.store(), saved::SelectMode, 1);
    saved::write(game.store(), saved::SelectLevel, 3);
    game.start("GamePlay");
    game.step(2);
    const auto planes = game.engine().find_all<FlightController>();
    // With no planes the loop below would check nothing and still pass.
    ASSERT_FALSE(planes.empty());
    for (const FlightController* fc : planes) {
        EXPECT_TRUE(fc->controls.invert_pitch);
        EXPECT_FLOAT_EQ(fc->controls.sensitivity, 0.75f);
    }
}

TEST(FlyingSettings, StoredValuesOutOfRangeReadAsTheDefaults) {
    // NaN is in the list because it compares false with every bound, so a test for "below the
    // minimum or above the maximum" would let it through.
    for (float v : {0.0f, -1.0f, 7.5f, std::nanf("")}) EXPECT_FLOAT_EQ(stored_sensitivity(v), 1.0f) << v;
    for (float v : {0.25f, 0.8f, 1.5f}) EXPECT_FLOAT_EQ(stored_sensitivity(v), v);
    EXPECT_EQ(saved::key_type("InvertPitch"), PrefType::Int);
    EXPECT_EQ(saved::key_type("ControlSensitivity"), PrefType::Float);
}

}  // namespace
}  // namespace nq::test
