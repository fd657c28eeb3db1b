/*
 * Follows one run and, at its end, rates it, saves it and shows the result. RunRecord::update()
 * counts coins, driving time and bumps until the run is finished. saveRun() finds the scene's
 * record, calls finish() for the summary, saves the bests along with the mission's own writes, and
 * then presents the panel. A record finishes once; later calls to saveRun() only write what they
 * were given.
 */
#include "missions/run_record.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "hud/run_panel.h"
#include "missions/level_bests.h"
#include "missions/mission_shell.h"
#include "missions/routers.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics_world.h"
#include "shell/progress.h"

namespace hr {

namespace {

/// Coins of a tag shown under `root` (the root included).
int countShown(const GameObject& root, const std::string& tag) {
    // activeInScene() is false below a hidden parent, so whole hidden branches can be skipped in
    // the loop.
    int n = root.activeInScene() && root.tag() == tag ? 1 : 0;
    for (const auto& child : root.children())
        if (child->activeInScene()) n += countShown(*child, tag);
    return n;
}

/// What a coin of `tag` pays, as the truck's routers pay it.
int coinValue(const std::string& tag) {
    // Takes the first row that pays for the tag: 500 for "props", 300 for "animals". A tag that no
    // router pays for is worth 0.
    for (const RouterInfo* router : routerInfos())
        for (const RouterRow& row : router->rows)
            if (row.tag == tag && row.cash != 0) return row.cash;
    return 0;
}

// Depth first, an object before its children, so the first record met wins. Hidden objects are
// searched too.
RunRecord* findIn(GameObject& object) {
    if (auto* record = object.getComponent<RunRecord>()) return record;
    for (const auto& child : object.children())
        if (RunRecord* found = findIn(*child)) return found;
    return nullptr;
}

}  // namespace

std::string LevelRating::validate() const {
    if (!(parSeconds > 0.0f)) return "a LevelRating needs parSeconds above 0";
    return {};
}

std::string RunRecord::validate() const {
    if (!ratingRuleNamed(rule)) return "a RunRecord's rule is \"coins\" or \"par\", not \"" + rule + "\"";
    // finish() reads `cargoNames` with the index of `coinTags`, so the two lists must have equal
    // length.
    if (coinTags.size() != cargoNames.size()) return "a RunRecord needs one cargo name per coin tag";
    return {};
}

std::string RunRecord::levelKey() const {
    if (Manager == nullptr) return {};
    return familyKey(bestsFamily(Manager->mode()), Manager->mode().level());
}

// Gives 0 when the manager, the level or its LevelRating is missing.
double RunRecord::parSeconds() {
    if (Manager == nullptr) return 0.0;
    GameObject* level = entry(Manager->levels.objects(), Manager->mode().level(), "the controller's levels");
    const LevelRating* rating = level != nullptr ? level->getComponent<LevelRating>() : nullptr;
    return rating != nullptr ? rating->parSeconds : 0.0;
}

int RunRecord::coinsTaken() const {
    return std::accumulate(taken_.begin(), taken_.end(), 0);
}

int RunRecord::coinsShown() const {
    // Coins still on the road plus those gone from it, so taking a coin leaves the total
    // unchanged.
    return coinsTaken() + std::accumulate(seen_.begin(), seen_.end(), 0);
}

void RunRecord::countCoins() {
    if (Manager == nullptr) return;
    // The tree changes when a coin is shown or taken: count again only then.
    if (countedAt_ == engine().treeRevision()) return;
    countedAt_ = engine().treeRevision();
    GameObject* level = entry(Manager->levels.objects(), Manager->mode().level(), "the controller's levels");
    if (level == nullptr) return;
    seen_.resize(coinTags.size(), 0);
    taken_.resize(coinTags.size(), 0);
    for (std::size_t i = 0; i < coinTags.size(); ++i) {
        const int now = countShown(*level, coinTags[i]);
        // A drop since the last count is coins taken; a rise only means that more are shown. From
        // 10 to 8 gives 2 taken and 8 seen, still 10 in all.
        if (now < seen_[i]) taken_[i] += seen_[i] - now;
        seen_[i] = now;
    }
}

void RunRecord::update() {
    if (finished_) return;
    if (Manager == nullptr) return warnMissing("Manager");
    // Runs before the `UI` test, so coins are counted even while the driving clock stands still.
    countCoins();
    if (Manager->UI == nullptr || !Manager->UI->activeInScene()) return;
    seconds_ += engine().deltaTime();
    // One bump settles the third star for the whole run, so the physics world is not asked again.
    if (bumped_) return;
    GameObject* truck = Manager->truck();
    PhysicsWorld* physics = engine().findModule<PhysicsWorld>();
    if (truck != nullptr && physics != nullptr && physics->touchingSolid(*truck)) bumped_ = true;
}

RunSummary RunRecord::finish(std::optional<double> seconds, int pay) {
    // Catches coins taken since the last update(), before the totals are read below.
    countCoins();
    finished_ = true;
    const RatingRule ruleNow = ratingRuleNamed(rule).value_or(RatingRule::Coins);
    RunSummary run;
    run.rule = ruleNow;
    run.parSeconds = parSeconds();
    // A time given by the caller wins over the record's own clock; ParkingGoal passes the time
    // that its panel shows.
    run.seconds = seconds.value_or(seconds_);
    run.coinsTaken = coinsTaken();
    run.coinsShown = coinsShown();
    run.rating = rateRun(ruleNow, run.parSeconds, {run.seconds, run.coinsTaken, run.coinsShown, bumped_});
    run.pay = pay;
    // The cargo is the kind of coin the road showed.
    for (std::size_t i = 0; i < coinTags.size() && i < seen_.size(); ++i) {
        if (seen_[i] + taken_[i] == 0) continue;
        run.cargo = cargoNames[i];
        run.coinValue = coinValue(coinTags[i]);
        // Cash adds up over every tag, such as 3 "props" for 1500, while `cargo` and `coinValue`
        // keep those of the last tag that the road showed.
        run.coinCash += taken_[i] * run.coinValue;
    }
    return run;
}

RunRecord* findRunRecord(Engine& engine) {
    Scene* scene = engine.activeScene();
    return scene != nullptr ? findIn(scene->root()) : nullptr;
}

bool saveRun(Engine& engine, std::vector<Store::Write> act, int pay, std::optional<double> seconds) {
    Store& store = engine.store();
    RunRecord* record = findRunRecord(engine);
    // Without a usable record, or with one already finished, the mission's own writes still go to
    // the store, but nothing is rated or shown.
    if (record == nullptr || record->finished() || record->Manager == nullptr) return store.setInts(act);
    // Must come before the save, which needs the stars and the time from this summary.
    RunSummary run = record->finish(seconds, pay);
    const SavedRun saved = saveWithBests(store, std::move(act), record->levelKey(), run.rating.stars,
                                         toCentiseconds(run.seconds));
    // If the save failed, the panel shows the bests that were kept before, not ones that never
    // reached the store.
    const LevelBest& kept = saved.saved ? saved.change.now : saved.before;
    if (kept.centiseconds) run.bestSeconds = *kept.centiseconds / 100.0;
    // A first finish sets the bests; "New best" is for beating one that was kept.
    run.newBest = saved.saved && saved.change.any() && (saved.before.stars > 0 || saved.before.centiseconds);
    // Comes last, as the panel is given the summary with its bests filled in.
    if (record->panel != nullptr) record->panel->present(run);
    return saved.saved;
}

HR_REGISTER_COMPONENT(LevelRating) {
    registry.add<LevelRating>("LevelRating").field("parSeconds", &LevelRating::parSeconds);
}

HR_REGISTER_COMPONENT(RunRecord) {
    using T = RunRecord;
    registry.add<T>("RunRecord")
        .field("Manager", &T::Manager)
        .field("rule", &T::rule)
        .field("coinTags", &T::coinTags)
        .field("cargoNames", &T::cargoNames)
        .field("panel", &T::panel);
}

}  // namespace hr
