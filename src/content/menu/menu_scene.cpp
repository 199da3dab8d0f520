/*
 * Builds the whole menu scene: the airport and hangar with the planes on show, two cameras, and
 * each screen as a panel on one canvas. build_game_menu() runs the builders in a fixed order and
 * hands them a Menu, in which each leaves pointers for the later ones. Buttons are bound to
 * controller components as they are made, while the controllers' own handles to panels are filled
 * in at the end, once the panels exist. Most panels are hidden when finished and are left to the
 * controllers to show. The order of creation also matters for drawing, because later siblings lie
 * over earlier ones.
 */
#include "content/menu/menu_scene.h"

#include "ads/coin_reward.h"
#include "ads/daily_prize.h"
#include "content/ads_objects.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/menu/hangar_info.h"
#include "content/menu/loading_progress_bar.h"
#include "content/menu/menu_models.h"
#include "content/menu/menu_ui.h"
#include "content/menu/turntable.h"
#include "content/music.h"
#include "content/planes/plane_model.h"
#include "menu/continue_offer.h"
#include "menu/flying_settings.h"
#include "menu/sound_settings.h"
#include "menu/key_settings.h"
#include "menu/fps60.h"
#include "menu/game_type.h"
#include "menu/level_selection.h"
#include "menu/main_menu_manager.h"
#include "menu/mode_handeling.h"
#include "menu/plane_selection.h"
#include "menu/setting_panel.h"
#include "menu/sounds_manager.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/environment.h"
#include "session/saved_state.h"
#include "platform/rewards/daily_reward_panels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace nq {

using namespace menu_ui;

namespace {

// The stand's mesh, the turntable's height and the ring around the stand are all worked out from
// these two, so the planes stay on the stand when it is resized.
constexpr float stand_radius = 7.5f;
constexpr float stand_height = 0.7f;

std::string two_digits(int n) {
    std::string s(n < 10 ? "0" : "");  // appended, not prefixed: g++ 12 -O3 warns falsely on prefixing
    return s.append(std::to_string(n));
}

// Puts a mesh on the heap as shared and constant, so that many renderers can use one copy, as the
// 26 trees do.
std::shared_ptr<const MeshData> share(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// Position, yaw in degrees and scale are relative to the parent. The mesh pointer comes by value
// and is moved into the renderer, so a caller with a named pointer, such as the tree loop, keeps
// its own share and can pass it again.
SceneObject& model(Engine& e, const std::string& name, SceneObject* parent, std::shared_ptr<const MeshData> mesh,
                   glm::vec3 pos, float yaw = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
    SceneObject& o = e.create(name, parent);
    o.set_local_position(pos);
    o.set_local_euler_angles({0.0f, yaw, 0.0f});
    o.set_local_scale(scale);
    o.add<MeshRenderer>().mesh = std::move(mesh);
    return o;
}

// A plane on show, scaled so its larger extent (span or length) is `size`, centred over the holder's
// origin with its wheels on it.
SceneObject& plane_on_show(Engine& e, const std::string& name, SceneObject* parent, const PlaneRecord& plane,
                           float size, glm::vec3 pos, float yaw = 0.0f) {
    SceneObject& holder = e.create(name, parent);
    holder.set_local_position(pos);
    holder.set_local_euler_angles({0.0f, yaw, 0.0f});
    const MeshData& body = *plane_body_mesh(plane);
    const glm::vec3 extent = body.bounds_max - body.bounds_min;
    // One factor for all axes, from the larger horizontal extent: a body 30 wide and 40 long shown
    // at size 13 is scaled by 13 / 40 = 0.325. The 1e-3 keeps a mesh without extent from dividing
    // by zero.
    holder.set_local_scale(glm::vec3(size / std::max({extent.x, extent.z, 1e-3f})));
    const glm::vec3 centre = (body.bounds_min + body.bounds_max) * 0.5f;
    // The offset is in the model's unscaled units, since the holder above it carries the scale. It
    // puts the middle of the body's bounds on the holder's vertical axis, so the plane turns about
    // its own centre, and lifts its lowest point to y = 0.
    make_plane(e, plane, &holder, "model").set_local_position({-centre.x, -body.bounds_min.y, -centre.z});
    return holder;
}

// Everything the screens are wired with, gathered while they are built.
struct Menu {
    // Plain pointers that own nothing and are null until the builder concerned sets them. The
    // struct is a local of build_game_menu(), so anything a component needs later has to be copied
    // into that component's own handles or refs.
    SceneObject* canvas = nullptr;
    SceneObject* enviroment = nullptr;
    SceneObject* enviroment02 = nullptr;
    SceneObject* main_camera = nullptr;
    SceneObject* plane_camera = nullptr;
    std::vector<ObjectHandle> planes;
    Ref<SoundSource> click;

    // The final wiring in build_game_menu() dereferences the panels without a test. A builder that
    // stops setting its panel here breaks that step.
    SceneObject* main_panel = nullptr;
    SceneObject* sound_on = nullptr;
    SceneObject* sound_off = nullptr;
    SceneObject* daily_badge = nullptr;
    SceneObject* hangar_panel = nullptr;
    SceneObject* mode_panel = nullptr;
    SceneObject* type_panel = nullptr;
    SceneObject* level_panel = nullptr;
    SceneObject* setting_panel = nullptr;
    SceneObject* exit_panel = nullptr;
    SceneObject* loading_panel = nullptr;
    SceneObject* daily_panel = nullptr;
    SceneObject* daily_panel02 = nullptr;
    Slider* sound_slider = nullptr;
};

// The world: the apron, the hangar and the stand with the planes.

void build_world(Engine& e, const PlaneList& planes, Menu& m) {
    SceneObject& env_obj = e.create("MenuEnvironment");
    Environment& env = env_obj.add<SceneEnvironment>().value;
    env.light.direction = {-0.45f, -0.85f, -0.35f};
    env.light.color = {1.0f, 0.95f, 0.86f};
    env.ambient = {0.46f, 0.50f, 0.58f};
    env.sky = {{0.20f, 0.45f, 0.85f}, {0.78f, 0.86f, 0.95f}};
    // The fog repeats the sky's second colour, so distant ground fades into the sky without a
    // visible edge. Change the two together.
    env.fog = {{0.78f, 0.86f, 0.95f}, 120.0f, 900.0f};

    // Enviroment: the airport around the apron.
    SceneObject& outside = e.create("Enviroment");
    m.enviroment = &outside;
    // The sea's level of -0.6 lies between the island's flat middle at -0.05 and its sunken border
    // at -2.8, so the shoreline forms where the falling land passes through it.
    model(e, "Sea", &outside, share(make_quad(6000.0f, 6000.0f, {0.16f, 0.42f, 0.62f, 1.0f})), {0.0f, -0.6f, 0.0f});
    model(e, "Island", &outside,
          share(make_heightfield(
              900.0f, 900.0f, 48, 48,
              [](float x, float z) {
                  // Within 160 units of the centre the ground is level and slightly below zero,
                  // which leaves room for the apron and taxiway to lie just above it.
                  const float r = std::sqrt(x * x + z * z);
                  if (r < 160.0f) return -0.05f;
                  const float hills =
                      5.0f * std::sin(x * 0.021f) * std::cos(z * 0.017f) + 3.0f * std::sin(z * 0.04f + 1.0f);
                  // The hills grow in from nothing at r = 160 to full height at r = 240, so there
                  // is no step at the edge of the level part. At r = 200 they have half their
                  // height.
                  const float land = hills * std::min((r - 160.0f) / 80.0f, 1.0f);
                  const float u = std::clamp((r - 380.0f) / 60.0f, 0.0f, 1.0f);  // down to the shore
                  // A smoothstep from the land's height to -2.8 between r = 380 and 440; at r =
                  // 410, u is 0.5 and the ground is halfway. The field is 900 wide, so its border
                  // is at least 450 from the centre and wholly under water: the mesh's edge does
                  // not show.
                  return land + (-2.8f - land) * u * u * (3.0f - 2.0f * u);
              },
              [](float x, float z, float h) {
                  // Chosen by height alone, with the limit below the level middle's -0.05, so the
                  // ground around the apron stays grass.
                  if (h < -0.2f) return glm::vec4(0.86f, 0.80f, 0.62f, 1.0f);  // the beach
                  const float n = 0.5f + 0.5f * std::sin(x * 0.13f) * std::sin(z * 0.11f);
                  return glm::mix(glm::vec4(0.40f, 0.62f, 0.30f, 1.0f), glm::vec4(0.50f, 0.68f, 0.34f, 1.0f), n);
              })),
          {0.0f, 0.0f, 0.0f});
    // Apron, taxiway and runway lie at 0.02, 0.03 and 0.04. The taxiway crosses the apron's edge,
    // and at equal heights the two surfaces would flicker there. Keep the steps when moving any of
    // them.
    model(e, "Apron", &outside, share(make_quad(150.0f, 110.0f, {0.55f, 0.56f, 0.58f, 1.0f})), {0.0f, 0.02f, -10.0f});
    model(e, "Taxiway", &outside, share(make_quad(18.0f, 160.0f, {0.36f, 0.37f, 0.39f, 1.0f})), {60.0f, 0.03f, 30.0f});
    model(e, "Runway", &outside, share(make_runway(36.0f, 700.0f)), {110.0f, 0.04f, -60.0f});
    model(e, "Terminal", &outside, share(make_terminal(60.0f, 18.0f, 9.0f)), {-62.0f, 0.0f, -42.0f}, 25.0f);
    model(e, "ControlTower", &outside, share(make_control_tower(22.0f)), {-34.0f, 0.0f, -62.0f});
    const auto tree = share(make_tree());
    // An arc of trees in steps of 0.19 radians, from 2.2 to 6.95. The open stretch of the ring
    // faces +z, the side the cameras stand on.
    for (int i = 0; i < 26; ++i) {
        const float a = 2.2f + static_cast<float>(i) * 0.19f;
        // A scatter that comes out the same on every run: i * 37 modulo 40 gives radii of 95, 132,
        // 129 and so on, always below 135. The yaw and the scale are varied from the index in the
        // same way.
        const float r = 95.0f + static_cast<float>((i * 37) % 40);
        model(e, "Tree" + std::to_string(i + 1), &outside, tree, {std::cos(a) * r, 0.0f, std::sin(a) * r - 20.0f},
              static_cast<float>(i * 47), glm::vec3(1.2f + static_cast<float>(i % 4) * 0.25f));
    }
    // A liner parked by the terminal, for life.
    const auto liner = std::find_if(planes.begin(), planes.end(),
                                    [](const PlaneRecord& p) { return p.airframe == Airframe::airliner; });
    // Without an airliner in the list its last plane is parked here, so the list must hold at
    // least one plane.
    plane_on_show(e, "ParkedLiner", &outside, liner != planes.end() ? *liner : planes.back(), 26.0f,
                  {-58.0f, 0.0f, -18.0f}, 140.0f);

    // Enviroment02: the hangar and the display stand in front of its open door.
    SceneObject& hangar = e.create("Enviroment02");
    m.enviroment02 = &hangar;
    model(e, "Hangar", &hangar, share(make_hangar_building(44.0f, 28.0f, 13.0f)), {4.0f, 0.0f, -26.0f});
    model(e, "DisplayStand", &hangar, share(make_display_stand(stand_radius, stand_height)), {0.0f, 0.0f, 0.0f});
    // The planes are children of the turntable, so one rotation serves them all and a plane that
    // is shown next continues at the angle the previous one had reached. At 9 degrees a second a
    // full turn takes 40 seconds.
    SceneObject& turntable = e.create("PlaneTurntable", &hangar);
    turntable.set_local_position({0.0f, stand_height, 0.0f});
    turntable.set_local_euler_angles({0.0f, 215.0f, 0.0f});
    turntable.add<Turntable>().degrees_per_second = 9.0f;
    // The torus is squashed to 30% of its height, which makes it a flat band on the floor, 2.5
    // units outside the stand.
    model(e, "StandRing", &hangar, share(make_torus(stand_radius + 2.5f, 0.12f, 64, 6, {1.0f, 0.80f, 0.20f, 1.0f})),
          {0.0f, 0.05f, 0.0f}, 0.0f, {1.0f, 0.3f, 1.0f});
    for (int side : {-1, 1})
        model(e, "LeadLine" + std::to_string(side > 0 ? 2 : 1), &hangar,
              share(make_quad(0.35f, 36.0f, {1.0f, 0.80f, 0.20f, 1.0f})), {side * 1.6f, 0.05f, 24.0f});
    for (std::size_t i = 0; i < planes.size(); ++i) {
        SceneObject& p = plane_on_show(e, "Plane" + std::to_string(i + 1), &turntable, planes[i], 13.0f, {0, 0, 0});
        if (i != 0) p.hide();  // the hangar shows plane 0 first
        // Hidden planes are added as well: the position in this list is the plane's index in
        // PlaneList, and the hangar's prices and names rely on the same index.
        m.planes.push_back(p);
    }

    // The cameras: a wide shot of the apron for the main menu, a close one of the stand.
    SceneObject& main_cam = e.create("MainMenuCamera");
    main_cam.add<Camera>().fov_degrees = 50.0f;
    main_cam.set_position({-3.0f, 6.2f, 24.0f});
    main_cam.look_at({-8.0f, 2.0f, 0.0f});
    m.main_camera = &main_cam;
    SceneObject& plane_cam = e.create("PlaneSelectionCamera");
    plane_cam.add<Camera>().fov_degrees = 42.0f;
    plane_cam.set_position({0.0f, 8.0f, 20.0f});
    plane_cam.look_at({0.0f, 1.6f, 0.0f});
    m.plane_camera = &plane_cam;
}

// The main menu.

SceneObject& captioned_icon(Engine& e, SceneObject& parent, const std::string& name, Shape icon, float x,
                            const std::string& caption) {
    // Anchored to the panel's bottom left with y growing downwards, so -96 puts the button's lower
    // edge 96 above the screen's. The caption hangs below the button, from 4 units under it,
    // within that strip.
    SceneObject& b = icon_button(e, parent, name, icon, {0.0f, 1.0f}, {0.0f, 1.0f}, {x, -96.0f}, 84.0f);
    label(e, b, name + "Caption", caption, 18.0f, {0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 4.0f}, {120.0f, 24.0f}, white);
    return b;
}

void build_main_menu(Engine& e, MainMenuManager& mm, Menu& m) {
    // A fully transparent panel, so the 3D scene stays visible behind the buttons.
    SceneObject& panel = screen_panel(e, *m.canvas, "MainMenuPannel", {0, 0, 0, 0});
    m.main_panel = &panel;

    SceneObject& logo =
        box(e, panel, "Logo", {0, 0}, {0, 0}, {32.0f, 24.0f}, {480.0f, 136.0f}, glass_dark, Shape::rounded, 26.0f);
    logo.get<Image>()->outline = {gold.r, gold.g, gold.b, 0.55f};
    label(e, logo, "LogoTitle", "NEW QUENDRAL", 46.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 14.0f}, {460.0f, 60.0f});
    label(e, logo, "LogoSubtitle", "AIRPORT", 36.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 76.0f}, {460.0f, 46.0f}, gold);

