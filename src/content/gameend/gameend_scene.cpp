/*
 * Builds the level-end screen: a small 3D airport behind a veil, a success card and a failure
 * card, the bar for watching a replay and a loading panel. build_gameend_scene first makes the
 * GameEnd and ReplayWatch behaviours, because the helpers bind each button to a method of one of
 * them. Widgets whose content changes are handed over by storing them in the behaviours' fields.
 * Both cards, the playback bar and the loading panel are built hidden, so what appears is left to
 * the behaviours. The managers kept across loads come last, and only when this engine has none
 * yet.
 */
#include "content/gameend/gameend_scene.h"

#include "ads/ads_manager.h"
#include "ads/time_management.h"
#include "content/ads_objects.h"
#include "content/gameend/button_row.h"
#include "content/gameend/loading_sweep.h"
#include "driver/replay/replay_watch.h"
#include "levelend/game_end.h"
#include "menu/url_manager.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/core/environment.h"
#include "platform/ui/widget_kit.h"
#include "platform/ui/widgets.h"
#include "session/saved_state.h"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>

namespace nq {

namespace {

constexpr glm::vec4 veil{0.02f, 0.04f, 0.09f, 0.58f};
constexpr glm::vec4 card_blue{0.11f, 0.14f, 0.23f, 0.97f};
constexpr glm::vec4 inset_blue{0.06f, 0.08f, 0.14f, 0.9f};
constexpr glm::vec4 coin_gold{1.0f, 0.78f, 0.18f, 1.0f};
constexpr glm::vec4 star_empty{0.24f, 0.28f, 0.38f, 1.0f};  // a star place the win did not fill
constexpr glm::vec4 win_green{0.18f, 0.66f, 0.34f, 1.0f};
constexpr glm::vec4 lose_red{0.84f, 0.24f, 0.22f, 1.0f};
constexpr glm::vec4 next_green{0.20f, 0.72f, 0.36f, 1.0f};
constexpr glm::vec4 replay_blue{0.22f, 0.52f, 0.90f, 1.0f};
constexpr glm::vec4 menu_slate{0.36f, 0.40f, 0.50f, 1.0f};
constexpr glm::vec4 rate_orange{0.96f, 0.58f, 0.16f, 1.0f};
constexpr glm::vec4 video_purple{0.55f, 0.30f, 0.86f, 1.0f};
constexpr glm::vec4 muted{0.70f, 0.76f, 0.88f, 1.0f};
constexpr glm::vec4 white{1.0f};

using widget_kit::image;
using widget_kit::place;
Widget& fill_parent(SceneObject& o) { return widget_kit::fill(o); }
// This screen's labels name their alignment before their weight.
TextLabel& text(SceneObject& o, const std::string& value, float size, glm::vec4 color = white,
                TextAlign align = TextAlign::centre, bool bold = true) {
    return widget_kit::text(o, value, size, color, bold, align);
}

// The result card, in reference pixels: centred, clear of the menu's bottom banner (50 px).
constexpr glm::vec2 card_size{760.0f, 572.0f};
// The card reaches down to 64 + 572 = 636. The shared total row is placed at card_top + inset_top
// + inset_row, so a change to any of these moves it together with the inset's second row.
constexpr float card_top = 64.0f;
constexpr float inset_top = 186.0f;  // in the card
constexpr float inset_row = 74.0f;   // height of a row of the inset
constexpr float inset_width = 600.0f;
constexpr glm::vec2 button_size{160.0f, 92.0f};
// With offers 70 high the row takes 353 to 423 in the card, between the inset's end at 186 + 2 *
// 74 = 334 and the bottom buttons, which start at 572 - 26 - 92 = 454.
constexpr float offer_top = 388.0f;  // the centre line of the video and the replay offers, in the card
constexpr glm::vec2 video_size{430.0f, 70.0f};
constexpr glm::vec2 watch_size{270.0f, 70.0f};

// --- UI pieces ---

// A child centred in its parent at `offset` from the parent's top centre.
SceneObject& at_top(Engine& engine, SceneObject& parent, const std::string& name, float y, glm::vec2 size) {
    SceneObject& o = engine.create(name, &parent);
    place(o, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, y}, size);
    return o;
}

SceneObject& icon(Engine& engine, SceneObject& parent, const std::string& name, Shape shape, glm::vec4 color,
                  glm::vec2 anchor, glm::vec2 offset, float size) {
    SceneObject& o = engine.create(name, &parent);
    place(o, anchor, {0.5f, 0.5f}, offset, {size, size});
    image(o, color, shape);
    return o;
}

// A button bound to one of the screen's operations, with the click; does nothing once the screen is gone.
Button& bind(SceneObject& o, GameEnd& screen, const Ref<SoundSource>& click, const char* operation,
             void (GameEnd::*op)()) {
    // The name and the method are given apart and nothing here compares them, so a rename has to
    // change both. The callback captures its references by value, which lets it be kept after this
    // call returns; the click sounds before the operation runs.
    auto& b = o.add<Button>();
    b.operation = operation;
    b.on_press = [end = Ref<GameEnd>(screen), click, op] {
        if (SoundSource* s = click.get()) s->play();
        if (GameEnd* g = end.get()) (g->*op)();
    };
    return b;
}

// Passed down while the scene is being built and not kept: it holds a plain reference to the
// screen, and bind turns that into a Ref for the button's callback.
struct Bindings {
    GameEnd& screen;
    Ref<SoundSource> click;
};

// One of the row's square-ish buttons: an icon over its name.
SceneObject& row_button(Engine& engine, SceneObject& row, const Bindings& on, const std::string& name,
                        const std::string& caption, glm::vec4 color, const char* operation, void (GameEnd::*op)()) {
    SceneObject& o = engine.create(name, &row);
    // Pivot on the left edge and an x of 0: the row's ButtonRow sets where the button goes. It
    // arranges the row's own children, which is why the label hangs from the button and not from
    // the row.
    place(o, {0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, button_size);
    image(o, color, Shape::rounded, 20.0f).outline = {1.0f, 1.0f, 1.0f, 0.22f};
    bind(o, on.screen, on.click, operation, op);
    SceneObject& label = engine.create(name + "Label", &o);
    place(label, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -8.0f}, {button_size.x - 12.0f, 30.0f});
    text(label, caption, 24.0f);
    return o;
}

// A star centred at `offset` from the parent's top centre. A second coat over the first fills the
// hairlines between the triangles it is drawn with.
SceneObject& star_icon(Engine& engine, SceneObject& parent, const std::string& name, glm::vec4 color, glm::vec2 offset,
                       float size) {
    SceneObject& star = icon(engine, parent, name, Shape::star, color, {0.5f, 0.0f}, offset, size);
    // The coat is a child that fills the star, so a caller handles the two as one object: hiding
    // the star hides both.
    SceneObject& coat = engine.create(name + "Coat", &star);
    fill_parent(coat);
    image(coat, color, Shape::star);
    return star;
}

void replay_icon(Engine& engine, SceneObject& button) {
    // A circular arrow: a ring with an arrowhead on its upper right.
    icon(engine, button, "ReplayIcon", Shape::ring, white, {0.5f, 0.0f}, {0.0f, 32.0f}, 36.0f);
    // 15 right of and 12 above the ring's middle, which is about 19 away, so the arrowhead sits on
    // the ring's edge, 18 out.
    icon(engine, button, "ReplayArrow", Shape::triangle_down, white, {0.5f, 0.0f}, {15.0f, 20.0f}, 16.0f);
}

void menu_icon(Engine& engine, SceneObject& button) {
    for (int i = 0; i < 3; ++i) {
        SceneObject& bar = engine.create("MenuIconBar" + std::to_string(i), &button);
        place(bar, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 20.0f + 11.0f * static_cast<float>(i)}, {36.0f, 6.0f});
        image(bar, white, Shape::rounded, 3.0f);
    }
}

