/*
 * Builds a fresh request from the stored consent: one branch adds birthday, child flag and rating,
 * the other just npa=1, Google's non-personalised switch.
 */
#include "ads/ad_consent.h"

#include "session/saved_state.h"

namespace nq {

AdRequest consent_ad_request(const PrefStore& store) {
    AdRequest request;
    if (saved::read(store, saved::Gdpr) == consent_personalised) {
        request.birthday = AdDate{1985, 1, 1};
        request.child_directed = ChildDirected::no;
        request.extras.emplace("max_ad_content_rating", "MA");
    } else {
        request.extras.emplace("npa", "1");
    }
    return request;
}

}  // namespace nq