    SceneObject& play = text_button(e, panel, "PlayButton", "PLAY", 52.0f, {0, 0.5f}, {0, 0.5f}, {40.0f, -20.0f},
                                    {380.0f, 116.0f}, green);
    box(e, play, "PlayIcon", {0, 0.5f}, {0.5f, 0.5f}, {58.0f, 0.0f}, {58.0f, 58.0f}, white, Shape::play);
    // The target is handed to the lambda as its argument and not captured. The bindings that do
    // capture something, further down, take only an index or a level number, by value.
    bind(play, mm, "PressPlayButton", [](MainMenuManager& t) { t.PressPlayButton(); });
    SceneObject& hangar = text_button(e, panel, "HangarButton", "HANGAR", 36.0f, {0, 0.5f}, {0, 0.0f}, {40.0f, 58.0f},
                                      {380.0f, 84.0f}, orange);
    bind(hangar, mm, "GoToPlanePannel", [](MainMenuManager& t) { t.GoToPlanePannel(); });

    // The row of round buttons along the bottom, clear of the banner in the middle.
    float x = 40.0f;
    // Returns the current slot and moves on by 104, which leaves 20 between buttons 84 wide: 40,
    // 144, 248 and so on. Every call uses up a slot, so the order of the calls is the order of the
    // buttons on screen.
    auto next_x = [&x] {
        const float here = x;
        x += 104.0f;
        return here;
    };
    bind(captioned_icon(e, panel, "SettingsButton", Shape::gear, next_x(), "Settings"), mm, "ShowSettingPannel",
         [](MainMenuManager& t) { t.ShowSettingPannel(); });
    // Taken once and used twice: the on and off buttons share one slot, and a second call would
    // push the rest of the row along. Only one of the two should be visible at a time; the off
    // button starts hidden, and MainMenuManager gets handles to both.
    const float sound_x = next_x();
    SceneObject& on = captioned_icon(e, panel, "SoundOnButton", Shape::speaker, sound_x, "Sound");
    bind(on, mm, "PressSoundOn", [](MainMenuManager& t) { t.PressSoundOn(); });
    SceneObject& off = captioned_icon(e, panel, "SoundOffButton", Shape::speaker_off, sound_x, "Sound");
    bind(off, mm, "PressSoundOff", [](MainMenuManager& t) { t.PressSoundOff(); });
    off.hide();
    m.sound_on = &on;
    m.sound_off = &off;
    bind(captioned_icon(e, panel, "RateButton", Shape::star, next_x(), "Rate"), mm, "GotoRateUs",
         [](MainMenuManager& t) { t.GotoRateUs(); });
    SceneObject& more = captioned_icon(e, panel, "MoreGamesButton", Shape::rect, next_x(), "Games");
    // This button draws its own picture, so the stock icon is hidden. The child's name is the
    // button's name plus "Icon", and the result is used without a test, so renaming the button
    // means changing this string too. The privacy button does the same.
    more.find_child("MoreGamesButtonIcon")->hide();
    // A grid of two by two: i % 2 picks the column and i / 2 the row. Centres 20 apart with tiles
    // 16 wide leave a gap of 4.
    for (int i = 0; i < 4; ++i)
        box(e, more, "MoreGamesTile" + std::to_string(i + 1), {0.5f, 0.5f}, {0.5f, 0.5f},
            {(i % 2 ? 10.0f : -10.0f), (i / 2 ? 10.0f : -10.0f)}, {16.0f, 16.0f}, white, Shape::rounded, 4.0f);
    bind(more, mm, "GotoMoreGames", [](MainMenuManager& t) { t.GotoMoreGames(); });
    SceneObject& privacy = captioned_icon(e, panel, "PrivacyButton", Shape::rect, next_x(), "Privacy");
    privacy.find_child("PrivacyButtonIcon")->hide();
    label(e, privacy, "PrivacyMark", "i", 44.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f});
    bind(privacy, mm, "GotoPrivacyPolicy", [](MainMenuManager& t) { t.GotoPrivacyPolicy(); });
    SceneObject& quit = captioned_icon(e, panel, "ExitButton", Shape::ring, next_x(), "Exit");
    quit.get<Image>()->color = {0.55f, 0.14f, 0.14f, 0.88f};
    // The bar's foot is 2 below the button's centre and its top 28 above it, which together with
    // the ring makes a power sign.
    box(e, quit, "ExitBar", {0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, 2.0f}, {8.0f, 30.0f}, white, Shape::rounded, 4.0f);
    bind(quit, mm, "PressExitButton", [](MainMenuManager& t) { t.PressExitButton(); });

    // The daily reward, under the coins, with a badge while a prize is waiting.
    SceneObject& daily = box(e, panel, "DailyRewardButton", {1, 0}, {1, 0}, {-24.0f, 100.0f}, {136.0f, 136.0f}, gold,
                             Shape::rounded, 28.0f);
    daily.get<Image>()->outline = {1.0f, 1.0f, 1.0f, 0.6f};
    bind(daily, mm, "ShowDailyReweard", [](MainMenuManager& t) { t.ShowDailyReweard(); });
    // The gift is drawn from back to front: box, ribbon, then the lid, which is wider than the box
    // and starts 6 higher. Creating them in another order would put the ribbon over the lid.
    box(e, daily, "DailyRewardBox", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 18.0f}, {70.0f, 56.0f}, red, Shape::rounded,
        8.0f);
    box(e, daily, "DailyRewardRibbon", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 18.0f}, {14.0f, 56.0f}, gold, Shape::rect,
        0.0f);
    box(e, daily, "DailyRewardLid", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 12.0f}, {82.0f, 18.0f},
        {0.72f, 0.16f, 0.16f, 1.0f}, Shape::rounded, 6.0f);
    label(e, daily, "DailyRewardCaption", "DAILY", 26.0f, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {130.0f, 34.0f},
          {0.35f, 0.2f, 0.02f, 1.0f});
    SceneObject& badge =
        box(e, daily, "DailyRewardBadge", {1, 0}, {0.5f, 0.5f}, {-8.0f, 8.0f}, {40.0f, 40.0f}, red, Shape::circle);
    label(e, badge, "DailyRewardBadgeMark", "!", 28.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
    // Kept for build_game_menu(), which hands it to the daily rewards component; nothing here
    // decides when it is shown.
    m.daily_badge = &badge;

    make_coin_reward(e, panel);
}