// The buttons every result offers: replay, menu and rate; the success card adds next level.
SceneObject& button_row(Engine& engine, SceneObject& card, const Bindings& on, const std::string& prefix,
                        bool with_next, ObjectHandle* next_out) {
    // The row's bottom edge is 26 above the card's. Four buttons need 4 * 160 + 3 * 16 = 688 of
    // its 720; the three of a failure take 512.
    SceneObject& row = engine.create(prefix + "Buttons", &card);
    place(row, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -26.0f}, {card_size.x - 40.0f, button_size.y});
    row.add<ButtonRow>().spacing = 16.0f;

    SceneObject& replay = row_button(engine, row, on, prefix + "ReplayButton", "REPLAY", replay_blue, "PlayAgianLevel",
                                     &GameEnd::PlayAgianLevel);
    replay_icon(engine, replay);
    SceneObject& menu =
        row_button(engine, row, on, prefix + "MenuButton", "MENU", menu_slate, "GotoMenu", &GameEnd::GotoMenu);
    menu_icon(engine, menu);
    SceneObject& rate =
        row_button(engine, row, on, prefix + "RateButton", "RATE", rate_orange, "RateGame", &GameEnd::RateGame);
    star_icon(engine, rate, "RateIcon", white, {0.0f, 32.0f}, 40.0f);
    // Created last, so the row places it at the right end. Its handle goes to the caller, who can
    // then hide it; `next_out` is left untouched when there is no such button, and it may be null.
    if (with_next) {
        SceneObject& next = row_button(engine, row, on, prefix + "NextButton", "NEXT", next_green, "GoToNextLevel",
                                       &GameEnd::GoToNextLevel);
        icon(engine, next, "NextIcon", Shape::arrow_right, white, {0.5f, 0.0f}, {4.0f, 32.0f}, 44.0f);
        if (next_out) *next_out = next;
    }
    return row;
}

