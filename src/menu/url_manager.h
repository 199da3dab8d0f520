#pragma once
// Opens the game's three outside pages in the device's handler: this app's store page (to rate
// it), the studio's page in the same store (more games) and the privacy policy. One for the run.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>

namespace nq {

class URLManager final : public Behaviour {
public:
    static Ref<URLManager> Instance;  // the run's link manager
    std::string storeBaseAddress;     // scheme and host of the store's web front, "https://..."
    std::string developerPageName;    // the studio's key in the store
    std::string privacySiteAddress;   // scheme and host of the site with the privacy policy
    std::string privacyPageName;      // last path element of the privacy policy page

    void rateUS();
    void moreGames();
    void PrivacyPolicy();

private:
    void on_create() override;
};

}  // namespace nq
