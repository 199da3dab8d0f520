// The hangar in the real menu scene: the first plane on a fresh install, browsing and its
// bounds, buying with exactly enough, one coin short, twice, and with the disk failing.
#include "menu/plane_selection.h"

#include "menu/menu_world.h"
#include "platform/store/temp_folder.h"
#include "platform/store/write_faults.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

using test::MenuWorld;

// Takes the hangar from a fresh store through browsing and buying, and compares what the widgets
// show with what the store holds. Browsing writes the plane on the stand to SelectIem, and a
// purchase takes the price from TotalCash and sets the plane's UnlockItem flag. Those flags count
// from 1 while Planes and plane_price count from 0, so plane 1 belongs to UnlockItem2. This helper
// reads an object's own flag, so the answer does not depend on the panel around it.
bool self(const ObjectHandle& h) { return h.alive() && h->shown_self(); }

// Gives the index of the plane on the stand, or -1 when none is shown. It goes through the whole
// list instead of stopping at the first hit, so that a second visible plane fails the test.
int shown_plane(const PlaneSelection& h) {
    int shown = -1;
    for (std::size_t i = 0; i < h.Planes.size(); ++i) {
        if (!self(h.Planes[i])) continue;
        EXPECT_EQ(shown, -1) << "two planes on the stand";
        shown = static_cast<int>(i);
    }
    return shown;
}

std::string price_text(const PlaneSelection& h) { return h.priceBarText->get<TextLabel>()->text; }
// Reads the first of the cash labels only, so the list must not be empty.
std::string cash_text(const PlaneSelection& h) { return h.TotalCashText.front()->get<TextLabel>()->text; }

// Expects a world that has not been started; anything the menu should load has to be in the store
// before this call. It returns the same world it was given.
MenuWorld& in_hangar(MenuWorld& w) {
    w.start_to_menu();
    w.tap("PlayButton");
    return w;
}

TEST(Hangar, FreshInstallShowsTheFirstPlaneOwnedAndReadyToGoOn) {
    MenuWorld w;
    in_hangar(w);
    PlaneSelection& h = w.hangar();
    EXPECT_EQ(h.Planes.size(), static_cast<std::size_t>(saved::plane_count()));
    EXPECT_EQ(shown_plane(h), 0);
    // The first plane is given by writing its flag, so it is owned by the same rule as a bought
    // one.
    EXPECT_EQ(w.store().get_int("UnlockItem1"), 1);
    EXPECT_EQ(saved::read(w.store(), saved::SelectIem), 0);
    EXPECT_FALSE(self(h.backBtn));
    EXPECT_TRUE(self(h.nextBtn));
    EXPECT_TRUE(self(h.selectBtn));
    EXPECT_FALSE(self(h.buyPlaneBtn) || self(h.priceBar) || self(h.priceBarText) || self(h.lessCash));
    EXPECT_EQ(cash_text(h), "0");
    w.tap("SelectPlaneButton");
    EXPECT_TRUE(w.shown(w.menu().ModeSelectionPannel));
    EXPECT_FALSE(w.shown(w.menu().PlaneSelectionPanel));
}

TEST(Hangar, BrowsingToAPlaneNotOwnedShowsItsPriceAndAlreadyStoresIt) {
    MenuWorld w;
    in_hangar(w);
    PlaneSelection& h = w.hangar();
    w.tap("NextPlaneButton");
    EXPECT_EQ(shown_plane(h), 1);
    // The selection is stored on browsing, before the plane is owned; hiding the select button is
    // what keeps the player from going on with it.
    EXPECT_EQ(saved::read(w.store(), saved::SelectIem), 1);
    EXPECT_TRUE(self(h.buyPlaneBtn) && self(h.priceBar) && self(h.priceBarText));
    EXPECT_FALSE(self(h.selectBtn)) << "only back to the main menu from here";
    EXPECT_EQ(price_text(h), std::to_string(h.plane_price[1]));
    EXPECT_EQ(h.CashVal, h.plane_price[1]);
    EXPECT_TRUE(self(h.backBtn));
    w.tap("PreviousPlaneButton");
    EXPECT_EQ(shown_plane(h), 0);
    EXPECT_TRUE(self(h.selectBtn));
    EXPECT_FALSE(self(h.buyPlaneBtn));
}

TEST(Hangar, BrowsingStopsAtBothEndsAndEachArrowHidesItselfThere) {
    MenuWorld w;
    in_hangar(w);
    PlaneSelection& h = w.hangar();
    const int last = saved::plane_count() - 1;
    // Stops one short of the end. With four planes last is 3, so two taps reach index 2 and the
    // tap after the check reaches 3.
    for (int i = 0; i < last - 1; ++i) w.tap("NextPlaneButton");
    EXPECT_TRUE(self(h.nextBtn));
    w.tap("NextPlaneButton");
    EXPECT_EQ(h.PlaneCounter, last);
    EXPECT_FALSE(self(h.nextBtn)) << "hidden on reaching the last plane";
    // Called directly, because w.tap refuses a hidden button.
    h.ShowNextPlane();  // a stray press at the end does not move
    EXPECT_EQ(h.PlaneCounter, last);
    EXPECT_EQ(shown_plane(h), last);
    w.tap("PreviousPlaneButton");
    EXPECT_EQ(h.PlaneCounter, last - 1);
    EXPECT_TRUE(self(h.nextBtn));
    // The counter is at last - 1 here, so this many taps bring it exactly to 0.
    for (int i = 0; i < last - 1; ++i) w.tap("PreviousPlaneButton");
    EXPECT_EQ(h.PlaneCounter, 0);
    EXPECT_FALSE(self(h.backBtn)) << "hidden on reaching the first plane";
    h.ShowPreviosPlane();
    EXPECT_EQ(h.PlaneCounter, 0);
    EXPECT_EQ(saved::read(w.store(), saved::SelectIem), 0);
}