// "Watch video +500": a play mark, the offer and a coin.
void video_button(Engine& engine, SceneObject& row, const Bindings& on, const std::string& prefix) {
    SceneObject& o = engine.create(prefix + "VideoButton", &row);
    place(o, {0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, video_size);
    image(o, video_purple, Shape::rounded, 35.0f).outline = {1.0f, 0.85f, 0.4f, 0.7f};
    bind(o, on.screen, on.click, "ShowVideoAd", &GameEnd::ShowVideoAd);
    SceneObject& play = icon(engine, o, prefix + "VideoPlay", Shape::circle, {1.0f, 1.0f, 1.0f, 0.95f}, {0.0f, 0.5f},
                             {40.0f, 0.0f}, 46.0f);
    icon(engine, play, prefix + "VideoPlayMark", Shape::play, video_purple, {0.5f, 0.5f}, {3.0f, 0.0f}, 30.0f);
    SceneObject& caption = engine.create(prefix + "VideoLabel", &o);
    place(caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {video_size.x - 110.0f, 60.0f});
    text(caption, "Watch video +500", 27.0f);
    icon(engine, o, prefix + "VideoCoin", Shape::coin, coin_gold, {1.0f, 0.5f}, {-40.0f, 0.0f}, 42.0f);
}

// A button bound to one of the replay's operations (which click themselves), with its keys.
Button& bind_watch(SceneObject& o, ReplayWatch& watch, const char* operation, void (ReplayWatch::*op)(),
                   std::vector<Key> keys = {}) {
    auto& b = o.add<Button>();
    b.operation = operation;
    b.keys = std::move(keys);
    b.on_press = [w = Ref<ReplayWatch>(watch), op] {
        if (ReplayWatch* r = w.get()) (r->*op)();
    };
    return b;
}

// "Watch replay": the level just played, shown again. Hidden when no level was played.
void watch_button(Engine& engine, SceneObject& row, ReplayWatch& watch, const std::string& prefix) {
    SceneObject& o = engine.create(prefix + "WatchButton", &row);
    place(o, {0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, watch_size);
    image(o, replay_blue, Shape::rounded, 35.0f).outline = {1.0f, 1.0f, 1.0f, 0.3f};
    bind_watch(o, watch, "WatchReplay", &ReplayWatch::WatchReplay);
    SceneObject& ring = icon(engine, o, prefix + "WatchIcon", Shape::ring, white, {0.0f, 0.5f}, {36.0f, 0.0f}, 40.0f);
    icon(engine, ring, prefix + "WatchIconMark", Shape::play, white, {0.5f, 0.5f}, {2.0f, 0.0f}, 18.0f);
    SceneObject& caption = engine.create(prefix + "WatchLabel", &o);
    place(caption, {0.0f, 0.5f}, {0.0f, 0.5f}, {64.0f, 0.0f}, {watch_size.x - 70.0f, 60.0f});
    text(caption, "Watch replay", 26.0f, white, TextAlign::left);
    // Each card adds its own button, so the list ends up with two and the one ReplayWatch can
    // treat them alike.
    watch.watchButtons.push_back(o);
}

// The video offer and, beside it, the replay offer; the video alone sits in the middle.
void offer_row(Engine& engine, SceneObject& card, const Bindings& on, ReplayWatch& watch, const std::string& prefix) {
    SceneObject& row = at_top(engine, card, prefix + "Offers", offer_top, {card_size.x - 40.0f, video_size.y});
    // ButtonRow arranges again each frame, so hiding the replay offer later is enough to centre
    // the video.
    row.add<ButtonRow>().spacing = 16.0f;
    video_button(engine, row, on, prefix);
    watch_button(engine, row, watch, prefix);
}

// The card with its coloured title ribbon; the panel around it fills the screen.
SceneObject& result_card(Engine& engine, SceneObject& panel, const std::string& prefix, const std::string& title,
                         glm::vec4 accent) {
    SceneObject& card = engine.create(prefix + "Card", &panel);
    place(card, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, card_top}, card_size);
    image(card, card_blue, Shape::rounded, 30.0f).outline = glm::vec4(glm::vec3(accent), 0.9f);

    // Centred 6 below the card's top edge and 90 high, the ribbon runs from 39 above that edge to
    // 51 below it. On the canvas it starts at 64 - 39 = 25, so card_top must leave room for it.
    SceneObject& ribbon = at_top(engine, card, prefix + "Ribbon", 6.0f, {580.0f, 90.0f});
    image(ribbon, accent, Shape::rounded, 45.0f).outline = {1.0f, 1.0f, 1.0f, 0.35f};
    SceneObject& heading = engine.create(prefix + "Title", &ribbon);
    fill_parent(heading);
    text(heading, title, 50.0f);
    return card;
}

// The dark inset that holds the score (or the failure's note) above the shared total row.
SceneObject& inset(Engine& engine, SceneObject& card, const std::string& prefix) {
    SceneObject& o = engine.create(prefix + "Inset", &card);
    // Two rows high, though the caller fills only the upper one: the lower half stays empty for
    // the total row, which belongs to the canvas. The rule at the middle marks the border between
    // them.
    place(o, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, inset_top}, {inset_width, inset_row * 2.0f});
    image(o, inset_blue, Shape::rounded, 20.0f);
    SceneObject& rule = engine.create(prefix + "InsetRule", &o);
    place(rule, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {inset_width - 48.0f, 2.0f});
    image(rule, {1.0f, 1.0f, 1.0f, 0.12f}, Shape::rect, 0.0f);
    return o;
}