// The hangar.

void build_hangar(Engine& e, MainMenuManager& mm, const PlaneList& planes, Menu& m) {
    SceneObject& panel = screen_panel(e, *m.canvas, "PlaneSelectionPanel", {0, 0, 0, 0});
    m.hangar_panel = &panel;
    // The component sits on the very panel it manages, and PlanePannel is a handle to that same
    // object.
    auto& hangar = panel.add<PlaneSelection>();
    // Prices go in by list order, the same order in which build_world() filled m.planes. Index i
    // must mean the same plane in plane_price, Planes and HangarInfo's names, so a filter or a
    // sort has to be applied to all three.
    for (const PlaneRecord& p : planes) hangar.plane_price.push_back(p.price);
    hangar.Planes = m.planes;
    hangar.PlanePannel = panel;
    hangar.clickSound = m.click;

    SceneObject& back = back_button(e, panel, "HangarBackButton");
    bind(back, mm, "BackFromPlanePannel", [](MainMenuManager& t) { t.BackFromPlanePannel(); });

    SceneObject& plate = box(e, panel, "HangarNameplate", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 18.0f}, {520.0f, 132.0f},
                             glass_dark, Shape::rounded, 26.0f);
    label(e, plate, "HangarTitle", "HANGAR", 26.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {500.0f, 32.0f}, gold);
    auto& info = panel.add<HangarInfo>();
    info.hangar = hangar;
    for (const PlaneRecord& p : planes) info.names.push_back(p.name);
    // Both labels start empty, because HangarInfo writes them on each frame.
    info.name_label =
        label(e, plate, "PlaneName", "", 44.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {500.0f, 54.0f});
    info.counter_label = label(e, plate, "PlaneCounter", "", 22.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 94.0f},
                               {500.0f, 28.0f}, soft_text, false);

    SceneObject& cash = box(e, panel, "HangarCash", {1, 0}, {1, 0}, {-24.0f, 22.0f}, {230.0f, 64.0f}, glass_dark,
                            Shape::rounded, 32.0f);
    cash.get<Image>()->outline = gold;
    box(e, cash, "HangarCashIcon", {0, 0.5f}, {0, 0.5f}, {10.0f, 0.0f}, {48.0f, 48.0f}, gold, Shape::coin);
    label(e, cash, "HangarCashText", "0", 32.0f, {0, 0.5f}, {0, 0.5f}, {68.0f, 0.0f}, {150.0f, 48.0f}, white, true,
          TextAlign::left);
    // Looks up the label made just above by its name, without a test for null, so the label has to
    // exist first and the two names must agree. The braces make a list with this one entry.
    hangar.TotalCashText = {*cash.find_child("HangarCashText")};

    SceneObject& prev =
        icon_button(e, panel, "PreviousPlaneButton", Shape::arrow_left, {0, 0.5f}, {0, 0.5f}, {40.0f, 0.0f}, 104.0f);
    bind(prev, hangar, "ShowPreviosPlane", [](PlaneSelection& t) { t.ShowPreviosPlane(); });
    SceneObject& next =
        icon_button(e, panel, "NextPlaneButton", Shape::arrow_right, {1, 0.5f}, {1, 0.5f}, {-40.0f, 0.0f}, 104.0f);
    bind(next, hangar, "ShowNextPlane", [](PlaneSelection& t) { t.ShowNextPlane(); });
    hangar.backBtn = prev;
    hangar.nextBtn = next;

    SceneObject& bar = box(e, panel, "PriceBar", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -176.0f}, {280.0f, 64.0f},
                           glass_dark, Shape::rounded, 32.0f);
    bar.get<Image>()->outline = gold;
    box(e, bar, "PriceBarCoin", {0, 0.5f}, {0, 0.5f}, {12.0f, 0.0f}, {46.0f, 46.0f}, gold, Shape::coin);
    // A child of the panel and not of the bar, at the bar's place but 28 to the right to clear the
    // coin. Hiding the bar therefore does not hide the text, which is why PlaneSelection gets a
    // handle to each.
    TextLabel& price =
        label(e, panel, "PriceBarText", "", 34.0f, {0.5f, 1.0f}, {0.5f, 1.0f}, {28.0f, -176.0f}, {200.0f, 64.0f}, gold);
    hangar.priceBar = bar;
    hangar.priceBarText = price.object();

    SceneObject& buy = text_button(e, panel, "BuyPlaneButton", "BUY", 40.0f, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -74.0f},
                                   {300.0f, 86.0f}, green);
    bind(buy, hangar, "PurchasePlane", [](PlaneSelection& t) { t.PurchasePlane(); });
    hangar.buyPlaneBtn = buy;
    // In the same place as the buy button, so the two must not be visible together. PlaneSelection
    // holds both handles and makes the choice.
    SceneObject& select = text_button(e, panel, "SelectPlaneButton", "SELECT", 40.0f, {0.5f, 1.0f}, {0.5f, 1.0f},
                                      {0.0f, -74.0f}, {320.0f, 86.0f}, blue);
    bind(select, hangar, "ShowNextPannel", [](PlaneSelection& t) { t.ShowNextPannel(); });
    hangar.selectBtn = select;

    SceneObject& less = box(e, panel, "LessCashImage", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 168.0f}, {560.0f, 92.0f},
                            {0.80f, 0.20f, 0.20f, 0.96f}, Shape::rounded, 46.0f);
    less.get<Image>()->outline = {1.0f, 1.0f, 1.0f, 0.5f};
    box(e, less, "LessCashCoin", {0, 0.5f}, {0, 0.5f}, {22.0f, 0.0f}, {56.0f, 56.0f}, gold, Shape::coin);
    label(e, less, "LessCashText", "NOT ENOUGH COINS!", 34.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {30.0f, 0.0f},
          {460.0f, 60.0f});
    // The coin and the text are children of the notice and disappear with it; PlaneSelection needs
    // only this one handle.
    less.hide();
    hangar.lessCash = less;
    panel.hide();
}

