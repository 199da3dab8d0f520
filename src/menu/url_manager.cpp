#include "menu/url_manager.h"

#include "platform/core/app_services.h"
#include "platform/core/engine.h"

#include <string_view>

namespace nq {

Ref<URLManager> URLManager::Instance;

namespace {

// An app identifier is a package name (letters, digits, '.', '_'), which passes unchanged; any
// other byte is percent-encoded, so an identifier can never add to or cut short the address.
std::string query_value(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0f];
        }
    }
    return out;
}

}  // namespace

void URLManager::on_create() {
    if (URLManager* live = Instance.get(); live && live != this && &live->engine() == &engine()) {
        object().destroy();  // its scene was loaded again: the first one stays
        return;
    }
    Instance = this;
    object().keep_across_loads();
}

void URLManager::rateUS() {
    engine().app().open_url(storeBaseAddress +
                            "/store/apps/details?id=" + query_value(engine().app().app_identifier()));
}

void URLManager::moreGames() {
    engine().app().open_url(storeBaseAddress + "/store/apps/developer?id=" + developerPageName);
}

void URLManager::PrivacyPolicy() { engine().app().open_url(privacySiteAddress + "/view/" + privacyPageName); }

}  // namespace nq
