#pragma once
// CashCounter: the balance on the driving screen. It shows "TotalCash" as it stands and, each
// time the balance rises (a coin), a "+500" or "+300" that rises from the truck and fades.
//
// Scene fields: amount (the Text that shows the balance), popup (the Text of the rising
// amount, saved hidden; its rect is moved to the truck and slid up), popupSeconds (how long a
// rise lasts, scaled game time), rise (canvas pixels it climbs).

#include <cstdint>

#include "platform/engine/behaviour.h"

namespace hr {

class Text;

class CashCounter : public Behaviour {
  public:
    Ref<Text> amount;
    Ref<Text> popup;
    float popupSeconds = 1.2f;
    float rise = 90.0f;

    void start() override;
    void update() override;
    std::string validate() const override;

  private:
    void showBalance(int cash);
    void startPopup(int gained);
    void movePopup();

    int shown_ = 0;
    std::uint64_t readAt_ = 0;  ///< the store revision `shown_` was read at (0: never)
    double popupAge_ = -1.0;    ///< seconds since the rise began; below 0 when none runs
    Vec2 popupFrom_;            ///< where the rise starts, canvas pixels
};

}  // namespace hr
