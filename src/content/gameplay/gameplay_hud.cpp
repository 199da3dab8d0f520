// The flight screen, laid out on the 1280x720 reference screen: level and coins top-left, the
// clock top-centre, pause top-right, checkpoint and altitude bars down the right side, the flight
// joystick bottom-left and the throttle bottom-right; the goal, cockpit and pause panels on top.
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "content/gameplay/slider_fill.h"
#include "platform/core/scene_object.h"

#include <string>

namespace nq {

using parts::Box;

namespace {

// Builds the flight screen's widgets and gives back their handles in one GameplayHud; what happens
// when a button is pressed is not decided here. build_gameplay_hud makes the canvases and passes
// the same GameplayHud by reference through the helpers, each of which fills in its own fields.
// Higher canvas numbers lie on top: cockpit -2, goal pointers -1, HUD 0, ground controls 1,
// controls card 5, panels 10, pause 20. Within a canvas, what is created later lies over what came
// before. The constants below are fractions of a rectangle with y downwards, used for a Box's
// anchor on its parent and its own pivot.
constexpr glm::vec2 top_left{0.0f, 0.0f}, top_right{1.0f, 0.0f}, bottom_left{0.0f, 1.0f}, bottom_right{1.0f, 1.0f};
constexpr glm::vec2 centre{0.5f, 0.5f}, top{0.5f, 0.0f}, bottom{0.5f, 1.0f}, left{0.0f, 0.5f}, right{1.0f, 0.5f};
constexpr glm::vec4 pad_colour{1.0f, 1.0f, 1.0f, 0.18f};

// Escape, P and the gamepad's Start pause the game and resume it, as the buttons' taps do.
void answer_pause_keys(Button& b) {
    // These assignments replace both lists, so a button that wants further keys has to add them
    // after this call, as the resume button does with B.
    b.keys = {Key::escape, Key::p};
    b.pad_buttons = {PadButton::start};
}

// Enter and the gamepad's A press the button that moves the level on: the goal's OK (or, while the
// goal types itself out, its panel), the start-up button whose turn it is, the cut scene's skip.
void answer_go_on_keys(Button& b) {
    b.keys = {Key::enter};
    b.pad_buttons = {PadButton::a};
}

SceneObject& joystick(Engine& e, const std::string& name, SceneObject& parent) {
    // Anchor and pivot are both the bottom-left corner, so the offset {40, -36} moves the base 40
    // right and 36 up. On the reference screen it covers x 40 to 280 and y 444 to 684.
    SceneObject& base =
        parts::image(e, name, parent, {bottom_left, bottom_left, {40, -36}, {240, 240}}, pad_colour, Shape::circle);
    base.add<Joystick>();  // it draws its own knob, where the stick is pushed
    return base;
}

// Hold buttons for the ground: steering bottom-left, brake and throttle bottom-right.
DirectionButtons drive_controls(Engine& e, SceneObject& canvas, const std::string& name) {
    // Called once per ground canvas; the name prefix keeps the three sets of objects apart. From
    // the right edge, the throttle spans x 1110 to 1240 and the brake 960 to 1090, which leaves 20
    // pixels between them. The steering buttons have the same gap, 170 to 190.
    DirectionButtons b;
    b.left = parts::icon_button(e, name + "_left", canvas, {bottom_left, bottom_left, {40, -40}, {130, 130}},
                                pad_colour, Shape::arrow_left)
                 .object();
    b.right = parts::icon_button(e, name + "_right", canvas, {bottom_left, bottom_left, {190, -40}, {130, 130}},
                                 pad_colour, Shape::arrow_right)
                  .object();
    b.back = parts::button(e, name + "_brake", canvas, {bottom_right, bottom_right, {-190, -40}, {130, 130}},
                           parts::stop_colour, "BRAKE", 26.0f)
                 .object();
    b.forward = parts::button(e, name + "_throttle", canvas, {bottom_right, bottom_right, {-40, -40}, {130, 170}},
                              parts::go_colour, "GO", 30.0f)
                    .object();
    const char* operations[] = {"left", "right", "brake", "accelerate"};
    // Entry i here pairs with operations[i], so both arrays must keep the same order: left, right,
    // back, forward. The pointers refer to the local b, which outlives the loop.
    const ObjectHandle* held[] = {&b.left, &b.right, &b.back, &b.forward};
    for (int i = 0; i < 4; ++i) {
        // Neither lookup is checked for null: each handle was filled just above from the object of
        // a Button.
        Button* button = held[i]->get()->get<Button>();
        button->operation = operations[i];
        button->focusable = false;  // held, not pressed: the keys and stick drive instead
    }
    return b;
}

// The badges are stacked by fixed offsets, so a change of height in one means moving those below
// it. Each badge's object is kept beside its text, so that the text can be written and the whole
// badge hidden separately.
void status_badges(Engine& e, SceneObject& hud, GameplayHud& h) {
    SceneObject& level =
        parts::image(e, "LevelBadge", hud, {top_left, top_left, {24, 20}, {170, 64}}, parts::badge_colour);
    parts::label(e, "level_caption", level, {left, left, {16, 0}, {80, 40}}, "LEVEL", 20.0f, TextAlign::left, true,
                 parts::accent_colour);
    h.level_number =
        &parts::label(e, "LevelNoText", level, {right, right, {-16, 0}, {70, 50}}, "01", 38.0f, TextAlign::right, true);
    h.level_badge = level;

    SceneObject& coins =
        parts::image(e, "CoinBadge", hud, {top_left, top_left, {24, 96}, {170, 56}}, parts::badge_colour);
    parts::image(e, "coin_icon", coins, {left, left, {12, 0}, {40, 40}}, parts::accent_colour, Shape::coin);
    h.coins =
        &parts::label(e, "CoinText", coins, {right, right, {-16, 0}, {100, 44}}, "00", 32.0f, TextAlign::right, true);
    h.coin_badge = coins;

    // Centred on the top edge, the clock covers x 535 to 745. The controls card is placed against
    // that left edge, so widening the clock would run into it.
    SceneObject& clock = parts::image(e, "ClockPanel", hud, {top, top, {0, 16}, {210, 68}}, parts::badge_colour);
    h.clock = &parts::label(e, "t_timeText", clock, {centre, centre, {0, 0}, {200, 60}}, "00:00", 44.0f,
                            TextAlign::centre, true);
    h.clock_panel = clock;

    Button& pause = parts::icon_button(e, "PauseButton", hud, {top_right, top_right, {-24, 20}, {80, 80}},
                                       parts::action_colour, Shape::pause);
    answer_pause_keys(pause);
    pause.focusable = false;  // in flight the arrows steer; Escape, P and Start reach it
    h.pause_button = pause.object();
    // Beside pause: the camera button, shown while a plane's view can be changed.
    Button& camera = parts::icon_button(e, "CameraButton", hud, {top_right, top_right, {-116, 20}, {80, 80}},
                                        parts::action_colour, Shape::camera);
    // The camera button's right edge is 116 from the screen's edge. Pause takes up 24 to 104 of
    // that, so 12 pixels stay free between the two.
    camera.keys = {Key::c};
    camera.focusable = false;
    camera.pad_buttons = {PadButton::y};
    camera.object().hide();
    h.camera_button = camera.object();

    SceneObject& flags =
        parts::image(e, "FlagBar", hud, {top_right, top_right, {-24, 122}, {200, 60}}, parts::badge_colour);
    parts::image(e, "flag_icon", flags, {left, left, {12, 0}, {36, 36}}, parts::accent_colour, Shape::star);
    h.checkpoint_text = &parts::label(e, "t_checkPoint", flags, {right, right, {-16, 0}, {130, 48}}, "0/0", 32.0f,
                                      TextAlign::right, true);
    h.flag_bar = flags;

    // The checkpoint bar above ends at y 122 + 60 = 182, so starting at 194 leaves a gap of 12.
    SceneObject& alt =
        parts::image(e, "AltitudeBar", hud, {top_right, top_right, {-24, 194}, {200, 60}}, parts::badge_colour);
    parts::label(e, "altitude_caption", alt, {left, left, {14, 0}, {60, 40}}, "ALT", 20.0f, TextAlign::left, true,
                 parts::accent_colour);
    h.altitude_text =
        &parts::label(e, "t_altitude", alt, {right, right, {-16, 0}, {120, 48}}, "0", 30.0f, TextAlign::right, true);
    h.altitude_bar = alt;

    // The airspeed under the altitude, shown and hidden with it.
    SceneObject& speed = parts::image(e, "AirspeedBar", alt, {bottom, top, {0, 10}, {200, 52}}, parts::badge_colour);
    parts::label(e, "airspeed_caption", speed, {left, left, {14, 0}, {60, 40}}, "SPD", 20.0f, TextAlign::left, true,
                 parts::accent_colour);
    // The number stops 70 pixels short of the bar's right edge to leave room for the unit, which
    // takes up 14 to 64 from that edge.
    h.airspeed_text =
        &parts::label(e, "t_airspeed", speed, {right, right, {-70, 0}, {90, 44}}, "0", 30.0f, TextAlign::right, true);
    parts::label(e, "airspeed_unit", speed, {right, right, {-14, 2}, {50, 30}}, "km/h", 17.0f, TextAlign::right, true,
                 parts::accent_colour);
    h.airspeed_bar = speed;
    // Left of SPD until the plane lifts off: the speed it lifts off at.
    SceneObject& mark = parts::image(e, "TakeoffMark", speed, {left, right, {-10, 0}, {150, 40}}, parts::badge_colour);
    // The mark is a child of the airspeed bar, with its right side anchored 10 pixels left of the
    // bar's left side, so it follows the bar when that moves. The text stays empty until the
    // lift-off speed is known.
    h.takeoff_text = &parts::label(e, "t_takeoffSpeed", mark, {centre, centre, {0, 0}, {140, 34}}, "", 18.0f,
                                   TextAlign::centre, true, parts::accent_colour);
    mark.hide();
    h.takeoff_mark = mark;

    // SPD on the ground, in the altitude bar's place: taxiing, the tanker, the pickup.
    SceneObject& ground =
        parts::image(e, "GroundSpeedBar", hud, {top_right, top_right, {-24, 194}, {200, 52}}, parts::badge_colour);
    // This bar hangs on the HUD and not on the altitude bar, because it has to be visible while
    // that one is hidden. Both start at the same offset {-24, 194}, so showing them together would
    // draw one over the other.
    parts::label(e, "ground_speed_caption", ground, {left, left, {14, 0}, {60, 40}}, "SPD", 20.0f, TextAlign::left,
                 true, parts::accent_colour);
    h.ground_speed_text = &parts::label(e, "t_groundSpeed", ground, {right, right, {-70, 0}, {90, 44}}, "0", 30.0f,
                                        TextAlign::right, true);
    parts::label(e, "ground_speed_unit", ground, {right, right, {-14, 2}, {50, 30}}, "km/h", 17.0f, TextAlign::right,
                 true, parts::accent_colour);
    ground.hide();
    h.ground_speed_bar = ground;
}

void flight_controls(Engine& e, SceneObject& hud, GameplayHud& h) {
    // The flight and walk joysticks share one rectangle, and the robot's pad begins at the same
    // corner. The flight joystick is the one left visible here; whoever shows another control in
    // this corner has to hide it.
    h.flight_joystick = joystick(e, "AirpalneJoyStick", hud);
    SceneObject& walk = joystick(e, "WalkJoystick", hud);
    walk.hide();
    h.walk_joystick = walk;

    SceneObject& bar =
        parts::image(e, "AirplaneBar", hud, {bottom_right, bottom_right, {-48, -36}, {100, 320}}, pad_colour);
    auto& scroll = bar.add<ScrollBar>();
    scroll.vertical = true;
    scroll.handle_size = 0.22f;
    // Anchored to the bar's top with its own bottom as pivot, the caption sits 8 pixels above the
    // bar. It is 60 wider than the bar, and the bar's 48-pixel margin leaves room for the 30 that
    // stick out on the right.
    parts::label(e, "throttle_caption", bar, {top, bottom, {0, -8}, {160, 30}}, "THROTTLE", 20.0f, TextAlign::centre,
                 true, parts::accent_colour);
    h.throttle_bar = bar;

    // The robot's walking pad, where the flight joystick sits; every button starts hidden.
    SceneObject& pad = parts::widget(e, "RobotControls", hud, {bottom_left, bottom_left, {40, -36}, {330, 330}});
    // Each arrow uses the same point as anchor and pivot, so it lies inside the pad against the
    // middle of one side. The pad is 330 wide, three times an arrow's 110, so the four form a
    // cross that touches at the corners without overlapping.
    const struct {
        const char* name;
        glm::vec2 at;
        Shape icon;
    } arrows[] = {
        {"robot_forward", top, Shape::triangle_up},
        {"robot_back", bottom, Shape::triangle_down},
        {"robot_left", left, Shape::triangle_left},
        {"robot_right", right, Shape::triangle_right},
    };
    // Matched to arrows by index, so the two tables must be reordered together.
    const char* operations[] = {"walk", "back", "turn left", "turn right"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& a = arrows[i];
        Button& b = parts::icon_button(e, a.name, pad, {a.at, a.at, {0, 0}, {110, 110}}, pad_colour, a.icon);
        b.operation = operations[i];
        b.focusable = false;
        // The buttons are hidden one by one while the pad itself stays shown, so a single
        // direction can be brought up without the others.
        b.object().hide();
        h.robot_buttons.push_back(b.object());
    }
    // robot_buttons was filled in the order forward, back, left, right; these indexes turn it into
    // left, right, forward, back. They count from the start of the list, so nothing may be added
    // to it before the loop above.
    h.robot_walk = {h.robot_buttons[2], h.robot_buttons[3], h.robot_buttons[0], h.robot_buttons[1]};
}

// The cargo level's loading bar, shown halfway through its closing cut scene.
void cargo_progress(Engine& e, SceneObject& hud, GameplayHud& h) {
    SceneObject& bar = parts::image(e, "CargoSlider", hud, {bottom, bottom, {0, -60}, {520, 44}}, parts::badge_colour);
    auto& slider = bar.add<Slider>();
    // The bar only reports progress, so the player must not be able to drag it.
    slider.interactable = false;
    parts::label(e, "cargo_caption", bar, {top, bottom, {0, -8}, {400, 34}}, "LOADING CARGO", 24.0f, TextAlign::centre,
                 true, parts::accent_colour);
    // The fill starts with no width and grows from the left, inset by 6 pixels. Its height keeps
    // the same margin: 44 - 2 * 6 = 32.
    SceneObject& fill = parts::image(e, "cargo_fill", bar, {left, left, {6, 0}, {0, 32}}, parts::go_colour);
    auto& filler = bar.add<SliderFill>();
    filler.fill = fill;
    // The bar's 520 less the 6-pixel inset on both sides. If the bar's width changes, this has to
    // change with it, or the full bar will stop short or stick out.
    filler.full_width = 508.0f;
    filler.seconds = 5.0f;
    bar.hide();
    h.cargo_slider = bar;
}

void goal_pointer_widgets(Engine& e, GameplayHud& h) {
    SceneObject& canvas = parts::canvas(e, "GoalCanvas", -1);
    h.goal_canvas = canvas;
    // With the anchor at the screen's top-left and the pivot at the marker's centre, the offset is
    // simply the centre's position on the canvas: {640, 360} would put it in the middle of the
    // reference screen. The arrow and the flight-path marker below are set up the same way.
    SceneObject& marker = parts::widget(e, "GoalMarker", canvas, {top_left, centre, {0, 0}, {60, 60}});
    // Made before the ring so that it lies beneath it. Being 4 pixels larger and 2 lower, it
    // leaves a dark edge that keeps the ring readable against a bright sky.
    parts::image(e, "goal_marker_shadow", marker, {centre, centre, {0, 2}, {54, 54}}, {0, 0, 0, 0.35f}, Shape::ring);
    parts::image(e, "goal_marker_ring", marker, {centre, centre, {0, 0}, {50, 50}}, parts::accent_colour, Shape::ring);
    parts::image(e, "goal_marker_dot", marker, {centre, centre, {0, 0}, {12, 12}}, parts::accent_colour, Shape::circle);
    h.goal_marker_distance = &parts::label(e, "goal_marker_distance", marker, {bottom, top, {0, 4}, {180, 30}}, "",
                                           24.0f, TextAlign::centre, true);
    marker.hide();
    h.goal_marker = marker;

    SceneObject& arrow = parts::widget(e, "GoalArrow", canvas, {top_left, centre, {0, 0}, {84, 84}});
    parts::image(e, "goal_arrow_badge", arrow, {centre, centre, {0, 0}, {76, 76}}, parts::badge_colour, Shape::circle);
    parts::image(e, "goal_arrow_ring", arrow, {centre, centre, {0, 0}, {76, 76}}, parts::accent_colour, Shape::ring);
    h.goal_arrow_head = parts::image(e, "goal_arrow_head", arrow, {centre, centre, {0, 0}, {30, 30}},
                                     parts::accent_colour, Shape::pointer);
    // The head and both texts are all created at the badge's centre, and their handles are kept so
    // that they can be placed separately. The turn text is also hidden on its own, so showing the
    // arrow does not by itself bring it up.
    h.goal_arrow_distance = &parts::label(e, "goal_arrow_distance", arrow, {centre, centre, {0, 0}, {150, 30}}, "",
                                          24.0f, TextAlign::centre, true);
    h.goal_arrow_turn = &parts::label(e, "goal_arrow_turn", arrow, {centre, centre, {0, 0}, {230, 30}}, "", 22.0f,
                                      TextAlign::centre, true, parts::accent_colour);
    h.goal_arrow_turn.object()->hide();
    arrow.hide();
    h.goal_arrow = arrow;

    // The flight-path marker: a circle with wings and a fin, where the plane is going.
    SceneObject& path = parts::widget(e, "FlightPathMarker", canvas, {top_left, centre, {0, 0}, {64, 32}});
    // The parts are sized to join up: the ring's radius is 11, and each wing, 18 wide and centred
    // 20 out, runs from 11 to 29. Changing the ring's size means shifting the wings and the fin.
    const glm::vec4 path_colour{0.35f, 1.0f, 0.45f, 0.95f};
    parts::image(e, "path_marker_ring", path, {centre, centre, {0, 0}, {22, 22}}, path_colour, Shape::ring);
    parts::image(e, "path_marker_left", path, {centre, centre, {-20, 0}, {18, 3}}, path_colour, Shape::rect);
    parts::image(e, "path_marker_right", path, {centre, centre, {20, 0}, {18, 3}}, path_colour, Shape::rect);
    parts::image(e, "path_marker_fin", path, {centre, centre, {0, -14}, {3, 9}}, path_colour, Shape::rect);
    path.hide();
    h.flight_path_marker = path;

    // Under the clock and clear of the controls card beside it.
    SceneObject& missed = parts::image(e, "MissedRing", canvas, {top, top, {0, 196}, {560, 56}}, parts::stop_colour);
    // The banner lies across the middle of the view, so presses have to go through it to whatever
    // is beneath. It starts at y 196, 28 below the controls card's lower edge at 168.
    missed.get<Image>()->blocks_presses = false;
    h.missed_ring_text = &parts::label(e, "t_missedRing", missed, {centre, centre, {0, 0}, {540, 48}}, "", 30.0f,
                                       TextAlign::centre, true);
    missed.hide();
    h.missed_ring = missed;
    h.goal_cue = &parts::sound(e, "goal_cue", &canvas, "chime");
}

// Over the HUD and under the goal and cockpit panels; left of the clock, clear of the badges, the
// goal panel and every control. A press on it reaches whatever lies beneath.
void controls_card(Engine& e, GameplayHud& h) {
    // The card's top-right corner is its pivot, placed 118 left of the screen's middle, so it
    // covers x 206 to 522. That leaves 12 pixels to the badges, which end at 194, and 13 to the
    // clock at 535.
    SceneObject& canvas = parts::canvas(e, "ControlsCardCanvas", 5);
    h.controls_canvas = canvas;
    SceneObject& card =
        parts::image(e, "ControlsCard", canvas, {top, {1.0f, 0.0f}, {-118, 16}, {316, 152}}, parts::panel_colour);
    Image& look = *card.get<Image>();
    look.outline = parts::accent_colour;
    look.blocks_presses = false;
    // The title has the card's width to itself; how to close it and the flying card's take-off
    // speed share the bottom row.
    h.controls_title = &parts::label(e, "controls_title", card, {top_left, top_left, {14, 7}, {290, 26}}, "", 17.0f,
                                     TextAlign::left, true, parts::accent_colour);
    h.controls_close = &parts::label(e, "controls_close", card, {bottom_right, bottom_right, {-12, -3}, {100, 18}}, "",
                                     14.0f, TextAlign::right, false, {1.0f, 1.0f, 1.0f, 0.6f});
    // The note runs from x 14 to 204 and the closing text from 204 to 304, so the two share the
    // row exactly; widening either makes them overlap.
    h.controls_note = &parts::label(e, "controls_note", card, {bottom_left, bottom_left, {14, -3}, {190, 18}}, "",
                                    15.0f, TextAlign::left, true, parts::accent_colour);
    // Six rows are all that fit. The last starts at 32 + 17 * 5 = 117 and a seventh would start at
    // 134, inside the bottom row, which begins at 131.
    for (int i = 0; i < 6; ++i) {
        const float y = 32.0f + 17.0f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        // One input and one action are added per pass, so the same index in both lists always
        // means the same row. The columns are x 14 to 142 and 146 to 306 on a card 316 wide.
        h.controls_inputs.push_back(&parts::label(
            e, "controls_input" + n, card, {top_left, top_left, {14, y}, {128, 20}}, "", 15.0f, TextAlign::left, true));
        h.controls_actions.push_back(&parts::label(e, "controls_action" + n, card,
                                                   {top_left, top_left, {146, y}, {160, 20}}, "", 15.0f,
                                                   TextAlign::left, false, {1.0f, 1.0f, 1.0f, 0.85f}));
    }
    card.hide();
    h.controls_card = card;
}

// The cockpit frames, one per family of plane, under every other part of the HUD.
void cockpit_frames(Engine& e, GameplayHud& h) {
    SceneObject& canvas = parts::canvas(e, "CockpitCanvas", -2);
    struct Style {
        const char* name;
        // frame colours the roof, pillars and glare shield, panel the board, face the instruments'
        // background, and value their numbers and units.
        glm::vec4 frame, panel, face, value;
        float roof, pillar;  // reference pixels; 0: none
        Shape face_shape;
    };
    // The position in this table is also the index into cockpit_looks, so reordering the rows
    // changes which frame an index brings up.
    const Style styles[4] = {
        {"light",
         {0.17f, 0.18f, 0.20f, 1.0f},
         {0.24f, 0.24f, 0.26f, 1.0f},
         {0.05f, 0.05f, 0.06f, 1.0f},
         {1.0f, 1.0f, 1.0f, 1.0f},
         56.0f,
         46.0f,
         Shape::circle},
        {"open",
         {0.30f, 0.18f, 0.09f, 1.0f},
         {0.45f, 0.28f, 0.14f, 1.0f},
         {0.93f, 0.89f, 0.78f, 1.0f},
         {0.12f, 0.08f, 0.05f, 1.0f},
         0.0f,
         0.0f,
         Shape::circle},
        {"turboprop",
         {0.21f, 0.23f, 0.27f, 1.0f},
         {0.15f, 0.17f, 0.21f, 1.0f},
         {0.04f, 0.05f, 0.06f, 1.0f},
         {1.0f, 1.0f, 1.0f, 1.0f},
         70.0f,
         58.0f,
         Shape::circle},
        {"jet",
         {0.12f, 0.13f, 0.15f, 1.0f},
         {0.07f, 0.07f, 0.09f, 1.0f},
         {0.03f, 0.07f, 0.16f, 1.0f},
         {0.45f, 1.0f, 0.85f, 1.0f},
         84.0f,
         70.0f,
         Shape::rounded},
    };
    // captions, units and each look's values share one index: 0 speed, 1 altitude, 2 heading, 3
    // throttle. Code that writes the numbers depends on this order.
    const char* captions[4] = {"SPD", "ALT", "HDG", "THR"};
    const char* units[4] = {"km/h", "m", "\u00b0", "%"};
    for (std::size_t f = 0; f < 4; ++f) {
        const Style& st = styles[f];
        const std::string n = std::string("cockpit_") + st.name;
        SceneObject& frame = parts::widget(e, n, canvas, {});
        // The box is left empty because stretching makes the frame fill the canvas; the pieces can
        // then be anchored to the screen's edges.
        frame.get<Widget>()->stretch = true;
        // Every piece goes through here so that none of them takes a press: the frame covers much
        // of the screen and is there only to be looked at.
        const auto piece = [&](const char* part, const Box& box, glm::vec4 colour, Shape shape) -> SceneObject& {
            SceneObject& o = parts::image(e, n + part, frame, box, colour, shape);
            o.get<Image>()->blocks_presses = false;
            return o;
        };
        // The roof's height alone decides the style. The open cockpit has 0 and gets a low,
        // translucent windscreen instead, so a pillar width given without a roof would have no
        // effect.
        if (st.roof > 0.0f) {
            piece("_roof", {top, top, {0, 0}, {1400, st.roof}}, st.frame, Shape::rect);
            piece("_left_pillar", {top_left, top_left, {0, 0}, {st.pillar, 720}}, st.frame, Shape::rect);
            piece("_right_pillar", {top_right, top_right, {0, 0}, {st.pillar, 720}}, st.frame, Shape::rect);
        } else {
            piece("_screen", {bottom, bottom, {0, -176}, {420, 40}}, {0.75f, 0.85f, 0.9f, 0.25f}, Shape::rounded);
        }
        // The order matters: the windscreen reaches down to y 544, while the panel begins at 536
        // and covers its foot. The glare shield comes after both, from 530 to 544, and hides the
        // seam.
        piece("_panel", {bottom, bottom, {0, 0}, {1400, 184}}, st.panel, Shape::rect);
        piece("_glare_shield", {bottom, bottom, {0, -176}, {1400, 14}}, st.frame, Shape::rect);
        for (std::size_t i = 0; i < 4; ++i) {
            // Gives -255, -85, 85 and 255, four places evenly spread about the middle. At 134
            // wide, the faces stand 36 pixels apart.
            const float x = -255.0f + 170.0f * static_cast<float>(i);
            // The temporary string behind c_str() lives until the whole statement ends, and piece
            // has built the object's name from it by then.
            SceneObject& face = piece(("_" + std::string(captions[i])).c_str(), {bottom, bottom, {x, -22}, {134, 134}},
                                      st.face, st.face_shape);
            // Scales the frame's colour up so the rim stands out from the face: the jet's red of
            // 0.12 becomes 0.192.
            face.get<Image>()->outline = st.frame * 1.6f;
            parts::label(e, n + "_caption" + std::to_string(i), face, {top, top, {0, 16}, {110, 22}}, captions[i],
                         17.0f, TextAlign::centre, true, parts::accent_colour);
            h.cockpit_looks[f].values[i] =
                &parts::label(e, n + "_value" + std::to_string(i), face, {centre, centre, {0, 4}, {124, 44}}, "0",
                              34.0f, TextAlign::centre, true, st.value);
            parts::label(e, n + "_unit" + std::to_string(i), face, {bottom, bottom, {0, -16}, {110, 20}}, units[i],
                         15.0f, TextAlign::centre, false, st.value);
        }
        // Every frame starts hidden, so no cockpit is drawn until one of the four is chosen and
        // shown.
        frame.hide();
        h.cockpit_looks[f].frame = frame;
    }
}

// The panel covers x 240 to 1040. The left badges end at 194 and the right-hand bars begin at
// 1056, so there are only 16 pixels to spare on the right.
void goal_panel(Engine& e, SceneObject& canvas, GameplayHud& h) {
    // Narrow enough to leave the status badges on both sides in view.
    SceneObject& panel =
        parts::image(e, "InstructionPanel", canvas, {centre, centre, {0, -20}, {800, 330}}, parts::panel_colour);
    panel.get<Image>()->outline = parts::accent_colour;
    parts::label(e, "goal_title", panel, {top, top, {0, 18}, {400, 40}}, "MISSION", 26.0f, TextAlign::centre, true,
                 parts::accent_colour);
    h.instruction_text = &parts::label(e, "t_instructionText", panel, {top, top, {0, 80}, {740, 120}}, "", 28.0f,
                                       TextAlign::centre, true);
    h.hint_text = &parts::label(e, "t_hintText", panel, {top, top, {0, 176}, {740, 40}}, "", 24.0f, TextAlign::centre,
                                false, parts::accent_colour);
    Button& ok = parts::button(e, "okBtn", panel, {bottom, bottom, {0, -26}, {240, 84}}, parts::go_colour, "OK", 36.0f);
    answer_go_on_keys(ok);
    ok.object().hide();  // shown once the goal has been typed
    h.ok_button = ok.object();
    // A tap on the panel, Enter or A while the goal types itself out brings the whole goal and OK.
    Button& whole = panel.add<Button>();
    // The panel itself is the button here, with the same keys as OK, so Enter and A have something
    // to press while OK is still hidden.
    answer_go_on_keys(whole);
    // Without this the whole panel would change colour at a tap, as though it were an ordinary
    // button.
    whole.pressed_color = whole.normal_color;
    h.instruction_panel = panel;
}

void pause_panel(Engine& e, SceneObject& canvas, GameplayHud& h) {
    SceneObject& dim = parts::image(e, "PausePannel", canvas, {}, {0.0f, 0.0f, 0.0f, 0.6f}, Shape::rect);
    dim.get<Widget>()->stretch = true;  // covers the game: nothing beneath takes a tap
    SceneObject& box = parts::image(e, "pause_box", dim, {centre, centre, {0, 0}, {560, 520}}, parts::panel_colour);
    parts::label(e, "pause_title", box, {top, top, {0, 28}, {400, 56}}, "PAUSED", 44.0f, TextAlign::centre, true);
    Button& resume =
        parts::button(e, "resume_button", box, {top, top, {0, 120}, {400, 96}}, parts::go_colour, "RESUME", 34.0f);
    // Has to come before the next line: it assigns the list of pad buttons and would wipe out a B
    // added earlier.
    answer_pause_keys(resume);
    resume.pad_buttons.push_back(PadButton::b);  // B goes back to the flight, as Escape does
    h.resume_button = resume.object();
    h.retry_button =
        parts::button(e, "retry_button", box, {top, top, {0, 240}, {400, 96}}, parts::action_colour, "RETRY", 34.0f)
            .object();
    h.menu_button =
        parts::button(e, "menu_button", box, {top, top, {0, 360}, {400, 96}}, parts::stop_colour, "MENU", 34.0f)
            .object();
    // The dimmed backdrop is the handle that is kept, since the box and its buttons are its
    // children and are shown and hidden with it.
    h.pause_panel = dim;
}

}  // namespace

// Used for both start-up panels. name goes to the panel and names is put before each child's name,
// so the second panel's buttons can be told from the first's, whose prefix is empty. Buttons and
// hints come back in the order door, pressure, start.
StartupButtons parts::startup_panel(Engine& e, SceneObject& canvas, const std::string& name, const std::string& title,
                                    const std::string& names) {
    StartupButtons s;
    // Clear of the 50-pixel banner the menu leaves at the bottom centre.
    SceneObject& panel = parts::image(e, name, canvas, {bottom, bottom, {0, -64}, {960, 270}}, parts::panel_colour);
    panel.get<Image>()->outline = parts::accent_colour;
    parts::label(e, names + "title", panel, {top, top, {0, 12}, {640, 36}}, title, 24.0f, TextAlign::centre, true,
                 parts::accent_colour);
    // x is the offset of a button's middle from the panel's middle. At 260 wide and 310 apart, the
    // buttons have 50 pixels between them and 40 to the panel's sides.
    const struct {
        const char* caption;
        const char* button;
        const char* hint;
        float x;
        glm::vec4 colour;
    } keys[] = {
        {"DOOR", "DoorBtn", "DoorButtonAnination", -310.0f, parts::action_colour},
        {"PRESSURE", "PressureBtn", "PressureButtonAnination", 0.0f, parts::action_colour},
        {"START", "StartButton", "StartButtonAnimation", 310.0f, parts::go_colour},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& k = keys[i];
        Button& b = parts::button(e, names + k.button, panel, {bottom, bottom, {k.x, -24}, {260, 120}}, k.colour,
                                  k.caption, 34.0f);
        // All three buttons get the same keys, so the code running the sequence has to see to it
        // that only the one whose turn it is responds.
        answer_go_on_keys(b);
        // The hint points down at the button from just above it.
        s.hints[i] = parts::image(e, names + k.hint, b.object(), {top, bottom, {0, -6}, {56, 56}}, parts::accent_colour,
                                  Shape::triangle_down);
        // The hint above is a child of its button, so it moves with it and cannot be seen while
        // the button is hidden; its own handle lets it be switched separately.
        s.buttons[i] = &b;
    }
    panel.hide();
    s.panel = panel;
    return s;
}

GameplayHud build_gameplay_hud(Engine& engine) {
    GameplayHud h;
    // Made first because the badges, flight controls and cargo bar are all created as its
    // children.
    SceneObject& hud = parts::canvas(engine, "HudCanvas", 0);
    h.hud_canvas = hud;
    status_badges(engine, hud, h);
    flight_controls(engine, hud, h);
    goal_pointer_widgets(engine, h);

    SceneObject& taxi = parts::canvas(engine, "AirPlaneDriveCanvas", 1);
    // The three sets of ground controls have the same layout and the same canvas number, so only
    // one of them should be in use at a time. They are separate so that each can be switched as a
    // whole through its canvas.
    h.taxi_buttons = drive_controls(engine, taxi, "taxi");
    taxi.hide();
    h.taxi_controls = taxi;
    SceneObject& level1_taxi = parts::canvas(engine, "DrivePlaneCanvas", 1);
    h.level1_taxi_buttons = drive_controls(engine, level1_taxi, "level1_taxi");
    level1_taxi.hide();
    h.level1_taxi_controls = level1_taxi;
    // Shown but switched off: the hand-over of the tanker or the pickup enables its canvas.
    SceneObject& vehicle = parts::canvas(engine, "VehicleCanvas", 1, false);
    h.vehicle_buttons = drive_controls(engine, vehicle, "vehicle");
    h.vehicle_controls = vehicle;
    cargo_progress(engine, hud, h);
    controls_card(engine, h);
    cockpit_frames(engine, h);

    SceneObject& panels = parts::canvas(engine, "PanelCanvas", 10);
    h.panel_canvas = panels;
    // The empty prefix leaves this panel's children with their plain names, such as DoorBtn; the
    // next call must pass a prefix or the names would repeat.
    h.cockpit = parts::startup_panel(engine, panels, "PlainInteriorPanel", "ENGINE START", "");
    h.plane_panel = parts::startup_panel(engine, panels, "AirplanePanel", "TAXI TO THE PARKING POINT", "plane_panel_");
    // The goal panel lies over the start-up panels: the parking levels' plane panel comes up on a
    // timer, and a player still reading the goal keeps it readable and its OK button in reach.
    goal_panel(engine, panels, h);
    // Created last on this canvas, so it lies over the start-up panels, whose right end at x 1120
    // reaches past this button's left side at 1040.
    Button& skip = parts::button(engine, "SkipButton", panels, {bottom_right, bottom_right, {-40, -40}, {200, 80}},
                                 parts::action_colour, "SKIP", 32.0f);
    answer_go_on_keys(skip);
    skip.object().hide();  // shown by the cut scene it skips
    h.skip_button = skip.object();

    // The highest canvas number in the HUD, so the pause backdrop covers the goal and start-up
    // panels too and keeps taps from them.
    SceneObject& pause = parts::canvas(engine, "PauseCanvas", 20);
    h.pause_canvas = pause;
    pause_panel(engine, pause, h);

    // One object to hold the sounds that belong to no widget. The goal cue is not among them: it
    // hangs on the goal canvas and is a separate source from the checkpoint chime, though both
    // name the same clip.
    SceneObject& audio = engine.create("GameplayAudio");
    h.typing = &parts::sound(engine, "typingSound", &audio, "typing", true);
    h.welcome = &parts::sound(engine, "welcomeSound", &audio, "welcome");
    h.door = &parts::sound(engine, "doorAudio", &audio, "door");
    h.pressure = &parts::sound(engine, "pressureAudio", &audio, "hiss");
    h.chime = &parts::sound(engine, "m_checkpoint", &audio, "chime");
    h.blast = &parts::sound(engine, "blastSound", &audio, "explosion");
    return h;
}

}  // namespace nq
