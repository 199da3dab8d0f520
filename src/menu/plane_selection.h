#pragma once
// The hangar: one plane at a time on the stand, browsed with next and previous; a plane not
// owned shows its price and a buy button, an owned one the select button that goes on to the
// mode panel. The plane shown last is the one the flight uses ("SelectIem").
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"

#include <string>
#include <vector>

namespace nq {

class PlaneSelection final : public Behaviour {
public:
    static constexpr double less_cash_seconds = 2.0;  // game seconds the not-enough-coins image stays

    PlaneSelection();

    std::vector<int> plane_price;             // coins, in the order of Planes
    std::vector<std::string> plane_data;      // ownership key of each plane index (fixed)
    std::vector<ObjectHandle> Planes;         // the models, in browsing order; one is shown
    std::vector<ObjectHandle> TotalCashText;  // every text of the hangar that shows the balance
    ObjectHandle nextBtn, backBtn;
    ObjectHandle selectBtn;    // shown only for an owned plane
    ObjectHandle buyPlaneBtn;  // shown only for a plane not owned
    ObjectHandle priceBar;
    ObjectHandle priceBarText;  // carries the TextLabel with the price
    ObjectHandle ModePannel;
    ObjectHandle PlanePannel;
    ObjectHandle lessCash;  // the not-enough-coins image
    int PlaneCounter = 0;   // index of the shown plane
    int CashVal = 0;        // price of the shown plane, when it is not owned
    Ref<SoundSource> clickSound;

    void ShowNextPlane();
    void ShowPreviosPlane();
    // Buys the shown plane when the balance covers its price; a balance equal to it is enough.
    void PurchasePlane();
    void PurchaseSucess(int red_coin);
    void RemoveLessCoinImage();
    void ShowNextPannel();
    void ClickSoundPlayFunc();

    bool Owned(int plane) const;

private:
    void on_setup() override;
    void ShowPlane();
    void ShowCash(int cash);
    int Price(int plane) const;
    int PlaneCount() const { return static_cast<int>(Planes.size()); }
};

}  // namespace nq