// Mode, weather and level panels.

SceneObject& choice_card(Engine& e, SceneObject& parent, const std::string& name, glm::vec2 offset, glm::vec2 size,
                         glm::vec4 accent, const std::string& kicker, const std::string& title,
                         const std::string& body) {
    SceneObject& card = box(e, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size, navy, Shape::rounded, 28.0f);
    card.get<Image>()->outline = accent;
    // The button has no action yet: each caller binds the returned card to its own component.
    card.add<Button>();
    SceneObject& head = box(e, card, name + "Header", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {size.x, 96.0f}, accent,
                            Shape::rounded, 28.0f);
    label(e, head, name + "Kicker", kicker, 20.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {size.x, 26.0f},
          {1.0f, 1.0f, 1.0f, 0.85f});
    // One line on the card's header: the longest title, "CHECKPOINT FLIGHTS", fits at this size.
    label(e, head, name + "Title", title, 32.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 38.0f}, {size.x, 48.0f});
    // The text hangs from the card's lower edge, which leaves the middle free for the caller's
    // picture. On a card 400 high the header ends at 96 and the text starts at 400 - 22 - 80 =
    // 298; a picture centred at -10 has its middle at 190, about halfway between them.
    label(e, card, name + "Text", body, 22.0f, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -22.0f}, {size.x - 30.0f, 80.0f},
          soft_text, false);
    return card;
}