SceneObject& row_caption(Engine& engine, SceneObject& row, const std::string& name, const std::string& caption) {
    SceneObject& o = engine.create(name, &row);
    place(o, {0.0f, 0.5f}, {0.0f, 0.5f}, {32.0f, 0.0f}, {240.0f, 50.0f});
    text(o, caption, 30.0f, muted, TextAlign::left);
    return o;
}

// A coin amount at the right of a row: the number, then the coin.
TextLabel& row_amount(Engine& engine, SceneObject& row, const std::string& name) {
    SceneObject& o = engine.create(name, &row);
    // The number ends 84 from the row's right edge and the coin, 42 wide around 52, reaches from
    // 31 to 73, so a longer number grows to the left, away from the coin.
    place(o, {1.0f, 0.5f}, {1.0f, 0.5f}, {-84.0f, 0.0f}, {240.0f, 56.0f});
    icon(engine, row, name + "Coin", Shape::coin, coin_gold, {1.0f, 0.5f}, {-52.0f, 0.0f}, 42.0f);
    return text(o, "", 40.0f, white, TextAlign::right);
}

SceneObject& inset_row_at(Engine& engine, SceneObject& parent, const std::string& name, float top) {
    SceneObject& o = engine.create(name, &parent);
    place(o, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, top}, {inset_width, inset_row});
    return o;
}

std::string level_caption(const PrefStore& store) {
    const int mode = saved::read(store, saved::SelectMode);
    const int level = saved::read(store, saved::SelectLevel);
    // The mode is tested first, so levels_in is asked about mode 1 or 2 only. A stored choice
    // outside the known levels gives an empty caption, and the card then shows no level line.
    if ((mode != 1 && mode != 2) || level < 1 || level > saved::levels_in(mode)) return {};
    // The two bytes are the UTF-8 form of a middle dot; the space after them also ends the hex
    // escape. Mode 2 and level 3 give MODE 2 and LEVEL 3 with the dot between them.
    return "MODE " + std::to_string(mode) + "  \xc2\xb7  LEVEL " + std::to_string(level);
}

void subtitle(Engine& engine, SceneObject& card, const std::string& prefix, const std::string& caption, float y) {
    SceneObject& o = at_top(engine, card, prefix + "LevelText", y, {560.0f, 40.0f});
    text(o, caption, 26.0f, muted);
}

// Three star places; the level end lights as many gold stars over them as the win earned.
void stars(Engine& engine, SceneObject& card, GameEnd& screen) {
    const float xs[] = {-78.0f, 0.0f, 78.0f};
    const float sizes[] = {54.0f, 70.0f, 54.0f};
    const float ys[] = {100.0f, 90.0f, 100.0f};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "CompleteStar" + std::to_string(i);
        // The empty star is created first so that the gold one at the same place covers it. The
        // gold stars are stored from left to right, so showing the first n of them gives a win of
        // n stars.
        star_icon(engine, card, name + "Empty", star_empty, {xs[i], ys[i]}, sizes[i]);
        screen.earnedStars.push_back(star_icon(engine, card, name, coin_gold, {xs[i], ys[i]}, sizes[i]));
    }
    // What earns them, beside them: the share of the level's clock still left at the win.
    const char* rule[] = {"\u2605\u2605\u2605  a third of the clock left", "\u2605\u2605  a sixth of the clock left",
                          "\u2605  any win in time"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& line = engine.create("StarRule" + std::to_string(i), &card);
        place(line, {0.5f, 0.0f}, {0.0f, 0.5f}, {124.0f, 70.0f + 20.0f * static_cast<float>(i)}, {250.0f, 20.0f});
        // Fixed wording, not worked out from the rule that grants the stars: if the shares change,
        // it has to change with them.
        text(line, rule[i], 15.0f, muted, TextAlign::left, false);
    }
}

void loading_panel(Engine& engine, SceneObject& canvas, GameEnd& screen) {
    SceneObject& panel = engine.create("LoadingPanel", &canvas);
    fill_parent(panel);
    image(panel, {0.07f, 0.1f, 0.19f, 1.0f}, Shape::rect, 0.0f);  // opaque: nothing beneath takes a tap
    // The middle of the screen stays clear for the ads manager's notice.
    SceneObject& name = engine.create("LoadingGameName", &panel);
    place(name, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 150.0f}, {900.0f, 70.0f});
    text(name, "NEW QUENDRAL AIRPORT", 52.0f, coin_gold);
    SceneObject& rule = engine.create("LoadingRule", &panel);
    place(rule, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 200.0f}, {360.0f, 3.0f});
    image(rule, {1.0f, 0.78f, 0.18f, 0.5f}, Shape::rect, 0.0f);
    SceneObject& title = engine.create("LoadingText", &panel);
    place(title, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -200.0f}, {600.0f, 60.0f});
    text(title, "LOADING", 40.0f, muted);
    SceneObject& track = engine.create("LoadingTrack", &panel);
    place(track, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -150.0f}, {520.0f, 20.0f});
    image(track, {1.0f, 1.0f, 1.0f, 0.12f}, Shape::rounded, 10.0f);
    SceneObject& fill = engine.create("LoadingFill", &track);
    fill_parent(fill);
    Image& bar = image(fill, coin_gold, Shape::rounded, 10.0f);
    bar.fill = 0.0f;
    panel.add<LoadingSweep>().fill = bar;
    panel.hide();  // the screen shows it as it starts
    screen.LoadingPanel = panel;
}