TEST(Hangar, OneCoinShortShowsTheImageForTwoSecondsAndBuysNothing) {
    MenuWorld w;
    in_hangar(w);
    PlaneSelection& h = w.hangar();
    const int price = h.plane_price[1];
    saved::write(w.store(), saved::TotalCash, price - 1);
    w.tap("NextPlaneButton");
    w.tap("BuyPlaneButton");
    EXPECT_TRUE(self(h.lessCash));
    w.run(1.0);
    w.tap("BuyPlaneButton");  // a second press while the image is up
    // Ends just short of two seconds after the first press, so that the single step below crosses
    // the mark. Had the second press restarted the time, the image would stay until about three
    // seconds and the check after the step would fail.
    w.run(1.0 - 2 * MenuWorld::dt);
    EXPECT_TRUE(self(h.lessCash));
    w.game.step(1);
    EXPECT_FALSE(self(h.lessCash)) << "gone two seconds after the first press";
    EXPECT_EQ(w.cash(), price - 1);
    EXPECT_EQ(w.store().get_int("UnlockItem2"), 0);
    EXPECT_TRUE(self(h.buyPlaneBtn));
    EXPECT_FALSE(self(h.selectBtn));
}

TEST(Hangar, ExactBalanceBuysThePlaneAndASecondPressDoesNothing) {
    MenuWorld w;
    in_hangar(w);
    PlaneSelection& h = w.hangar();
    const int price = h.plane_price[1];
    // Exactly the price, so a comparison that asked for more than the price would fail here.
    saved::write(w.store(), saved::TotalCash, price);
    w.tap("NextPlaneButton");
    h.PurchasePlane();
    // No frame passes between the calls, so the second must see the plane as owned by itself.
    // Otherwise it would charge again or show the lessCash image.
    h.PurchasePlane();  // pressed twice quickly
    EXPECT_EQ(w.cash(), 0);
    EXPECT_EQ(w.store().get_int("UnlockItem2"), 1);
    EXPECT_FALSE(self(h.lessCash));
    EXPECT_FALSE(self(h.buyPlaneBtn) || self(h.priceBar) || self(h.priceBarText));
    EXPECT_TRUE(self(h.selectBtn));
    EXPECT_EQ(cash_text(h), "0");
    w.tap("SelectPlaneButton");
    EXPECT_EQ(saved::read(w.store(), saved::SelectIem), 1);
}

// The coins and the plane stay one change: the file holds neither while the disk refuses them,
// the player keeps both, and both land once it takes them.
TEST(Hangar, DiskRefusingThePurchaseHoldsItWholeUntilTheDiskTakesIt) {
    test::TempFolder folder;
    const auto file = folder / "prefs.db";
    auto faults = std::make_shared<WriteFaults>();
    auto store = PrefStore::open(file, {}, {faults});
    MenuWorld w;
    // The engine is pointed at the faulty store before the menu starts, so the hangar loads from
    // it and buys through it.
    w.engine().set_prefs(store.get());
    in_hangar(w);
    PlaneSelection& h = w.hangar();
    const int price = h.plane_price[1];
    saved::write(*store, saved::TotalCash, price + 50);
    w.tap("NextPlaneButton");
    // Set only after the coins were written, so the file holds price + 50 and the purchase is the
    // first change to be refused.
    faults->fail_after(0);
    w.tap("BuyPlaneButton");
    // The running game reads the new state at once: price + 50 less the price leaves 50.
    EXPECT_EQ(store->get_int("TotalCash"), 50);
    EXPECT_EQ(store->get_int("UnlockItem2"), 1);
    EXPECT_FALSE(self(h.buyPlaneBtn));
    EXPECT_TRUE(self(h.selectBtn));
    EXPECT_EQ(cash_text(h), "50");
    {
        // A second store on the same file shows what really reached the disk, which is the state
        // before the purchase.
        auto on_disk = PrefStore::open(file, {});
        EXPECT_EQ(on_disk->get_int("TotalCash"), price + 50);
        EXPECT_EQ(on_disk->get_int("UnlockItem2"), 0);
    }
    faults->heal();
    EXPECT_TRUE(store->retry());
    // The engine holds a plain pointer, so it goes back to the world's own store before this one
    // is destroyed.
    w.engine().set_prefs(&w.store());
    store.reset();
    // Opened afresh after the first store is gone, so these values can only come from the file.
    auto reopened = PrefStore::open(file, {});
    EXPECT_EQ(reopened->get_int("TotalCash"), 50);
    EXPECT_EQ(reopened->get_int("UnlockItem2"), 1);
}

TEST(Hangar, CoinsEarnedElsewhereShowAfterTheNextPurchase) {
    MenuWorld w;
    saved::write(w.store(), saved::TotalCash, 1000);
    in_hangar(w);
    PlaneSelection& h = w.hangar();
    EXPECT_EQ(cash_text(h), "1000");
    saved::write(w.store(), saved::TotalCash, 1500);  // a video paid meanwhile
    // The label is not refreshed by a write to the store; the purchase below does that.
    EXPECT_EQ(cash_text(h), "1000");
    w.tap("NextPlaneButton");
    w.tap("BuyPlaneButton");
    // The sum starts from the stored 1500, not from the 1000 still on the label.
    EXPECT_EQ(cash_text(h), std::to_string(1500 - h.plane_price[1]));
    EXPECT_EQ(w.cash(), 1500 - h.plane_price[1]);
}

}  // namespace
}  // namespace nq
