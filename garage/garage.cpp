/*
 * Runs a shop screen that shows one entry at a time, sells it against the stored cash balance and
 * leaves its index behind for later scenes. Two thin classes share one base and differ by a
 * constant row of traits, through which the base reaches the index of the class it runs as.
 * Browsing changes the index and buying changes the store; both then call SetVehicle, which
 * redraws the screen from the two. Leaving goes either straight back or through a timed loading
 * phase.
 */
#include "garage/garage.h"

#include <optional>
#include <string>

#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/ui/text.h"
#include "shell/progress.h"

namespace hr {

int Garage::_index = 0;
int GarageCharacter::_index = 0;

namespace {

// The base keeps a reference to its row, not a copy, so the rows have to live as long as the
// garages do; at namespace scope they last for the whole program.
const GarageTraits kVehicleGarage{0.5, "ModeSelections", "PlayerGarage", &Garage::_index};
const GarageTraits kDriverGarage{2.0, "Garage", "MainMenu", &GarageCharacter::_index};

}  // namespace

Garage::Garage() : GarageShop(kVehicleGarage) {}
GarageCharacter::GarageCharacter() : GarageShop(kDriverGarage) {}

void GarageShop::start() {
    index() = 0;
    engine().setSleepTimeout(SleepTimeout::Never);
    // The wait in loading counts scaled game time, so at a time scale of 0 play would never get
    // past its loading panel.
    engine().setTimeScale(1);
    setText(TotalPrice, std::to_string(engine().store().getInt(kTotalCash)));
    // No "Vehicle" + i keys are written: nothing reads them, ownership is "Bus" + i alone, and
    // no saved file relies on them.
    SetVehicle();
    // This can make a sale with no button pressed: with a balance of 0 and a price of 0 for entry
    // 0, the cash is not too little, so the entry becomes owned and the purchase panel opens.
    Buy();
}

bool GarageShop::owned(int i) const {
    return engine().store().getInt(familyKey(kBusFamily, i)) == 1;
}

// A pointer rather than a value, so that "no price given" stays distinct from a price of 0. It
// points into VehiclePrice and holds only while that vector is unchanged.
const int* GarageShop::priceOf(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= VehiclePrice.size()) {
        warnMissing("VehiclePrice[" + std::to_string(i) + "]");
        return nullptr;
    }
    return &VehiclePrice[static_cast<std::size_t>(i)];
}

// `field` comes by reference because its address tells the warning which member is missing; a copy
// would have another address.
void GarageShop::setText(const Ref<Text>& field, const std::string& value) {
    if (field == nullptr) {
        warnMissingField(&field);
        return;
    }
    field->setText(value);
}

void GarageShop::SetVehicle() {
    const int i = index();
    if (owned(i)) {
        setText(Price, "0");
        hide(BuyButton);
        hide(lockimage);
        show(SelectButton);
    } else {
        if (const int* price = priceOf(i)) setText(Price, std::to_string(*price));
        show(BuyButton);
        show(lockimage);
        hide(SelectButton);
    }
    setText(TotalPrice, std::to_string(engine().store().getInt(kTotalCash)));
    // Hide all, then show one: the other order would hide the entry on show again.
    DisableAllVehicle();
    DisableAllSpecifications();
    show(entry(Vehicle, i), "the entry on show");
    show(entry(specifications, i), "the figures panel on show");
}

void GarageShop::Buy() {
    const int i = index();
    if (!owned(i)) {
        if (const int* price = priceOf(i)) {
            Store& store = engine().store();
            // A balance that cannot be read buys nothing (the read is logged), so a passing
            // I/O error cannot write a made-up balance over the stored one.
            const std::optional<int> cash = store.readInt(kTotalCash);
            // A balance equal to the price is enough: 500 against 500 sells and leaves 0, while
            // 300 against 500 opens the cash-low panel and writes nothing.
            if (cash && *cash < *price) {
                show(entry(Panel, 0), "the cash-low panel");
            } else if (cash) {
                // Prices are never negative (validate), so the balance stays at 0 or above. The
                // cash and the ownership are saved as one act: a kill keeps both or neither.
                const std::string bus = familyKey(kBusFamily, i);
                if (store.setInts({{kTotalCash, *cash - *price}, {bus, 1}}))
                    show(entry(Panel, 1), "the purchase panel");
            }
        }
    }
    // Runs after a refusal as well as a sale; after a sale it reads the new ownership and balance
    // back from the store, which swaps the buttons.
    SetVehicle();
}

