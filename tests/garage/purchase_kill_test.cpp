// A child process plays purchases, coins and completed levels on a real save file and is
// killed at random moments, or at the very moment of a chosen disk sync. After every kill the
// file must pass SQLite's integrity check and hold exactly the state after the last act the
// child reported, or after the one it was doing: no write it reported is lost, and no act is
// half saved (a purchase is the cash and the ownership together; a finished level with its
// rating is the level key and the bests it beat together).
//
// HAULROAD_KILL_TRIALS sets the number of trials (tools/soak runs many more).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "garage/garage.h"
#include "missions/level_bests.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"
#include "shell/progress.h"
#include "tests/support/sync_fault.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, int>;

struct Act {
    enum class Kind { Coin, Level, Buy, Finish } kind;
    int arg;
    int stars = 0;         ///< Finish: the run's stars
    int centiseconds = 0;  ///< Finish: the run's time
};

std::vector<Act> plan(unsigned seed, int n) {
    std::mt19937 rng(seed);
    std::vector<Act> acts;
    for (int i = 0; i < n; ++i) {
        const int roll = static_cast<int>(rng() % 10);
        if (roll < 5)
            acts.push_back({Act::Kind::Coin, roll % 2 == 0 ? 500 : 300});
        else if (roll < 7 && i % 2 == 0)
            acts.push_back({Act::Kind::Level, static_cast<int>(rng() % 12)});
        else if (roll < 7)
            // A level finished with its rating, over few levels so that bests are beaten often.
            acts.push_back(
                {Act::Kind::Finish, static_cast<int>(rng() % 4), 1 + i % 3, 1000 + (i * 7919) % 5000});
        else
            acts.push_back({Act::Kind::Buy, static_cast<int>(rng() % 5)});
    }
    return acts;
}

fs::path scenesDir() {
    return fs::path(HAULROAD_SOURCE_DIR) / "scenes";
}

GarageShop* loadGarage(Engine& engine) {
    if (!engine.loadScene("Garage")) return nullptr;
    engine.runFrame(Engine::kFixedStep);
    GameObject* shop = engine.activeScene()->find("Shop");
    return shop != nullptr ? shop->getComponent<GarageShop>() : nullptr;
}

// What the game should have saved after the first `done` acts (the garage's own start, which
// buys entry 0 when it can, comes first). Keys the game never wrote are absent.
State expected(const std::vector<Act>& acts, std::size_t done, const std::vector<int>& prices) {
    State s;
    auto value = [&](const std::string& key) {
        const auto it = s.find(key);
        return it != s.end() ? it->second : 0;
    };
    auto buy = [&](int i) {
        const std::string bus = "Bus" + std::to_string(i);
        const int price = prices.at(static_cast<std::size_t>(i));
        if (value(bus) != 1 && value("TotalCash") >= price) {
            s["TotalCash"] = value("TotalCash") - price;
            s[bus] = 1;
        }
    };
    if (done == 0) return s;
    buy(0);
    for (std::size_t i = 0; i + 1 < done && i < acts.size(); ++i) {
        const Act& a = acts[i];
        if (a.kind == Act::Kind::Coin) s["TotalCash"] = value("TotalCash") + a.arg;
        if (a.kind == Act::Kind::Level) s["DayLevel" + std::to_string(a.arg)] = 1;
        if (a.kind == Act::Kind::Buy) buy(a.arg);
        if (a.kind == Act::Kind::Finish) {
            const std::string level = "DayLevel" + std::to_string(a.arg);
            s[level] = 1;
            if (a.stars > value(starsKey(level))) s[starsKey(level)] = a.stars;
            const auto time = s.find(bestTimeKey(level));
            if (time == s.end() || a.centiseconds < time->second) s[bestTimeKey(level)] = a.centiseconds;
        }
    }
    return s;
}

// The child: plays every act, writing one byte to `report` after each. Never returns.
[[noreturn]] void play(const std::string& path, const std::vector<Act>& acts, int report, int killAtSync) {
    if (killAtSync > 0) test::injectSyncFault(killAtSync, test::SyncFault::Kill);
    std::string error;
    std::unique_ptr<Store> store = Store::open(path, error);
    if (store == nullptr) _exit(3);
    Engine engine;
    app::installModules(engine);
    if (!engine.setScenesDir(scenesDir(), error)) _exit(4);
    engine.setStore(std::move(store));
    GarageShop* shop = loadGarage(engine);
    if (shop == nullptr) _exit(5);
    const char done = 1;
    if (write(report, &done, 1) != 1) _exit(6);
    for (const Act& a : acts) {
        if (a.kind == Act::Kind::Coin) payAndMark(engine.store(), kTotalCash, a.arg);
        if (a.kind == Act::Kind::Level) engine.store().setInt(familyKey("DayLevel", a.arg), 1);
        if (a.kind == Act::Kind::Buy) {
            Garage::_index = a.arg;
            shop->Buy();
        }
        if (a.kind == Act::Kind::Finish) {
            const std::string level = familyKey("DayLevel", a.arg);
            saveWithBests(engine.store(), {{level, 1}}, level, a.stars, a.centiseconds);
        }
        if (write(report, &done, 1) != 1) _exit(6);
    }
    _exit(0);
}

std::string integrity(const std::string& path) {
    // Killed before the file was created: there is nothing to check.
    if (!fs::exists(path)) return "ok";
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return answer;
}

std::string show(const State& s) {
    std::string out;
    for (const auto& [k, v] : s) out += k + "=" + std::to_string(v) + " ";
    return out;
}