// --- the airport behind the veil ---

std::shared_ptr<const MeshData> share(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// Turned about its own origin first and moved afterwards, since the matrix on the right acts
// first; swapped, the yaw would swing the piece around the parent's origin.
glm::mat4 at(glm::vec3 p, float yaw_degrees = 0.0f) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yaw_degrees), glm::vec3(0, 1, 0));
}

SceneObject& model(Engine& engine, SceneObject& parent, const std::string& name, MeshData mesh, glm::vec3 pos,
                   float yaw_degrees = 0.0f, bool shadow = true) {
    SceneObject& o = engine.create(name, &parent);
    o.set_local_position(pos);
    o.set_local_euler_angles({0.0f, yaw_degrees, 0.0f});
    auto& mr = o.add<MeshRenderer>();
    mr.mesh = share(std::move(mesh));
    mr.casts_shadow = shadow;
    return o;
}

void part(MeshData& into, const MeshData& piece, const glm::mat4& where, glm::vec4 color) {
    append(into, piece, where, color);
}

MeshData parked_plane() {
    const glm::vec4 body{0.94f, 0.95f, 0.97f, 1.0f}, trim{0.85f, 0.22f, 0.2f, 1.0f}, glass{0.2f, 0.32f, 0.45f, 1.0f};
    // Cylinders and cones are made upright, along y; a quarter turn about x lays them along z with
    // the nose towards +z.
    const glm::mat4 nose_forward = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
    MeshData m;
    // The lengths join up: the body runs from z -6 to 6, the nose cone of 2.6 around 7.3 from 6 to
    // 8.6, and the tail cone of 3 around -7.5 from -6 to -9.
    part(m, make_cylinder(1.1f, 12.0f, 24), at({0, 2.2f, 0}) * nose_forward, body);
    part(m, make_cone(1.1f, 2.6f, 24), at({0, 2.2f, 7.3f}) * nose_forward, body);
    part(m, make_cone(1.1f, 3.0f, 24),
         at({0, 2.4f, -7.5f}) * glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0)), body);
    part(m, make_box({0.9f, 0.3f, 0.5f}), at({0, 2.9f, 6.6f}), glass);
    // make_box takes half sizes: this wing is 16 across and 0.3 thick, with its underside at 1.8 -
    // 0.15 = 1.65, where the engines and the main wheels' struts meet it.
    part(m, make_box({8.0f, 0.15f, 1.4f}), at({0, 1.8f, 0.5f}), body);
    part(m, make_box({3.0f, 0.1f, 0.7f}), at({0, 2.6f, -7.6f}), body);
    part(m, make_box({0.12f, 1.6f, 0.9f}), at({0, 4.0f, -7.8f}), trim);
    part(m, make_box({7.9f, 0.16f, 0.25f}), at({0, 1.82f, 1.7f}), trim);
    for (float x : {-3.4f, 3.4f})
        part(m, make_cylinder(0.55f, 1.8f, 16), at({x, 1.3f, 1.0f}) * nose_forward, {0.75f, 0.77f, 0.8f, 1.0f});
    for (glm::vec3 wheel : {glm::vec3(0, 0.45f, 5.0f), glm::vec3(-1.4f, 0.45f, -0.5f), glm::vec3(1.4f, 0.45f, -0.5f)}) {
        // The wheel's middle is as high as its radius, 0.45, so it rests on y = 0. The strut, 1.3
        // long around 1.05, reaches up to 1.7, into the fuselage at the nose and into the wing at
        // the two main wheels.
        part(m, make_cylinder(0.08f, 1.3f, 8), at(wheel + glm::vec3(0, 0.6f, 0)), {0.3f, 0.3f, 0.32f, 1.0f});
        part(m, make_cylinder(0.45f, 0.35f, 14),
             at(wheel) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)),
             {0.12f, 0.12f, 0.13f, 1.0f});
    }
    return m;
}

MeshData control_tower() {
    MeshData m;
    // Built upwards from y = 0: the shaft ends at 16, where the cab starts, and the cab ends at
    // 19, just inside the roof slab that begins at 18.95.
    part(m, make_cylinder(1.6f, 16.0f, 20), at({0, 8.0f, 0}), {0.86f, 0.84f, 0.8f, 1.0f});
    part(m, make_cylinder(3.2f, 3.0f, 20), at({0, 17.5f, 0}), {0.22f, 0.34f, 0.46f, 1.0f});
    part(m, make_cylinder(3.6f, 0.5f, 20), at({0, 19.2f, 0}), {0.9f, 0.9f, 0.9f, 1.0f});
    part(m, make_cylinder(0.12f, 3.0f, 6), at({0, 21.0f, 0}), {0.8f, 0.2f, 0.2f, 1.0f});
    return m;
}

