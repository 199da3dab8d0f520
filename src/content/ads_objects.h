#pragma once
// The objects of the advertising, rewards and links code, as the scene builders place them.
// Each returns the object that carries the behaviour.
namespace nq {

class Engine;
class SceneObject;

// Ad unit names of the local ads service's test ads.
inline constexpr const char* menu_banner_unit = "nq-test-banner-menu";
inline constexpr const char* top_banner_unit = "nq-test-banner-top";
inline constexpr const char* interstitial_unit = "nq-test-interstitial";
inline constexpr const char* rewarded_unit = "nq-test-rewarded";

// The ads manager (kept across loads) with two banner slots (0: the menu's bottom banner, 1: an
// adaptive banner at the top), its ad units and the notice "Ad may appear" on a dim full-screen
// panel. The notice sits in a canvas of its own under the manager, drawn above `ui_canvas`, so it
// lives as long as the manager does. A copy placed by a later visit of the same scene removes
// itself, so scene code reaches the manager through AdsManager::Instance, never this object.
SceneObject& make_ads_manager(Engine& engine, SceneObject& ui_canvas);

// The link manager with the game's store and privacy addresses (kept across loads).
SceneObject& make_url_manager(Engine& engine);

// The daily-bonus clock (kept across loads).
SceneObject& make_time_management(Engine& engine);

// The menu's coin display, top right of `canvas`: coin icon, balance and a "+" button that opens
// the pop-up "Watch a video to get 500 coins" with Watch and Close buttons.
SceneObject& make_coin_reward(Engine& engine, SceneObject& canvas);

}  // namespace nq