int trialsFromEnvironment() {
    const char* text = std::getenv("HAULROAD_KILL_TRIALS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 20;
}

std::vector<int> garagePrices() {
    Engine engine;
    app::installModules(engine);
    std::string error;
    if (!engine.setScenesDir(scenesDir(), error)) return {};
    engine.setStore(Store::open(":memory:", error));
    GarageShop* shop = loadGarage(engine);
    return shop != nullptr ? shop->VehiclePrice : std::vector<int>{};
}

struct Trial {
    bool killed = false;  ///< false: the child played every act (the chosen sync never came)
    std::string failure;  ///< empty when the file holds whole acts only
};

// Plays `acts` in a child on a fresh file in `dir`, killed at sync `killAtSync` (1 is the first
// sync of the child) or, when it is 0, after `delay`; then checks what the file holds.
Trial runTrial(const fs::path& dir, const std::vector<Act>& acts, int killAtSync,
               std::chrono::microseconds delay, const std::vector<int>& prices) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "progress.db").string();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {false, "pipe failed"};
    const pid_t child = fork();
    if (child == -1) return {false, "fork failed"};
    if (child == 0) {
        close(pipeEnds[0]);
        play(path, acts, pipeEnds[1], killAtSync);
    }
    close(pipeEnds[1]);
    if (killAtSync == 0) {
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return {false, "waitpid failed"};
    std::size_t reported = 0;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        reported += static_cast<std::size_t>(n);
    close(pipeEnds[0]);
    if (killAtSync > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return {false, ""};
    if (!WIFSIGNALED(status)) return {false, "the child ended with status " + std::to_string(status)};
    const std::string check = integrity(path);
    std::string error;
    std::unique_ptr<Store> store = Store::open(path, error);
    if (check != "ok" || store == nullptr) return {true, "integrity " + check + "; " + error};
    State saved;
    for (const auto& [k, v] : store->entries()) saved[k] = v;
    const State after = expected(acts, reported, prices);
    const State afterNext = expected(acts, reported + 1, prices);
    if (saved != after && saved != afterNext)
        return {true, std::to_string(reported) + " acts reported\n  saved:    " + show(saved) +
                          "\n  expected: " + show(after) + "\n  or:       " + show(afterNext)};
    return {true, ""};
}

// A folder of the test's own, made afresh (two suites at once never share one).
fs::path trialDir(const std::string& name) {
    std::string pattern = (fs::path(testing::TempDir()) / (name + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

TEST(PurchaseKill, EveryKillLeavesWholeActsOnly) {
    const std::vector<int> prices = garagePrices();
    ASSERT_FALSE(prices.empty());
    const fs::path dir = trialDir("kill");
    ASSERT_FALSE(dir.empty());
    const int trials = trialsFromEnvironment();
    std::mt19937 rng(20261230);
    int failures = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const std::vector<Act> acts = plan(1000u + static_cast<unsigned>(trial), 20000);
        // Odd trials die at a chosen sync (the first hundred cover every act of a purchase);
        // even trials at a random moment.
        const int killAtSync = trial % 2 == 1 ? 1 + static_cast<int>(rng() % 60) : 0;
        const auto delay = std::chrono::microseconds(rng() % 400000);
        const Trial t = runTrial(dir, acts, killAtSync, delay, prices);
        if (!t.failure.empty() || !t.killed) {
            ADD_FAILURE() << "trial " << trial << " (kill at sync " << killAtSync
                          << "): " << (t.failure.empty() ? "the child was not killed" : t.failure);
            ++failures;
        }
    }
    fs::remove_all(dir);
    std::printf("kill test: %d trials, %d failures\n", trials, failures);
}

// Random kill points seldom land inside a purchase; these short plans are killed at every one
// of their syncs in turn, so every sync of every purchase (the garage's own first purchase of
// the free truck, a bought truck, a refused one, one already owned) is a kill point.
TEST(PurchaseKill, KillAtEverySyncOfPurchases) {
    const std::vector<int> prices = garagePrices();
    ASSERT_EQ(prices.size(), 5u);
    using K = Act::Kind;
    std::vector<Act> buyOne;  // coins until truck 1 can be bought, then buy it
    for (int cash = 0; cash < prices[1]; cash += 500) buyOne.push_back({K::Coin, 500});
    buyOne.push_back({K::Buy, 1});
    std::vector<Act> mixed = {{K::Buy, 2}, {K::Coin, 300}, {K::Level, 4}};
    for (int cash = 300; cash < prices[2]; cash += 500) mixed.push_back({K::Coin, 500});
    mixed.insert(mixed.end(), {{K::Buy, 2}, {K::Level, 5}, {K::Buy, 2}, {K::Coin, 500}});
    const struct {
        const char* name;
        std::vector<Act> acts;
    } plans[] = {{"buy one truck", buyOne}, {"refused, bought, owned", mixed}};
    const fs::path dir = trialDir("kill_every_sync");
    ASSERT_FALSE(dir.empty());
    for (const auto& p : plans) {
        int sync = 1;
        for (;; ++sync) {
            const Trial t = runTrial(dir, p.acts, sync, {}, prices);
            EXPECT_EQ(t.failure, "") << p.name << ", kill at sync " << sync;
            if (!t.killed) break;
        }
        // Every act saves at least once, so the sweep went past each of them.
        EXPECT_GT(sync, static_cast<int>(p.acts.size())) << p.name;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hr