MeshData hangar() {
    MeshData m;
    // Half sizes again: 6 down from a middle at 6 puts the floor on y = 0 and 6 up the top at 12,
    // and the door panel at z 10.05 stands a little out of the front wall at 10.
    part(m, make_box({14.0f, 6.0f, 10.0f}), at({0, 6.0f, 0}), {0.62f, 0.66f, 0.7f, 1.0f});
    part(m, make_box({14.4f, 0.5f, 10.4f}), at({0, 12.2f, 0}), {0.42f, 0.46f, 0.52f, 1.0f});
    part(m, make_box({10.0f, 4.6f, 0.1f}), at({0, 4.6f, 10.05f}), {0.28f, 0.3f, 0.34f, 1.0f});
    return m;
}

MeshData runway() {
    MeshData m;
    // The surface lies 0.02 above the ground and its paint 0.04, because faces at the same height
    // would flicker against each other.
    part(m, make_quad(30.0f, 420.0f), at({0, 0.02f, 0}), {0.3f, 0.31f, 0.33f, 1.0f});
    for (int i = 0; i < 14; ++i)
        part(m, make_quad(0.8f, 12.0f), at({0, 0.04f, -190.0f + 30.0f * static_cast<float>(i)}),
             {0.93f, 0.93f, 0.9f, 1.0f});
    for (float x : {-14.0f, 14.0f}) part(m, make_quad(0.5f, 420.0f), at({x, 0.04f, 0}), {0.93f, 0.93f, 0.9f, 1.0f});
    return m;
}

void backdrop(Engine& engine) {
    SceneObject& root = engine.create("Airport");

    auto& env = engine.create("Environment", &root).add<SceneEnvironment>().value;
    env.light.direction = {-0.45f, -0.55f, -0.7f};  // an evening sun over the camera's right shoulder
    env.light.color = {1.0f, 0.86f, 0.68f};
    env.ambient = {0.46f, 0.47f, 0.58f};
    env.sky = {{0.18f, 0.3f, 0.6f}, {0.98f, 0.74f, 0.52f}};
    env.fog = {{0.9f, 0.74f, 0.62f}, 140.0f, 1100.0f};

    // The ground is layered by height: the sea at -0.8, the island's top at -0.6 + 0.6 = 0, then
    // the runway at 0.02 and the apron at 0.03.
    model(engine, root, "Sea", make_quad(4000.0f, 4000.0f, {0.16f, 0.36f, 0.52f, 1.0f}), {0, -0.8f, 0}, 0.0f, false);
    model(engine, root, "Island", make_box({120.0f, 0.6f, 300.0f}, {0.44f, 0.62f, 0.34f, 1.0f}), {0, -0.6f, -150.0f},
          0.0f, false);
    // With its middle at z -170 the runway goes from -380 to 40, so its near end is level with the
    // camera at z 40.
    model(engine, root, "Runway", runway(), {0.0f, 0.0f, -170.0f}, 0.0f, false);
    model(engine, root, "Apron", make_quad(44.0f, 44.0f, {0.46f, 0.47f, 0.5f, 1.0f}), {-38.0f, 0.03f, 4.0f}, 0.0f,
          false);
    model(engine, root, "ParkedPlane", parked_plane(), {-27.0f, 0.0f, -4.0f}, 35.0f);
    model(engine, root, "Tower", control_tower(), {40.0f, 0.0f, -24.0f});
    model(engine, root, "Hangar", hangar(), {-50.0f, 0.0f, -40.0f}, 20.0f);

    SceneObject& camera = engine.create("EndCamera", &root);
    camera.set_position({4.0f, 7.0f, 40.0f});
    // look_at works from where the camera is, so the position has to be set before it.
    camera.look_at({-2.0f, 4.0f, -20.0f});
    auto& cam = camera.add<Camera>();
    cam.fov_degrees = 50.0f;
    // Straight ahead the sea's edge is 2000 + 40 = 2040 from the camera, so a much shorter far
    // plane would cut the sea off; the fog, which ends at 1100, hides that edge.
    cam.far_plane = 2500.0f;
}