void build_mode_panel(Engine& e, MainMenuManager& mm, Menu& m) {
    SceneObject& panel = screen_panel(e, *m.canvas, "ModeSelectionPannel", light_dim);
    m.mode_panel = &panel;
    auto& modes = panel.add<ModeHandeling>();
    modes.ModeSelectPannel = panel;
    modes.clickSound = m.click;
    screen_title(e, panel, "ModeTitle", "SELECT MODE");
    // Back is answered by the main menu's controller here, whereas the weather and level panels
    // send it to their own components.
    bind(back_button(e, panel, "ModeBackButton"), mm, "ModeSelecrionExit",
         [](MainMenuManager& t) { t.ModeSelecrionExit(); });

    // Cards 440 wide with centres 490 apart leave 50 between them. ModeSelect() gets the mode's
    // number counted from 1, the same as on the card.
    SceneObject& career =
        choice_card(e, panel, "Mode1Button", {-245.0f, 40.0f}, {440.0f, 400.0f}, orange, "MODE 1", "AIRPORT CAREER",
                    "Walk out, start up, taxi, refuel,\nfly and land: a day at work.");
    box(e, career, "Mode1Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {130.0f, 130.0f}, gold, Shape::star);
    bind(career, modes, "ModeSelect", [](ModeHandeling& t) { t.ModeSelect(1); });

    SceneObject& rings =
        choice_card(e, panel, "Mode2Button", {245.0f, 40.0f}, {440.0f, 400.0f}, blue, "MODE 2", "CHECKPOINT FLIGHTS",
                    "Fly through the rings in the sky\nbefore the clock runs out.");
    box(e, rings, "Mode2Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {140.0f, 140.0f}, gold, Shape::ring);
    box(e, rings, "Mode2Arrow", {0.5f, 0.5f}, {0.5f, 0.5f}, {8.0f, -10.0f}, {90.0f, 70.0f}, white, Shape::arrow_right);
    bind(rings, modes, "ModeSelect", [](ModeHandeling& t) { t.ModeSelect(2); });
    panel.hide();
}

void build_type_panel(Engine& e, Menu& m) {
    SceneObject& panel = screen_panel(e, *m.canvas, "WeatherTypePanel", light_dim);
    m.type_panel = &panel;
    auto& types = panel.add<GameType>();
    types.gametyep = panel;
    types.click = m.click;
    screen_title(e, panel, "WeatherTitle", "SELECT WEATHER");
    bind(back_button(e, panel, "WeatherBackButton"), types, "backFronmType", [](GameType& t) { t.backFronmType(); });

    // Three cards 330 wide at steps of 360 leave gaps of 30, so a wider card needs wider offsets
    // below.
    const glm::vec2 size{330.0f, 380.0f};
    SceneObject& clear =
        choice_card(e, panel, "ClearWeatherButton", {-360.0f, 40.0f}, size, {0.95f, 0.62f, 0.12f, 1.0f}, "WEATHER",
                    "CLEAR SKY", "Sunshine and a\nlong, clear view.");
    // The half-transparent star comes first so that the solid disc made next covers its middle and
    // only the points show as rays.
    box(e, clear, "SunRays", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {150.0f, 150.0f}, {1.0f, 0.86f, 0.3f, 0.6f},
        Shape::star);
    box(e, clear, "Sun", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {96.0f, 96.0f}, {1.0f, 0.82f, 0.2f, 1.0f},
        Shape::circle);
    bind(clear, types, "selectType", [](GameType& t) { t.selectType(GameType::clear); });

    // Draws the same cloud on the rain and the snow card. The name is a prefix that keeps the
    // parts of the two clouds apart. Capturing by reference is enough, since the lambda is called
    // only within this function.
    auto cloud = [&](SceneObject& card, const std::string& name) {
        const glm::vec4 c{0.86f, 0.90f, 0.96f, 1.0f};
        box(e, card, name + "CloudA", {0.5f, 0.5f}, {0.5f, 0.5f}, {-34.0f, -30.0f}, {70.0f, 70.0f}, c, Shape::circle);
        box(e, card, name + "CloudB", {0.5f, 0.5f}, {0.5f, 0.5f}, {10.0f, -46.0f}, {90.0f, 90.0f}, c, Shape::circle);
        box(e, card, name + "CloudC", {0.5f, 0.5f}, {0.5f, 0.5f}, {50.0f, -26.0f}, {62.0f, 62.0f}, c, Shape::circle);
        // The base spans y = -26 to 10, while the lowest circle ends at 5, so it covers their
        // round undersides and gives the cloud a flat bottom. All four parts share one colour and
        // look like one shape.
        box(e, card, name + "CloudBase", {0.5f, 0.5f}, {0.5f, 0.5f}, {8.0f, -8.0f}, {160.0f, 36.0f}, c, Shape::rounded,
            18.0f);
    };
    SceneObject& rain = choice_card(e, panel, "RainWeatherButton", {0.0f, 40.0f}, size, blue, "WEATHER", "RAIN",
                                    "Wet runways and\nlow grey clouds.");
    cloud(rain, "Rain");
    // Five drops centred under the cloud, from x = -56 to 56, with every second one 16 lower. The
    // snow flakes follow the same pattern with four.
    for (int i = 0; i < 5; ++i)
        box(e, rain, "RainDrop" + std::to_string(i + 1), {0.5f, 0.5f}, {0.5f, 0.5f},
            {-56.0f + i * 28.0f, 34.0f + (i % 2) * 16.0f}, {8.0f, 26.0f}, {0.45f, 0.72f, 1.0f, 1.0f}, Shape::rounded,
            4.0f);
    bind(rain, types, "selectType", [](GameType& t) { t.selectType(GameType::rain); });

    SceneObject& snow = choice_card(e, panel, "SnowWeatherButton", {360.0f, 40.0f}, size, {0.45f, 0.62f, 0.80f, 1.0f},
                                    "WEATHER", "SNOW", "Cold air and\nfalling snow.");
    cloud(snow, "Snow");
    for (int i = 0; i < 4; ++i)
        box(e, snow, "SnowFlake" + std::to_string(i + 1), {0.5f, 0.5f}, {0.5f, 0.5f},
            {-48.0f + i * 32.0f, 40.0f + (i % 2) * 18.0f}, {26.0f, 26.0f}, white, Shape::star);
    bind(snow, types, "selectType", [](GameType& t) { t.selectType(GameType::snow); });
    panel.hide();
}

void build_level_panel(Engine& e, Menu& m) {
    SceneObject& panel = screen_panel(e, *m.canvas, "LevelSelectionPanel", light_dim);
    m.level_panel = &panel;
    auto& levels = panel.add<LevelSelection>();
    levels.LevelSelectionPanel = panel;
    levels.ClickSound = m.click;
    screen_title(e, panel, "LevelTitle", "SELECT LEVEL");
    bind(back_button(e, panel, "LevelBackButton"), levels, "BackFromLevelSelection",
         [](LevelSelection& t) { t.BackFromLevelSelection(); });

    // Five to a row; two rows fit at full size, more rows share the same height.
    constexpr int columns = 5;
    constexpr float full_tile = 164.0f, row_gap = 30.0f;
    const int count = saved::most_levels();
    // Rounds up to whole rows: 10 levels need (10 + 4) / 5 = 2 rows, 11 need 3.
    const int rows = std::max(1, (count + columns - 1) / columns);
    // Beyond two rows the tiles share the height of two full ones and their gap, 2 * 164 + 30 =
    // 358. Three rows give (358 - 60) / 3, about 99. The row gap is not scaled, so the size stays
    // positive only up to 12 rows, or 60 levels.
    const float tile = rows <= 2 ? full_tile : (2.0f * full_tile + row_gap - (rows - 1) * row_gap) / rows;
    const float k = tile / full_tile;  // the labels and stars shrink with the tile
    const float gap = 28.0f * k;
    // Centres the row on the panel's middle: at full size it is 5 * 164 + 4 * 28 = 932 wide and
    // starts at -466. The tiles are placed by their top left corner, not by their centre.
    const float left = -(columns * tile + (columns - 1) * gap) * 0.5f;
    for (int i = 0; i < count; ++i) {
        const int n = i + 1;
        // Level 7 at full size has i = 6, so column 1 and row 1: x = -466 + 192 = -274 and y = 176
        // + 194 = 370.
        const glm::vec2 at{left + (i % columns) * (tile + gap), 176.0f + (i / columns) * (tile + row_gap)};

        SceneObject& open = box(e, panel, "LevelButton" + std::to_string(n), {0.5f, 0.0f}, {0.0f, 0.0f}, at,
                                {tile, tile}, blue, Shape::rounded, 28.0f);
        open.get<Image>()->outline = {1.0f, 1.0f, 1.0f, 0.45f};
        // n is copied into the lambda, because the press comes long after this pass of the loop
        // has ended. Levels are counted from 1 here, while the lists below are indexed from 0.
        bind(open, levels, "SelectLevel", [n](LevelSelection& t) { t.SelectLevel(n); });
        label(e, open, "LevelWord" + std::to_string(n), "LEVEL", 20.0f * k, {0.5f, 0.0f}, {0.5f, 0.0f},
              {0.0f, 16.0f * k}, {tile, 26.0f * k}, {1.0f, 1.0f, 1.0f, 0.8f});
        label(e, open, "LevelNumber" + std::to_string(n), two_digits(n), 64.0f * k, {0.5f, 0.5f}, {0.5f, 0.5f},
              {0.0f, 4.0f * k}, {tile, 80.0f * k});
        // The level's best stars along the bottom: dim places, gold ones over them as won.
        for (int s = 0; s < saved::max_stars; ++s) {
            // (s - 1) centres a row of three stars, at -34, 0 and 34 before scaling. Another
            // saved::max_stars would need another offset.
            const glm::vec2 star_at = glm::vec2{(s - 1) * 34.0f, -14.0f} * k;
            const glm::vec2 star_size = glm::vec2{30.0f, 30.0f} * k;
            const std::string star = "LevelStar" + std::to_string(n) + "_" + std::to_string(s);
            box(e, open, star + "Empty", {0.5f, 1.0f}, {0.5f, 1.0f}, star_at, star_size, star_place, Shape::star);
            SceneObject& gold_star =
                box(e, open, star, {0.5f, 1.0f}, {0.5f, 1.0f}, star_at, star_size, gold, Shape::star);
            gold_star.hide();
            // One flat list, level after level: star s of level n is at (n - 1) * max_stars + s,
            // so with three stars the last one of level 4 is at 11. The pushes must keep this
            // order.
            levels.BestStars.push_back(gold_star);
        }
        levels.LevelBtns.push_back(open);

        // The lock covers exactly the same square as the open tile and is made after it, so it
        // lies on top when shown. LevelSelection gets both lists, with level n at n - 1 in each.
        SceneObject& lock = box(e, panel, "LevelLock" + std::to_string(n), {0.5f, 0.0f}, {0.0f, 0.0f}, at, {tile, tile},
                                locked, Shape::rounded, 28.0f);
        lock.get<Image>()->outline = {1.0f, 1.0f, 1.0f, 0.15f};
        // A locked level answers a press with the click sound alone; no level number is passed on.
        bind(lock, levels, "PlayClickSound", [](LevelSelection& t) { t.PlayClickSound(); });
        box(e, lock, "LevelLockIcon" + std::to_string(n), {0.5f, 0.5f}, {0.5f, 0.5f}, glm::vec2{0.0f, -12.0f} * k,
            glm::vec2{70.0f, 70.0f} * k, {0.70f, 0.74f, 0.82f, 1.0f}, Shape::lock);
        label(e, lock, "LevelLockNumber" + std::to_string(n), two_digits(n), 24.0f * k, {0.5f, 1.0f}, {0.5f, 1.0f},
              {0.0f, -12.0f * k}, {tile, 30.0f * k}, {0.70f, 0.74f, 0.82f, 1.0f});
        lock.hide();
        // No panel.hide() follows the loop, unlike in most builders: hiding this panel is left to
        // the controller's set-up, as explained in build_game_menu().
        levels.LevelLockBtns.push_back(lock);
    }
}

// Overlays: settings, exit.

SceneObject& overlay_card(Engine& e, SceneObject& panel, const std::string& name, glm::vec2 size,
                          const std::string& title) {
    SceneObject& card =
        box(e, panel, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size, navy, Shape::rounded, 30.0f);
    card.get<Image>()->outline = gold;
    // The title is 120 narrower than the card and centred, so 60 stay free on each side. The close
    // button reaches 46 in from the right edge and does not touch it.
    label(e, card, name + "Title", title, 46.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 22.0f}, {size.x - 120.0f, 56.0f},
          gold);
    return card;
}

SceneObject& close_button(Engine& e, SceneObject& card, const std::string& name) {
    // Centred 14 in and 14 down from the card's top right corner, so the circle of 64 sticks out
    // by 18 on both sides.
    SceneObject& close = box(e, card, name, {1, 0}, {0.5f, 0.5f}, {-14.0f, 14.0f}, {64.0f, 64.0f}, red, Shape::circle);
    close.add<Button>();
    // Lets Escape and B close the card through this button, so they run the same code as a press
    // on it.
    answers_back(close);
    label(e, close, name + "Label", "X", 32.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    return close;
}

// The gold ring and green tick on a settings button that is the one chosen (or done), hidden.
SceneObject& choice_mark(Engine& e, SceneObject& button, const std::string& what, const std::string& n) {
    SceneObject& mark = e.create(what + "Mark" + n, &button);
    // The negative margin makes the mark 6 units larger than the button on each side, so the ring
    // runs around it. The image itself is fully transparent with only an outline, which leaves the
    // button's text readable.
    fill(mark, -6.0f);
    image(mark, {0, 0, 0, 0}, Shape::rounded, 48.0f).outline = gold;
    SceneObject& tick =
        box(e, mark, what + "Tick" + n, {1, 0}, {0.5f, 0.5f}, {-10.0f, 10.0f}, {36.0f, 36.0f}, green, Shape::circle);
    label(e, tick, what + "TickMark" + n, "\u2713", 24.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {36.0f, 36.0f});
    // The tick is a child of the mark and is hidden with it, so the caller has just one handle to
    // switch.
    mark.hide();
    return mark;
}

// The keyboard's controls and their keys: a card over the FLYING card, opened by its KEYS button at
// the top left, closed by its own X (or Escape, B).
void build_key_settings(Engine& e, SceneObject& canvas, SceneObject& flying_card) {
    // The component has an object of its own outside the panel, so hiding the panel does not hide
    // the object the component lives on. The flying and sound settings are set up in the same way.
    auto& keys = e.create("KeySettings").add<KeySettings>();
    SceneObject& open = text_button(e, flying_card, "KeySettingsButton", "KEYS", 24.0f, {0, 0}, {0, 0}, {22.0f, 24.0f},
                                    {130.0f, 52.0f}, slate);
    bind(open, keys, "ShowKeySettings", [](KeySettings& t) { t.ShowKeySettings(); });

    // The panel's parent is the canvas, not the flying card, so it covers the whole screen. It is
    // made after the flying panel and therefore lies over it.
    SceneObject& panel = screen_panel(e, canvas, "KeysPanel", dim);
    keys.KeysPanel = panel;
    SceneObject& card = overlay_card(e, panel, "KeysCard", {720.0f, 660.0f}, "KEYS");
    bind(close_button(e, card, "KeysCloseButton"), keys, "HideKeySettings",
         [](KeySettings& t) { t.HideKeySettings(); });

    // One row a control, or two sharing one: the arrows and their letters, the rudder's and the
    // throttle's two ways.
    constexpr float row_top = 104.0f, row_step = 50.0f, key_width = 112.0f;
    // Starts at -1 because the first control opens a new row, which brings it to 0. After the loop
    // it is the index of the last row, and the status line is placed from it.
    int row = -1;
    std::string_view last_row;
    for (std::size_t i = 0; i < bound_controls.size(); ++i) {
        const BoundControl& c = bound_controls[i];
        // Two controls share a row only if they are neighbours in bound_controls with the same row
        // text. A third one with that text would land on top of the second.
        const bool second = c.row == last_row;
        if (!second) {
            ++row;
            last_row = c.row;
            label(e, card, "KeyCaption" + std::to_string(row), std::string(c.row), 22.0f, {0, 0}, {0, 0.5f},
                  {50.0f, row_top + row * row_step}, {400.0f, 32.0f}, white, true, TextAlign::left);
        }
        // The second key of a pair and a lone key both end 50 from the card's right edge. The
        // first of a pair moves left by a key and a gap, to -50 - 112 - 12 = -174, which is why
        // the next entry has to be looked at.
        const float x = second
            ? -50.0f
            : (i + 1 < bound_controls.size() && bound_controls[i + 1].row == c.row ? -50.0f - key_width - 12.0f
                                                                                   : -50.0f);
        SceneObject& key = text_button(e, card, "KeyButton" + std::to_string(i), key_label(c.key), 20.0f, {1, 0},
                                       {1, 0.5f}, {x, row_top + row * row_step}, {key_width, 48.0f}, slate);
        // The index i ties button, text and control together: ChooseControl(i) and keyTexts[i]
        // both refer to bound_controls[i]. It is captured by value, as the lambda outlives the
        // loop.
        bind(key, keys, "ChooseControl", [i](KeySettings& t) { t.ChooseControl(i); });
        keys.keyTexts[i] = key.get_in_children<TextLabel>();
    }
    // Sits 48 below the last row. With nine rows it ends at 104 + 400 + 48 + 15 = 567, above the
    // reset button that starts at 580; a tenth row would run into that button.
    keys.statusText = &label(e, card, "KeysStatus", "Choose a control, then press its new key", 19.0f, {0.5f, 0},
                             {0.5f, 0.5f}, {0.0f, row_top + row * row_step + 48.0f}, {660.0f, 30.0f}, gold);
    SceneObject& reset = text_button(e, card, "KeysResetButton", "RESET", 24.0f, {0.5f, 1.0f}, {0.5f, 1.0f},
                                     {0.0f, -24.0f}, {200.0f, 56.0f}, slate);
    bind(reset, keys, "ResetKeys", [](KeySettings& t) { t.ResetKeys(); });
    panel.hide();
}

// The desktop player's flying settings: a card over the settings, opened by the FLYING button at
// the settings card's top left, closed by its own X (or Escape, B).
void build_flying_settings(Engine& e, SceneObject& canvas, SceneObject& settings_card) {
    auto& flying = e.create("FlyingSettings").add<FlyingSettings>();
    SceneObject& open = text_button(e, settings_card, "FlyingSettingsButton", "FLYING", 24.0f, {0, 0}, {0, 0},
                                    {22.0f, 24.0f}, {150.0f, 52.0f}, slate);
    bind(open, flying, "ShowFlyingSettings", [](FlyingSettings& t) { t.ShowFlyingSettings(); });

    SceneObject& panel = screen_panel(e, canvas, "FlyingPanel", dim);
    flying.FlyingPanel = panel;
    SceneObject& card = overlay_card(e, panel, "FlyingCard", {720.0f, 400.0f}, "FLYING");
    bind(close_button(e, card, "FlyingCloseButton"), flying, "HideFlyingSettings",
         [](FlyingSettings& t) { t.HideFlyingSettings(); });

    label(e, card, "InvertCaption", "INVERT PITCH", 28.0f, {0, 0}, {0, 0.5f}, {60.0f, 130.0f}, {380.0f, 40.0f}, white,
          true, TextAlign::left);
    label(e, card, "InvertNote", "Up on the keys and stick: nose down", 20.0f, {0, 0}, {0, 0.5f}, {60.0f, 166.0f},
          {400.0f, 30.0f}, soft_text, false, TextAlign::left);
    SceneObject& invert = text_button(e, card, "InvertPitchButton", "OFF", 28.0f, {1.0f, 0.0f}, {1.0f, 0.5f},
                                      {-60.0f, 146.0f}, {200.0f, 76.0f}, slate);
    bind(invert, flying, "switchInvertPitch", [](FlyingSettings& t) { t.switchInvertPitch(); });
    // The button's own label, handed over so that FlyingSettings can change the text; "OFF" is
    // only what it is built with.
    flying.invertText = invert.get_in_children<TextLabel>();

    label(e, card, "SensitivityCaption", "CONTROL SENSITIVITY", 28.0f, {0, 0}, {0, 0.5f}, {60.0f, 240.0f},
          {420.0f, 40.0f}, white, true, TextAlign::left);
    flying.sensitivityText = &label(e, card, "SensitivityValue", "100%", 28.0f, {1.0f, 0.0f}, {1.0f, 0.5f},
                                    {-60.0f, 240.0f}, {160.0f, 40.0f}, gold, true, TextAlign::right);
    SceneObject& slider_obj = e.create("SensitivitySlider", &card);
    place(slider_obj, {0.5f, 0}, {0.5f, 0.5f}, {0.0f, 310.0f}, {560.0f, 48.0f});
    auto& slider = slider_obj.add<Slider>();
    slider.min = 0.25f;
    slider.max = 1.5f;
    // The range is set before the value, and the handler is attached after it, so this first value
    // cannot reach ChangeSensitivity(). With a range of 0.25 to 1.5 the value 1.0 lies at 60% of
    // the travel and matches the label's "100%".
    slider.set_value(1.0f);
    // Holds a Ref and tests it on each change, so a slider that outlives its component does
    // nothing instead of calling into a destroyed object.
    slider.on_change = [ref = Ref<FlyingSettings>(flying)](float v) {
        if (FlyingSettings* t = ref.get()) t->ChangeSensitivity(v);
    };
    flying.sensitivitySlider = &slider;
    // Called once the flying card exists, because the KEYS button goes on that card, and after the
    // flying panel, so that the keys panel is drawn above it.
    build_key_settings(e, canvas, card);
    panel.hide();
}

// The desktop player's sound-effects volume: a card over the settings, opened by the SOUND button at
// the settings card's top right, closed by its own X (or Escape, B).
void build_sound_settings(Engine& e, SceneObject& canvas, SceneObject& settings_card) {
    auto& sound = e.create("SoundSettings").add<SoundSettings>();
    // Set 60 in from the right edge, to leave the corner to the settings card's close button,
    // which reaches 46 in.
    SceneObject& open = text_button(e, settings_card, "SoundSettingsButton", "SOUND", 24.0f, {1, 0}, {1, 0},
                                    {-60.0f, 24.0f}, {130.0f, 52.0f}, slate);
    bind(open, sound, "ShowSoundSettings", [](SoundSettings& t) { t.ShowSoundSettings(); });

    SceneObject& panel = screen_panel(e, canvas, "SoundPanel", dim);
    sound.SoundPanel = panel;
    SceneObject& card = overlay_card(e, panel, "SoundCard", {720.0f, 300.0f}, "SOUND");
    bind(close_button(e, card, "SoundCloseButton"), sound, "HideSoundSettings",
         [](SoundSettings& t) { t.HideSoundSettings(); });

    label(e, card, "EffectsCaption", "EFFECTS VOLUME", 28.0f, {0, 0}, {0, 0.5f}, {60.0f, 130.0f}, {420.0f, 40.0f},
          white, true, TextAlign::left);
    sound.effectsText = &label(e, card, "EffectsValue", "100%", 28.0f, {1.0f, 0.0f}, {1.0f, 0.5f}, {-60.0f, 130.0f},
                               {160.0f, 40.0f}, gold, true, TextAlign::right);
    box(e, card, "EffectsIconLow", {0.5f, 0}, {0.5f, 0.5f}, {-300.0f, 210.0f}, {40.0f, 40.0f}, soft_text,
        Shape::speaker_off);
    box(e, card, "EffectsIconHigh", {0.5f, 0}, {0.5f, 0.5f}, {300.0f, 210.0f}, {40.0f, 40.0f}, soft_text,
        Shape::speaker);
    SceneObject& slider_obj = e.create("EffectsSlider", &card);
    place(slider_obj, {0.5f, 0}, {0.5f, 0.5f}, {0.0f, 210.0f}, {500.0f, 48.0f});
    auto& slider = slider_obj.add<Slider>();
    slider.min = 0.0f;
    slider.max = 1.0f;
    // As with the sensitivity slider, the value is set before the handler exists, so building the
    // menu does not call ChangeEffectsVolume().
    slider.set_value(1.0f);
    slider.on_change = [ref = Ref<SoundSettings>(sound)](float v) {
        if (SoundSettings* t = ref.get()) t->ChangeEffectsVolume(v);
    };
    sound.effectsSlider = &slider;
    panel.hide();
}

void build_settings(Engine& e, MainMenuManager& mm, SettingPanel& quality, Menu& m) {
    SceneObject& panel = screen_panel(e, *m.canvas, "SettingPanel", dim);
    m.setting_panel = &panel;
    SceneObject& card = overlay_card(e, panel, "SettingCard", {720.0f, 620.0f}, "SETTINGS");
    bind(close_button(e, card, "SettingCloseButton"), mm, "HideSettingPannel",
         [](MainMenuManager& t) { t.HideSettingPannel(); });

    label(e, card, "MusicCaption", "MUSIC VOLUME", 28.0f, {0, 0}, {0, 0}, {60.0f, 100.0f}, {400.0f, 40.0f}, white, true,
          TextAlign::left);
    box(e, card, "MusicIconLow", {0.5f, 0}, {0.5f, 0.5f}, {-300.0f, 180.0f}, {40.0f, 40.0f}, soft_text,
        Shape::speaker_off);
    box(e, card, "MusicIconHigh", {0.5f, 0}, {0.5f, 0.5f}, {300.0f, 180.0f}, {40.0f, 40.0f}, soft_text, Shape::speaker);
    SceneObject& slider_obj = e.create("MusicSlider", &card);
    place(slider_obj, {0.5f, 0}, {0.5f, 0.5f}, {0.0f, 180.0f}, {500.0f, 48.0f});
    auto& slider = slider_obj.add<Slider>();
    slider.min = 0.0f;
    slider.max = 1.0f;
    // The new value is ignored here, since ChangeSetting() takes no argument; MainMenuManager
    // receives the slider itself as SoundSlider in build_game_menu(). Unlike the other two
    // sliders, this one is given no start value here.
    slider.on_change = [ref = Ref<MainMenuManager>(mm)](float) {
        if (MainMenuManager* t = ref.get()) t->ChangeSetting();
    };
    m.sound_slider = &slider;

    label(e, card, "QualityCaption", "GRAPHICS QUALITY", 28.0f, {0, 0}, {0, 0}, {60.0f, 240.0f}, {400.0f, 40.0f}, white,
          true, TextAlign::left);
    const char* names[] = {"LOW", "MEDIUM", "HIGH"};
    // Pointers to the component's three separate handles, so that the loop can fill them by index.
    // Names, marks and the number given to setQuality() share the index 0 to 2, while the object
    // names count from 1.
    ObjectHandle* marks[] = {&quality.btn1, &quality.btn2, &quality.btn3};
    for (int q = 0; q < 3; ++q) {
        const std::string n = std::to_string(q + 1);
        SceneObject& b = text_button(e, card, "QualityButton" + n, names[q], 30.0f, {0.5f, 1.0f}, {0.5f, 1.0f},
                                     {(q - 1) * 214.0f, -244.0f}, {190.0f, 80.0f}, slate);
        bind(b, quality, "setQuality", [q](SettingPanel& t) { t.setQuality(q); });
        *marks[q] = choice_mark(e, b, "Quality", n);
    }

    // The picture easing off within the chosen level while frames run long: the mark says it may.
    label(e, card, "AdaptiveCaption", "ADAPTIVE QUALITY", 28.0f, {0, 1}, {0, 0.5f}, {60.0f, -196.0f}, {380.0f, 40.0f},
          white, true, TextAlign::left);
    label(e, card, "AdaptiveNote", "Less detail while frames run slow", 20.0f, {0, 1}, {0, 0.5f}, {60.0f, -160.0f},
          {380.0f, 30.0f}, soft_text, false, TextAlign::left);
    SceneObject& adaptive = text_button(e, card, "AdaptiveQualityButton", "ON", 28.0f, {1.0f, 1.0f}, {1.0f, 1.0f},
                                        {-60.0f, -140.0f}, {230.0f, 76.0f}, slate);
    bind(adaptive, quality, "switchAdaptiveQuality", [](SettingPanel& t) { t.switchAdaptiveQuality(); });
    quality.adaptiveText = adaptive.get_in_children<TextLabel>();
    // The mark belongs to this one button, so the number part of its name is left empty;
    // "Adaptive" alone keeps it apart from the other marks.
    quality.adaptiveMark = choice_mark(e, adaptive, "Adaptive", "");

    // The first-use controls cards, brought back: the mark says each will come up again.
    label(e, card, "ControlsCaption", "CONTROLS CARDS", 28.0f, {0, 1}, {0, 0.5f}, {60.0f, -92.0f}, {380.0f, 40.0f},
          white, true, TextAlign::left);
    label(e, card, "ControlsNote", "Help at the first use of each control", 20.0f, {0, 1}, {0, 0.5f}, {60.0f, -56.0f},
          {380.0f, 30.0f}, soft_text, false, TextAlign::left);
    SceneObject& again = text_button(e, card, "ControlsCardsButton", "SHOW AGAIN", 28.0f, {1.0f, 1.0f}, {1.0f, 1.0f},
                                     {-60.0f, -36.0f}, {230.0f, 76.0f}, slate);
    bind(again, quality, "ShowControlsCards", [](SettingPanel& t) { t.ShowControlsCards(); });
    quality.controlsMark = choice_mark(e, again, "Controls", "");
    // Both builders put their opening button on this card but hang their panel on the canvas. The
    // panels come after the settings panel and so lie over it, and they hide themselves, because
    // the hide() below reaches only the settings panel and its children.
    build_flying_settings(e, *m.canvas, card);
    build_sound_settings(e, *m.canvas, card);
    panel.hide();
}

void build_exit(Engine& e, MainMenuManager& mm, Menu& m) {
    SceneObject& panel = screen_panel(e, *m.canvas, "ExitPannel", dim);
    m.exit_panel = &panel;
    SceneObject& card = overlay_card(e, panel, "ExitCard", {600.0f, 330.0f}, "EXIT GAME?");
    label(e, card, "ExitQuestion", "Do you really want to leave\nNew Quendral Airport?", 28.0f, {0.5f, 0.0f},
          {0.5f, 0.0f}, {0.0f, 96.0f}, {540.0f, 90.0f}, soft_text, false);
    bind(text_button(e, card, "ExitYesButton", "YES", 36.0f, {0.5f, 1.0f}, {0.5f, 1.0f}, {-130.0f, -32.0f},
                     {220.0f, 84.0f}, red),
         mm, "PressYesButton", [](MainMenuManager& t) { t.PressYesButton(); });
    // Escape and B count as NO, so backing out of the question does not leave the game.
    bind(answers_back(text_button(e, card, "ExitNoButton", "NO", 36.0f, {0.5f, 1.0f}, {0.5f, 1.0f}, {130.0f, -32.0f},
                                  {220.0f, 84.0f}, green)),
         mm, "PressNoButton", [](MainMenuManager& t) { t.PressNoButton(); });
    panel.hide();
}

// The offer of a level the game was killed in, over everything else of the menu.

void build_continue_offer(Engine& e, Menu& m) {
    SceneObject& panel = screen_panel(e, *m.canvas, "ContinuePanel", dim);
    SceneObject& card = overlay_card(e, panel, "ContinueCard", {640.0f, 360.0f}, "WELCOME BACK");
    // On an object of its own, so the component does not depend on the panel, which is hidden at
    // the end of this builder.
    auto& offer = e.create("ContinueOffer").add<ContinueOffer>();
    // Needs build_main_menu() to have run, since the pointer is dereferenced here.
    offer.MainMenuPannel = *m.main_panel;
    offer.ContinuePanel = panel;
    offer.click = m.click;
    offer.ContinueText = label(e, card, "ContinueText", "Continue level", 40.0f, {0.5f, 0.0f}, {0.5f, 0.0f},
                               {0.0f, 100.0f}, {560.0f, 56.0f});
    label(e, card, "ContinueNote", "It goes on paused, where it stopped.", 26.0f, {0.5f, 0.0f}, {0.5f, 0.0f},
          {0.0f, 162.0f}, {560.0f, 40.0f}, soft_text, false);
    bind(text_button(e, card, "ContinueYesButton", "CONTINUE", 34.0f, {0.5f, 1.0f}, {0.5f, 1.0f}, {-140.0f, -32.0f},
                     {250.0f, 84.0f}, green),
         offer, "ContinueLevel", [](ContinueOffer& t) { t.ContinueLevel(); });
    // Escape and B decline the offer through DeclineLevel(), the same as a press on NO.
    bind(answers_back(text_button(e, card, "ContinueNoButton", "NO", 34.0f, {0.5f, 1.0f}, {0.5f, 1.0f},
                                  {140.0f, -32.0f}, {250.0f, 84.0f}, red)),
         offer, "DeclineLevel", [](ContinueOffer& t) { t.DeclineLevel(); });
    panel.hide();
}

// The loading screen.

void build_loading(Engine& e, Menu& m) {
    // Alpha 1 makes this panel opaque, so whatever the scene and the other panels show behind it
    // stays covered.
    SceneObject& panel = screen_panel(e, *m.canvas, "LoadingPannel", {0.07f, 0.10f, 0.20f, 1.0f});
    m.loading_panel = &panel;
    box(e, panel, "LoadingGlow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -40.0f}, {560.0f, 560.0f},
        {0.25f, 0.45f, 0.85f, 0.12f}, Shape::circle);
    box(e, panel, "LoadingRing", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -40.0f}, {420.0f, 420.0f},
        {1.0f, 0.78f, 0.18f, 0.25f}, Shape::ring);
    label(e, panel, "LoadingTitle", "NEW QUENDRAL", 76.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -80.0f},
          {1000.0f, 90.0f});
    label(e, panel, "LoadingSubtitle", "AIRPORT", 52.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -6.0f}, {1000.0f, 64.0f},
          gold);
    label(e, panel, "LoadingText", "LOADING...", 26.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 118.0f}, {600.0f, 34.0f},
          soft_text);
    SceneObject& track = box(e, panel, "LoadingTrack", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 158.0f}, {640.0f, 24.0f},
                             {0.02f, 0.04f, 0.10f, 1.0f}, Shape::rounded, 12.0f);
    track.get<Image>()->outline = {1.0f, 1.0f, 1.0f, 0.2f};
    SceneObject& fill_obj = e.create("LoadingFill", &track);
    // Inset by 3 on each side of a track of 640 by 24, so the full bar measures 634 by 18 and its
    // corner radius is 9, half its height.
    fill(fill_obj, 3.0f);
    // Sits on the panel itself, so that showing the panel is what starts the bar again from empty.
    auto& bar = panel.add<LoadingProgressBar>();
    bar.bar = image(fill_obj, gold, Shape::rounded, 9.0f);
    // Taken from the controller's own two delays, so the bar keeps pace with the wait it stands
    // for when either is changed. A number written here would drift away from them.
    bar.seconds = static_cast<float>(MainMenuManager::banner_delay + MainMenuManager::menu_delay);
    // This builder does not hide its panel at the end. Its handle goes to both MainMenuManager and
    // LevelSelection.
    label(e, panel, "LoadingTip", "Tip: line up with the runway's centre line before you touch down.", 22.0f,
          {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -66.0f}, {1100.0f, 30.0f}, soft_text, false);  // over the 50-px banner
}

}  // namespace

