#pragma once
// Every ad request carries the player's stored consent choice: personalised ads only when "Gdpr"
// reads exactly "ShowRelevant" (case counts); anything else asks for non-personalised ads.
#include "platform/ads_service/ad_request.h"
#include "platform/store/pref_store.h"

namespace nq {

inline constexpr const char* consent_personalised = "ShowRelevant";

AdRequest consent_ad_request(const PrefStore& store);

}  // namespace nq
