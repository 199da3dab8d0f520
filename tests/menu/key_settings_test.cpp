// The keys card: a control chosen and a key pressed moves it there, kept in the store and read by
// the input layer at once; a key another control holds swaps the two; a menu key is refused with a
// line; RESET brings every control back to its first key.
#include "menu_world.h"

#include "menu/key_settings.h"
#include "session/key_bindings.h"

namespace nq::test {
namespace {

TEST(KeySettings, TheCardMovesSwapsRefusesAndResets) {
    MenuWorld w;
    w.start_to_menu();
    w.tap("SettingsButton");
    w.run(0.3);
    w.tap("FlyingSettingsButton");
    w.tap("KeySettingsButton");
    ASSERT_TRUE(w.shown("KeysCard"));
    EXPECT_EQ(w.text_of("KeyButton0Label"), "\u2190");
    auto press = [&w](Key k) {
        w.engine().input().push_key({k, true});
        w.game.step(1);
        w.engine().input().push_key({k, false});
        w.game.step(1);
    };

    w.tap("KeyButton0");  // bank left
    EXPECT_EQ(w.text_of("KeyButton0Label"), "...");
    press(Key::j);
    EXPECT_EQ(w.text_of("KeyButton0Label"), "J");
    EXPECT_EQ(saved::read(w.store(), saved::KeyBindings), "bank_left=j");
    w.engine().input().push_key({Key::j, true});
    EXPECT_TRUE(w.engine().input().key_down(Key::left)) << "J now stands for bank left";
    w.engine().input().push_key({Key::j, false});

    w.tap("KeyButton8");  // rudder left, onto rudder right's E
    press(Key::e);
    EXPECT_EQ(w.text_of("KeyButton8Label"), "E");
    EXPECT_EQ(w.text_of("KeyButton9Label"), "Q") << "swapped";
    EXPECT_EQ(w.text_of("KeysStatus"), "RUDDER LEFT on E, RUDDER RIGHT on Q");

    w.tap("KeyButton13");  // the view, onto Enter
    press(Key::enter);
    EXPECT_EQ(w.text_of("KeysStatus"), "ENTER is kept for the menus: choose another key");
    EXPECT_EQ(w.text_of("KeyButton13Label"), "C");

    w.tap("KeysResetButton");
    EXPECT_EQ(saved::read(w.store(), saved::KeyBindings), "");
    EXPECT_EQ(w.text_of("KeyButton0Label"), "\u2190");
    EXPECT_EQ(w.text_of("KeyButton8Label"), "Q");
    w.engine().input().push_key({Key::left, true});
    EXPECT_TRUE(w.engine().input().key_down(Key::left)) << "the arrow banks again";
    w.engine().input().push_key({Key::left, false});
    w.tap("KeysCloseButton");
    EXPECT_FALSE(w.shown("KeysCard"));
    EXPECT_TRUE(w.shown("FlyingCard"));
}

}  // namespace
}  // namespace nq::test