// Seven prizes rising from 100 to 1000, 2750 in all. The credit callback in build_game_menu()
// receives only the amount and names "Coins" itself, so an entry of another kind would need a
// change there as well.
DailyRewardCalendar::Prizes menu_daily_prizes() {
    return {{{100, "Coins"},
             {150, "Coins"},
             {200, "Coins"},
             {300, "Coins"},
             {400, "Coins"},
             {600, "Coins"},
             {1000, "Coins"}}};
}

void build_game_menu(Engine& e) {
    // The list is a local: the builders take it by reference and copy the prices and names they
    // keep. Both prepare calls come before build_world(), which asks for each plane's body mesh.
    const PlaneList planes = shipped_planes([&e](const std::string& line) { e.log_warning(line); });
    prepare_plane_models(planes);
    prepare_gameplay_world(planes);
    Menu m;

    // The run-long objects: kept across loads; the copies later visits bring remove themselves.
    make_sounds_manager(e, menu_music);
    make_url_manager(e);
    make_time_management(e);
    e.create("FPS60").add<FPS60>();

    build_world(e, planes, m);

    // Made before any panel, because each builder copies m.click into its component. A builder
    // that ran earlier would keep an empty ref even after m.click was set.
    SceneObject& click_obj = e.create("ClickSound");
    auto& click = click_obj.add<SoundSource>();
    click.clip = "click";
    m.click = click;

    SceneObject& canvas = e.create("MenuCanvas");
    canvas.add<Canvas>();
    m.canvas = &canvas;
    // The level panel is made before the controller, so its set-up (which registers it and sets
    // the buttons) runs at the scene's start, before the controller's set-up hides it.
    build_level_panel(e, m);
    SceneObject& quality_obj = e.create("QualitySettings");
    auto& quality = quality_obj.add<SettingPanel>();
    // Created before the screens because their buttons are bound to it, although its own handles
    // can be filled only after them. This works because set-up runs at the scene's start, when the
    // whole wiring is done.
    SceneObject& manager_obj = e.create("MenuManager");
    auto& mm = manager_obj.add<MainMenuManager>();

    // The order of these calls is also the drawing order on the canvas. build_hangar() uses the
    // plane handles from build_world(), and the loading screen comes after the menu's panels so
    // that it covers them.
    build_main_menu(e, mm, m);
    build_hangar(e, mm, planes, m);
    build_mode_panel(e, mm, m);
    build_type_panel(e, m);
    build_settings(e, mm, quality, m);
    build_exit(e, mm, m);
    const DailyRewardPanels daily = build_daily_reward_panels(e, canvas, menu_daily_prizes());
    // Captures the engine by reference, so the engine must outlive the rewards component. The
    // callback gets only an amount; the kind of prize is fixed here.
    daily.rewards->credit = [&e](int amount) { credit_daily_prize(e, amount, "Coins"); };
    daily.rewards->badge = *m.daily_badge;
    daily.rewards->click = m.click;
    m.daily_panel = daily.panel;
    m.daily_panel02 = daily.panel02;
    build_loading(e, m);
    make_ads_manager(e, canvas);
    build_continue_offer(e, m);  // above everything: the first thing a returning player answers

    // The hangar goes on to the mode panel; the mode panel to the weather; the weather to the levels.
    PlaneSelection& hangar = *m.hangar_panel->get<PlaneSelection>();
    hangar.ModePannel = *m.mode_panel;
    // Despite its name this handle gets the weather panel: the weather choice stands between the
    // mode and the levels. Pointing it at the level panel would skip that step.
    m.mode_panel->get<ModeHandeling>()->LevelSelectPannel = *m.type_panel;
    GameType& types = *m.type_panel->get<GameType>();
    // GameType gets both of its neighbours, the levels that follow it and the modes that precede
    // it, since its panel has a back button as well as the choices.
    types.levelSelectiom = *m.level_panel;
    types.modeSelectioon = *m.mode_panel;
    LevelSelection& levels = *m.level_panel->get<LevelSelection>();
    levels.LoadingPannel = *m.loading_panel;
    levels.ModePannel = *m.mode_panel;

    // From here the controller gets handles to what the builders made. Every pointer is
    // dereferenced, so this block must stay after all the builders, and a new screen needs both a
    // field in Menu and a line here.
    mm.Enviroment = *m.enviroment;
    mm.Enviroment02 = *m.enviroment02;
    mm.SoundOn = *m.sound_on;
    mm.SoundOff = *m.sound_off;
    mm.LoadingPannel = *m.loading_panel;
    mm.MainMenuPannel = *m.main_panel;
    mm.ExitPannel = *m.exit_panel;
    mm.LevelSelectionPanel = *m.level_panel;
    mm.PlaneSelectionPanel = *m.hangar_panel;
    mm.ModeSelectionPannel = *m.mode_panel;
    mm.DailyRewardPanel = *m.daily_panel;
    mm.DailyRewardPanel02 = *m.daily_panel02;
    mm.SettingPanel = *m.setting_panel;
    mm.mainmenuCamera = *m.main_camera;
    mm.planeSelectionCamera = *m.plane_camera;
    mm.click = m.click;
    mm.SoundSlider = m.sound_slider;
    // Both cameras start hidden, and MainMenuManager, which holds their handles, has to show the
    // one it wants. They are hidden only after the handles have been taken, with the rest of the
    // wiring complete.
    m.main_camera->hide();
    m.plane_camera->hide();
}

}  // namespace nq