// The replay's screen: a drag pad over the whole picture, the level's name at the top and the bar
// at the bottom: pause, speed, the time shown, the view and close.
void playback_bar(Engine& engine, ReplayWatch& watch) {
    SceneObject& canvas = engine.create("PlaybackCanvas");
    canvas.add<Canvas>().order = 40;
    watch.playbackCanvas = canvas;

    // Twice the screen each way, so that a finger anywhere on it stays inside the pad's circle.
    SceneObject& pad = engine.create("OrbitPad", &canvas);
    // Created before the bar, so the bar's buttons lie over the pad and take their own presses.
    place(pad, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {4000.0f, 1440.0f});
    auto& stick = pad.add<Joystick>();
    stick.dead_zone = 0.0f;
    stick.drawn = false;
    watch.orbitPad = stick;

    SceneObject& title = at_top(engine, canvas, "PlaybackTitle", 44.0f, {560.0f, 52.0f});
    image(title, card_blue, Shape::rounded, 26.0f).outline = {1.0f, 1.0f, 1.0f, 0.22f};
    SceneObject& title_text = engine.create("PlaybackTitleText", &title);
    fill_parent(title_text);
    watch.titleText = text(title_text, "REPLAY", 26.0f);

    SceneObject& note = engine.create("PlaybackNote", &canvas);
    place(note, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -136.0f}, {700.0f, 56.0f});
    watch.noteBack = image(note, inset_blue, Shape::rounded, 32.0f);
    SceneObject& note_text = engine.create("PlaybackNoteText", &note);
    fill_parent(note_text);
    watch.noteText = text(note_text, "", 26.0f, muted);

    SceneObject& bar = engine.create("PlaybackBar", &canvas);
    place(bar, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -18.0f}, {820.0f, 100.0f});
    image(bar, card_blue, Shape::rounded, 26.0f).outline = {1.0f, 1.0f, 1.0f, 0.22f};
    SceneObject& track = engine.create("PlaybackTrack", &bar);
    place(track, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 12.0f}, {772.0f, 8.0f});
    image(track, {1.0f, 1.0f, 1.0f, 0.14f}, Shape::rounded, 4.0f);
    SceneObject& fill = engine.create("PlaybackProgress", &track);
    fill_parent(fill);
    Image& progress = image(fill, coin_gold, Shape::rounded, 4.0f);
    progress.fill = 0.0f;
    watch.progressFill = progress;

    SceneObject& row = engine.create("PlaybackButtons", &bar);
    place(row, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {780.0f, 64.0f});
    row.add<ButtonRow>().spacing = 16.0f;
    // Called in the order the controls should stand from left to right, since ButtonRow sets each
    // one's x.
    auto control = [&](const std::string& name, glm::vec2 size, glm::vec4 color) -> SceneObject& {
        SceneObject& o = engine.create(name, &row);
        place(o, {0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, size);
        image(o, color, Shape::rounded, 18.0f).outline = {1.0f, 1.0f, 1.0f, 0.22f};
        return o;
    };
    // Starts with no text: the close button's caption is set right below, while the speed and view
    // labels are handed to ReplayWatch.
    auto caption = [&](SceneObject& button, const std::string& name, glm::vec2 offset, glm::vec2 size,
                       float font) -> TextLabel& {
        SceneObject& o = engine.create(name, &button);
        place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
        return text(o, "", font);
    };

    SceneObject& pause = control("PlaybackPause", {72.0f, 64.0f}, replay_blue);
    bind_watch(pause, watch, "PausePlayback", &ReplayWatch::PausePlayback, {Key::space, Key::p});
    SceneObject& pause_icon =
        icon(engine, pause, "PlaybackPauseIcon", Shape::pause, white, {0.5f, 0.5f}, {0.0f, 0.0f}, 30.0f);
    watch.pauseIcon = pause_icon.get<Image>();

    SceneObject& speed = control("PlaybackSpeed", {96.0f, 64.0f}, menu_slate);
    bind_watch(speed, watch, "ChangeSpeed", &ReplayWatch::ChangeSpeed);
    watch.speedText = caption(speed, "PlaybackSpeedText", {0.0f, 0.0f}, {90.0f, 50.0f}, 30.0f);

    // A plain label, but a child of the row like the buttons, so it is spaced as one of them.
    SceneObject& time = engine.create("PlaybackTime", &row);
    place(time, {0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {220.0f, 64.0f});
    watch.timeText = text(time, "0:00 / 0:00", 28.0f, muted);

    SceneObject& view = control("PlaybackView", {200.0f, 64.0f}, menu_slate);
    bind_watch(view, watch, "ChangeView", &ReplayWatch::ChangeView, {Key::c});
    icon(engine, view, "PlaybackViewIcon", Shape::camera, white, {0.0f, 0.5f}, {34.0f, 0.0f}, 34.0f);
    // Moved 22 to the right, the caption starts at 100 + 22 - 70 = 52, just past the camera icon,
    // which ends at 34 + 17 = 51.
    watch.viewText = caption(view, "PlaybackViewText", {22.0f, 0.0f}, {140.0f, 50.0f}, 24.0f);

    SceneObject& close = control("PlaybackClose", {130.0f, 64.0f}, lose_red);
    bind_watch(close, watch, "CloseReplay", &ReplayWatch::CloseReplay, {Key::escape}).pad_buttons = {PadButton::b};
    caption(close, "PlaybackCloseText", {0.0f, 0.0f}, {120.0f, 50.0f}, 24.0f).text = "CLOSE";

    canvas.hide();
}

// An instance that is gone, or that belongs to another Engine in the same process, does not count.
// Addresses are compared, since the question is whether it is this very engine.
template <class T>
bool held_here(const Ref<T>& instance, const Engine& engine) {
    const T* live = instance.get();
    return live && &live->engine() == &engine;
}

}  // namespace

