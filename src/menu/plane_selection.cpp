/*
 * Runs the hangar around PlaneCounter, one index shared by the models, the prices and the
 * ownership keys. The browse buttons move it within the range of Planes; ShowPlane then puts that
 * model on the stand, stores the index as the selection and offers either the price and buy button
 * or the select button. A purchase takes the coins and sets the plane's key in one transaction.
 */
#include "menu/plane_selection.h"

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "session/saved_state.h"

#include <algorithm>
#include <limits>

namespace nq {

namespace {

void show(const ObjectHandle& h) {
    if (h.alive()) h->show();
}

void hide(const ObjectHandle& h) {
    if (h.alive()) h->hide();
}

void set_text(const ObjectHandle& h, const std::string& text) {
    if (!h.alive()) return;
    if (auto* label = h->get<TextLabel>()) label->text = text;
}

}  // namespace

// The order of plane_keys() fixes which index owns which key, so Planes and plane_price have to
// follow that order too.
PlaneSelection::PlaneSelection() {
    for (const auto& key : saved::plane_keys()) plane_data.emplace_back(key.name);
}

// A key never written reads as 0, which means not owned; so does an index without a key.
bool PlaneSelection::Owned(int plane) const {
    if (plane < 0 || plane >= static_cast<int>(plane_data.size())) return false;
    return engine().prefs().get_int(plane_data[static_cast<std::size_t>(plane)], 0) != 0;
}

// A plane without a price can never be afforded (the lists are the scene's to keep equal).
int PlaneSelection::Price(int plane) const {
    if (plane < 0 || plane >= static_cast<int>(plane_price.size())) return std::numeric_limits<int>::max();
    return plane_price[static_cast<std::size_t>(plane)];
}

void PlaneSelection::ShowCash(int cash) {
    for (const ObjectHandle& text : TotalCashText) set_text(text, std::to_string(cash));
}

// The stand, PlaneCounter and the stored selection all restart at plane 0, so the stored choice
// matches the model on show.
void PlaneSelection::on_setup() {
    PrefStore& store = engine().prefs();
    hide(lessCash);
    ShowCash(saved::read(store, saved::TotalCash));
    PlaneCounter = 0;
    CashVal = 0;
    for (const ObjectHandle& plane : Planes) hide(plane);
    if (!Planes.empty()) show(Planes.front());
    hide(backBtn);
    hide(buyPlaneBtn);
    hide(priceBar);
    hide(priceBarText);
    if (!plane_data.empty()) store.set_int(plane_data.front(), 1);  // the first plane is always owned
    saved::write(store, saved::SelectIem, 0);
}

void PlaneSelection::ShowPlane() {
    for (const ObjectHandle& plane : Planes) hide(plane);
    if (PlaneCounter >= 0 && PlaneCounter < PlaneCount()) show(Planes[static_cast<std::size_t>(PlaneCounter)]);
    saved::write(engine().prefs(), saved::SelectIem, PlaneCounter);
    if (Owned(PlaneCounter)) {
        hide(priceBarText);
        hide(priceBar);
        hide(buyPlaneBtn);
        show(selectBtn);
    } else {
        // Set only for a plane not owned, so CashVal keeps an older price while an owned plane is
        // shown; PurchasePlane looks the price up again for itself.
        CashVal = Price(PlaneCounter);
        set_text(priceBarText, std::to_string(CashVal));
        show(priceBarText);
        show(priceBar);
        show(buyPlaneBtn);
        hide(selectBtn);
    }
}

// The arrows change only at the ends. With 4 planes, the step from 0 to 1 shows the back button
// and the step from 2 to 3 hides the next button. At the last plane the index stays put and the
// same plane is redrawn.
void PlaneSelection::ShowNextPlane() {
    ClickSoundPlayFunc();
    if (PlaneCounter < PlaneCount() - 1) ++PlaneCounter;
    ShowPlane();
    if (PlaneCounter == PlaneCount() - 1) hide(nextBtn);
    if (PlaneCounter == 1) show(backBtn);
}

// Mirrors ShowNextPlane: with 4 planes, the step from 3 to 2 shows the next button again and the
// step from 1 to 0 hides the back button.
void PlaneSelection::ShowPreviosPlane() {
    ClickSoundPlayFunc();
    if (PlaneCounter >= 1) --PlaneCounter;
    ShowPlane();
    if (PlaneCounter == PlaneCount() - 2) show(nextBtn);
    if (PlaneCounter == 0) hide(backBtn);
}

void PlaneSelection::PurchasePlane() {
    if (PlaneCounter < 0 || PlaneCounter >= static_cast<int>(plane_data.size())) return;  // no key: not for sale
    // A second press for a plane already bought ends here, before any coins are taken.
    if (Owned(PlaneCounter)) return;
    CashVal = Price(PlaneCounter);
    PrefStore& store = engine().prefs();
    if (saved::read(store, saved::TotalCash) < CashVal) {
        show(lessCash);
        defer("RemoveLessCoinImage", less_cash_seconds, &PlaneSelection::RemoveLessCoinImage);
        return;
    }
    const int plane = PlaneCounter;
    // The coins and the plane are one change: a kill in between cannot take one without the
    // other, and a store that refuses it now holds it and saves it whole later.
    store.transaction([&] {
        // This call takes the coins as well as updating the buttons, so it belongs inside the
        // transaction with the key.
        PurchaseSucess(CashVal);
        store.set_int(plane_data[static_cast<std::size_t>(plane)], 1);
    });
    store.flush();  // a quiet moment: the journal is folded back into the store
}

// Takes the coins but does not grant the plane; PurchasePlane sets the key beside it. A price of
// 300 is credited as -300, widened before the negation so that no int value can overflow. The
// balance shown is the one credit_coins returns.
void PlaneSelection::PurchaseSucess(int red_coin) {
    hide(priceBarText);
    hide(priceBar);
    hide(buyPlaneBtn);
    const int balance = saved::credit_coins(engine().prefs(), -static_cast<long long>(red_coin));
    show(selectBtn);
    ShowCash(balance);
}

void PlaneSelection::RemoveLessCoinImage() { hide(lessCash); }

void PlaneSelection::ShowNextPannel() {
    ClickSoundPlayFunc();
    show(ModePannel);
    hide(PlanePannel);
}

void PlaneSelection::ClickSoundPlayFunc() {
    if (SoundSource* sound = clickSound.get()) sound->play();
}

}  // namespace nq
