#pragma once
// Ads lay out on a 1280x720 screen; the game's screen may be wider (21:9) or taller (a portrait
// window). An ad that touches an edge keeps to that edge, one that spans the screen spans it
// still, and one in between keeps its place in proportion; sizes stay in reference pixels.
#include "platform/ads_service/ad_layout.h"

namespace nq {

// Where an ad's rect lies on a screen of `screen` reference pixels.
AdRect ad_rect_on_screen(const AdRect& rect, glm::vec2 screen);

}  // namespace nq