void build_gameend_scene(Engine& engine, const LevelReplaySource& source) {
    backdrop(engine);

    SceneObject& root = engine.create("GameEnd");
    GameEnd& screen = root.add<GameEnd>();
    auto& click = root.add<SoundSource>();
    click.clip = "click";
    const Bindings on{screen, Ref<SoundSource>(click)};
    // On an object of its own, outside the canvases, so hiding the result canvas or the playback
    // canvas leaves it in place.
    ReplayWatch& watch = engine.create("ReplayWatch").add<ReplayWatch>();
    watch.offered = source.offered;
    watch.open = source.open;
    watch.click = click;

    SceneObject& canvas = engine.create("GameEndCanvas");
    canvas.add<Canvas>();
    SceneObject& dim = engine.create("Veil", &canvas);
    fill_parent(dim);
    image(dim, veil, Shape::rect, 0.0f);

    const std::string level = level_caption(engine.prefs());

    // Success: the title, three stars, the level, the score, and next level among the buttons.
    SceneObject& complete = engine.create("levelCompletePanel", &canvas);
    fill_parent(complete);
    SceneObject& complete_card = result_card(engine, complete, "Complete", "LEVEL COMPLETE", win_green);
    stars(engine, complete_card, screen);
    subtitle(engine, complete_card, "Complete", level, 150.0f);
    SceneObject& score_box = inset(engine, complete_card, "Complete");
    SceneObject& score_row = inset_row_at(engine, score_box, "ScoreRow", 0.0f);
    row_caption(engine, score_row, "ScoreCaption", "SCORE");
    screen.T_currentscore = row_amount(engine, score_row, "T_currentscore");
    offer_row(engine, complete_card, on, watch, "Complete");
    button_row(engine, complete_card, on, "Complete", true, &screen.nextLevelButton);
    complete.hide();
    screen.levelCompletePanel = complete;

    // Failure: the title, the level, a note in place of the score; no next level.
    SceneObject& fail = engine.create("levelFailPannel", &canvas);
    fill_parent(fail);
    SceneObject& fail_card = result_card(engine, fail, "Fail", "LEVEL FAILED", lose_red);
    // Why, under the title, and one tip for the next try in place of the score.
    SceneObject& reason = at_top(engine, fail_card, "FailReason", 102.0f, {720.0f, 46.0f});
    screen.failReasonText = &text(reason, "", 34.0f, {1.0f, 0.62f, 0.56f, 1.0f});
    subtitle(engine, fail_card, "Fail", level, 150.0f);
    SceneObject& note_box = inset(engine, fail_card, "Fail");
    SceneObject& note = inset_row_at(engine, note_box, "FailNote", 0.0f);
    // What was left, over the tip.
    SceneObject& left_text = engine.create("FailLeftText", &note);
    // The note's row is 74 high: this line takes 4 to 38 and the tip, 32 high and 4 from the lower
    // edge, 38 to 70.
    place(left_text, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 4.0f}, {inset_width - 24.0f, 34.0f});
    screen.failLeftText = &text(left_text, "", 26.0f, white);
    SceneObject& note_text = engine.create("FailNoteText", &note);
    place(note_text, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -4.0f}, {inset_width - 24.0f, 32.0f});
    screen.failTipText = &text(note_text, "No coins this time", 21.0f, muted, TextAlign::centre, false);
    offer_row(engine, fail_card, on, watch, "Fail");
    button_row(engine, fail_card, on, "Fail", false, nullptr);
    fail.hide();
    screen.levelFailPannel = fail;

    // The coin total, shared by both cards: the lower row of their insets. Drawn over the cards;
    // while neither card is up the loading notice covers it.
    SceneObject& total_row = engine.create("TotalRow", &canvas);
    // Lands at 64 + 186 + 74 = 324 on the canvas, the lower row of either card's inset. It belongs
    // to the canvas, not to a card, so one label serves both, and it is created after them to be
    // drawn on top.
    place(total_row, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, card_top + inset_top + inset_row}, {inset_width, inset_row});
    row_caption(engine, total_row, "TotalCaption", "TOTAL");
    row_amount(engine, total_row, "TotalCash");
    screen.TotalCash = total_row.find_child("TotalCash");

    watch.resultCanvas = canvas;
    playback_bar(engine, watch);

    SceneObject& loading_canvas = engine.create("LoadingCanvas");
    // Above the playback canvas at 40, so the opaque panel covers the cards, the total row and the
    // bar alike.
    loading_canvas.add<Canvas>().order = 50;
    // Built before the managers, since make_ads_manager takes this canvas and puts its notice
    // above it.
    loading_panel(engine, loading_canvas, screen);

    // A run started here: the run-long managers are placed by this scene.
    if (!held_here(AdsManager::instance, engine)) make_ads_manager(engine, loading_canvas);
    if (!held_here(URLManager::Instance, engine)) make_url_manager(engine);
    if (!held_here(TimeManagement::instance, engine)) make_time_management(engine);
}

}  // namespace nq