void GarageShop::next() {
    const int n = static_cast<int>(Vehicle.size());
    // With 3 entries, index 2 goes to 0. The count is a signed int so that an empty Vehicle gives
    // 0 < -1, which is false, and the index stays 0.
    if (index() < n - 1)
        ++index();
    else
        index() = 0;
    SetVehicle();
}

void GarageShop::Previous() {
    if (index() > 0) --index();
    SetVehicle();
}

void GarageShop::ok() {
    hide(CashLowPanel);
    hide(BuyPanel);
}

void GarageShop::play() {
    startPhase(loading());
}

Phase GarageShop::loading() {
    // Shown before the wait, so the panel is up for the whole of it.
    show(loadingpanel);
    co_await wait(traits_.playWaitSeconds);
    engine().loadScene(traits_.playScene);
}

void GarageShop::GarageBack() {
    engine().loadScene(traits_.backScene);
}

void GarageShop::DisableAllVehicle() {
    for (GameObject* v : Vehicle) hide(v, "an entry of Vehicle");
}

void GarageShop::DisableAllSpecifications() {
    // Counts by Vehicle, not by specifications: with 4 entries and 5 panels, the last panel is
    // left as it was.
    for (int i = 0; i < static_cast<int>(Vehicle.size()); ++i)
        hide(entry(specifications, i), "a figures panel");
}

std::string GarageShop::validate() const {
    // Buy relies on this, since subtracting a negative price would raise the balance. The first
    // bad entry is the one reported; an empty string means no complaint.
    for (std::size_t i = 0; i < VehiclePrice.size(); ++i)
        if (VehiclePrice[i] < 0)
            return "VehiclePrice[" + std::to_string(i) + "] is " + std::to_string(VehiclePrice[i]) +
                   "; a price is 0 or more";
    return {};
}

namespace {

template <class T>
void registerGarage(Registry& registry, const char* name) {
    using Objects = ObjectTable;
    registry.add<T>(name)
        .template field<Objects>("Panel", &T::Panel)
        .template field<Objects>("Vehicle", &T::Vehicle)
        .template field<Objects>("specifications", &T::specifications)
        .template field<std::vector<int>>("VehiclePrice", &T::VehiclePrice)
        .template field<ObjectRef>("BuyButton", &T::BuyButton)
        .template field<ObjectRef>("SelectButton", &T::SelectButton)
        .template field<ObjectRef>("CashLowPanel", &T::CashLowPanel)
        .template field<ObjectRef>("BuyPanel", &T::BuyPanel)
        .template field<ObjectRef>("loadingpanel", &T::loadingpanel)
        .template field<ObjectRef>("lockimage", &T::lockimage)
        .template field<Ref<Text>>("TotalPrice", &T::TotalPrice)
        .template field<Ref<Text>>("Price", &T::Price)
        .op("SetVehicle", &T::SetVehicle)
        .op("Buy", &T::Buy)
        .op("next", &T::next)
        .op("Previous", &T::Previous)
        .op("ok", &T::ok)
        .op("play", &T::play)
        .op("GarageBack", &T::GarageBack)
        .op("DisableAllVehicle", &T::DisableAllVehicle)
        .op("DisableAllSpecifications", &T::DisableAllSpecifications)
        .phase("loading", &T::loading);
    // `_index` is declared in each garage class and not in the base, so the two registrations hand
    // over separate variables.
    registry.addSelection(name, &T::_index);
}

}  // namespace

HR_REGISTER_COMPONENT(GarageShop) {
    registerGarage<Garage>(registry, "Garage");
    registerGarage<GarageCharacter>(registry, "GarageCharacter");
}

}  // namespace hr
