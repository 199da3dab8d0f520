// Escape, P and the gamepad's Start pause the game and resume it wherever the pause button works,
// through that button; a full-screen ad takes Escape first and closes.
#include "session/gameplay_session.h"

#include "platform/ads_service/interstitial_ad.h"

namespace nq::test {
namespace {

struct PauseInput {
    const char* name;
    Key key = Key::none;  // none: the gamepad's Start
};
const PauseInput pause_inputs[] = {{"Escape", Key::escape}, {"P", Key::p}, {"Start", Key::none}};

struct PauseKeys : GameplaySession {
    // One frame with the key (or Start) going down, then one with it let go.
    void press(const PauseInput& in) {
        if (in.key != Key::none)
            engine().input().push_key({in.key, true});
        else
            engine().input().set_gamepad({.connected = true, .start = true});
        // Start is a state and not an event: without a frame in between, the second set_gamepad
        // would replace the first before the game had seen it.
        frames(1);
        if (in.key != Key::none)
            engine().input().push_key({in.key, false});
        else
            engine().input().set_gamepad({.connected = true});
        // The let-go needs its own frame too, because a held key counts once: the next press of
        // the same key is new only after the game has seen this one end.
        frames(1);
    }
};

TEST_F(PauseKeys, EachPauseKeyPausesAndResumesTheWalkAndTheFlight) {
    struct Phase {
        const char* name;
        Selection level;
        // Seconds to play on after the goal's OK. A negative value leaves the goal unconfirmed, so
        // that phase pauses while the goal is still up.
        double after_ok;
    };
    const Phase phases[] = {
        {"robot walk", {1, 1}, 1.0},
        {"flight", {1, 2}, 2.0},
        {"goal still on screen", {2, 3}, -1.0},
    };
    for (const Phase& ph : phases)
        for (const PauseInput& in : pause_inputs) {
            SCOPED_TRACE(std::string(ph.name) + ", " + in.name);
            start(ph.level);
            frames(2);  // the clock shows
            if (ph.after_ok >= 0.0) {
                confirm_goal();
                seconds(ph.after_ok);
            }
            const std::string clock = text(gm().t_timeText);
            // Compared as a difference further down. The two key presses add one to the count: the
            // pausing one goes through this button, and the resuming one is not counted on it.
            const int pauses = engine().find("PauseButton")->get<Button>()->presses();
            press(in);
            EXPECT_EQ(engine().time_scale(), 0.0f);
            EXPECT_EQ(engine().master_volume(), 0.0f);
            EXPECT_TRUE(shown(pui().PausePannel));
            app.run_for(2.0);  // real time
            EXPECT_EQ(text(gm().t_timeText), clock) << "the clock stands still";

            press(in);
            EXPECT_EQ(engine().time_scale(), 1.0f);
            EXPECT_FALSE(shown(pui().PausePannel));
            seconds(1.0);
            EXPECT_NE(text(gm().t_timeText), clock) << "the clock runs again";
            ASSERT_TRUE(engine().find("PauseButton"));
            EXPECT_EQ(engine().find("PauseButton")->get<Button>()->presses(), pauses + 1)
                << "the key went through the pause button";
        }
}

TEST_F(PauseKeys, EscapeClosesAnOpenAdFirstAndLeavesTheGameRunning) {
    start({1, 2});
    confirm_goal();
    app.ads().service().start([] {});
    auto ad = app.ads().service().create_interstitial("gameplay-test");
    ad->load(AdRequest{});
    seconds(1.0);
    ASSERT_TRUE(ad->is_loaded());
    ad->show();
    // At 60 frames a second, 30 frames make exactly the half second and the 31st is past it.
    frames(31);  // its close control takes the back key half a second after it opens
    ASSERT_TRUE(app.ads().service().overlay_shown());

    press(pause_inputs[0]);
    EXPECT_FALSE(app.ads().service().overlay_shown()) << "Escape closed the ad";
    EXPECT_EQ(engine().time_scale(), 1.0f) << "and did not pause the game as well";
    EXPECT_FALSE(shown(pui().PausePannel));

    // The same key as before now has no ad to take it, which shows that the ad and not some
    // lasting block kept it from the game.
    press(pause_inputs[0]);
    EXPECT_EQ(engine().time_scale(), 0.0f) << "with the ad gone, Escape pauses";
}

TEST_F(PauseKeys, KeysReachNothingUnderThePausePanel) {
    start({1, 2});
    // The goal's OK comes up some time after the start. Up to 600 frames are allowed for it, and
    // the assertion below ends the test if it has not come by then.
    for (int i = 0; i < 60 * 10 && !shown(gm().okBtn); ++i) frames(1);
    ASSERT_TRUE(shown(gm().okBtn));
    press(pause_inputs[1]);
    ASSERT_TRUE(shown(pui().PausePannel));
    // Enter is pushed by hand because press() takes a PauseInput, and those are the three pause
    // inputs.
    engine().input().push_key({Key::enter, true});
    frames(1);
    engine().input().push_key({Key::enter, false});
    frames(1);
    EXPECT_TRUE(shown(pui().InstructionPanel)) << "the goal's OK under the pause panel took Enter";
    press(pause_inputs[1]);
    engine().input().push_key({Key::enter, true});
    frames(1);
    EXPECT_FALSE(shown(pui().InstructionPanel)) << "resumed, Enter confirms the goal";
}

TEST_F(PauseKeys, HeldKeyPausesOnceAndADisabledPauseButtonTakesNoKey) {
    start({1, 2});
    confirm_goal();
    engine().input().push_key({Key::p, true});
    // Ten is even on purpose of the check below: if each held frame counted as a press, the game
    // would toggle ten times and end up running, not paused.
    frames(10);  // held: one press only
    EXPECT_EQ(engine().time_scale(), 0.0f);
    EXPECT_TRUE(shown(pui().PausePannel));
    engine().input().push_key({Key::p, false});
    frames(1);
    press(pause_inputs[1]);
    ASSERT_EQ(engine().time_scale(), 1.0f);

    // The game is running at this point, so a time scale still at 1 after the press means that the
    // press was not taken.
    engine().find("PauseButton")->get<Button>()->interactable = false;
    press(pause_inputs[1]);
    EXPECT_EQ(engine().time_scale(), 1.0f) << "a button that takes no tap takes no key";
}

}  // namespace
}  // namespace nq::test
