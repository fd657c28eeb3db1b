#pragma once
// The two shop screens: the driver garage (scene "PlayerGarage", GarageCharacter) and the
// vehicle garage (scene "Garage", Garage). One mechanism: each shows one entry at a time with
// its figures panel, sells entries for "TotalCash", and hands the entry on show on as
// the current selection through its class-wide `_index`.
//
// The two differ only by their row of the table in garage.cpp:
//
//   class            play waits, then loads        GarageBack loads   _index carries
//   Garage           0.5 s, "ModeSelections"       "PlayerGarage"     the selected vehicle
//   GarageCharacter  2 s, "Garage"                 "MainMenu"         the selected driver
//
// Ownership is one key family for both: entry i is owned when "Bus" + i holds exactly 1, so
// buying driver 2 also makes vehicle 2 owned and the other way round.
//
// The scene gives `specifications` and `VehiclePrice` an entry for every entry of `Vehicle`
// (haulroad --check-scenes verifies it); at run time a missing entry skips that one action
// with one warning. `Panel` entries 0 and 1 are expected to be `CashLowPanel` and `BuyPanel`,
// so that `ok` closes what `Buy` opened.

#include <vector>

#include "platform/engine/behaviour.h"

namespace hr {

class Text;

/// What tells one garage from the other.
struct GarageTraits {
    /// Scaled game time between play and the load, in seconds.
    double playWaitSeconds;
    /// The scene that play goes on to.
    const char* playScene;
    /// The scene that GarageBack returns to.
    const char* backScene;
    /// The class-wide `_index` of the garage's class.
    int* index;
};

class GarageShop : public Behaviour {
  public:
    /// Message panels: entry 0 the cash-low panel, entry 1 the purchase panel.
    ObjectTable Panel;
    /// The entries on offer (the drivers in the driver garage), one model object each.
    ObjectTable Vehicle;
    /// The figures panel of each entry.
    ObjectTable specifications;
    /// The price of each entry, in cash (never negative).
    std::vector<int> VehiclePrice;
    /// Shown while the entry on show is not owned.
    ObjectRef BuyButton;
    /// Shown while the entry on show is owned.
    ObjectRef SelectButton;
    /// Hidden by ok.
    ObjectRef CashLowPanel;
    /// Hidden by ok.
    ObjectRef BuyPanel;
    /// Shown by play.
    ObjectRef loadingpanel;
    /// Shown while the entry on show is not owned.
    ObjectRef lockimage;
    /// The cash balance, "TotalCash".
    Ref<Text> TotalPrice;
    /// The price of the entry on show, or "0" when it is owned.
    Ref<Text> Price;

    /// Every visit starts at entry 0: index 0, the screen kept awake, time scale 1, the
    /// balance, a refresh, then the purchase rule for entry 0.
    void start() override;
    /// Refreshes the screen for the entry on show: price or "0", buy or select button, lock,
    /// balance, and only that entry's model and figures panel shown.
    void SetVehicle();
    /// Buys the entry on show when it is not owned and the balance covers its price (the
    /// purchase panel), else shows the cash-low panel when too little cash; then refreshes.
    void Buy();
    /// The next entry, from the last back to the first; then refreshes.
    void next();
    /// The entry before, stopping at the first; then refreshes.
    void Previous();
    /// Hides CashLowPanel and BuyPanel.
    void ok();
    /// Starts a run of the loading phase; ownership is not looked at.
    void play();
    /// A new, unstarted run: show loadingpanel, wait, load the next screen.
    Phase loading();
    /// Loads the screen before at once; `_index` keeps its value.
    void GarageBack();
    /// Hides every entry of Vehicle.
    void DisableAllVehicle();
    /// Hides the figures panels at the indices of Vehicle.
    void DisableAllSpecifications();

    /// Refuses negative prices when the scene is loaded.
    std::string validate() const override;

  protected:
    explicit GarageShop(const GarageTraits& traits) : traits_(traits) {}

  private:
    int& index() const { return *traits_.index; }
    bool owned(int i) const;
    /// The price of entry `i`, or nullptr (with one warning) when the scene gives none.
    const int* priceOf(int i);
    void setText(const Ref<Text>& field, const std::string& value);

    const GarageTraits& traits_;
};

/// The vehicle garage.
class Garage final : public GarageShop {
  public:
    Garage();
    /// The selected vehicle: 0 at process start and at every start of the vehicle garage.
    static int _index;
};

/// The driver garage.
class GarageCharacter final : public GarageShop {
  public:
    GarageCharacter();
    /// The selected driver: 0 at process start and at every start of the driver garage.
    static int _index;
};

}  // namespace hr
