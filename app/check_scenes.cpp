#include "app/check_scenes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "app/app.h"
#include "app/check_levels.h"
#include "garage/garage.h"
#include "hud/best_marks.h"
#include "missions/mission_shell.h"
#include "missions/routers.h"
#include "missions/run_record.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/modes.h"

namespace hr::app {

namespace {

struct Built {
    std::string name;
    std::unique_ptr<Scene> scene;
};

std::size_t tableSize(const Scene& scene, const char* className, const char* field) {
    std::size_t size = 0;
    forEachComponent(scene, [&](const Component& c) {
        if (c.typeName() != className) return;
        if (const FieldInfo* f = Registry::global().classOf(c)->field(field); f != nullptr && f->objectTable)
            size = std::max(size, f->objectTable(c).size());
    });
    return size;
}

/// The highest level number the buttons of a level selection scene pass, plus one. A button
/// passing a negative level (the mission would play level -1) is a fault, told to `report`.
template <class Report>
std::size_t selectableLevels(const Scene& scene, const Report& report) {
    std::size_t levels = 0;
    forEachComponent(scene, [&](const Component& c) {
        const auto* button = dynamic_cast<const Button*>(&c);
        if (button == nullptr) return;
        for (const Binding& b : button->onClick()) {
            if (b.op == nullptr || b.op->name != "levelselec" || !b.argument) continue;
            if (*b.argument >= 0)
                levels = std::max(levels, static_cast<std::size_t>(*b.argument) + 1);
            else
                report(c.origin() + ": Button on " + c.gameObject().path() + " in the scene " + scene.name() +
                       " selects level " + std::to_string(*b.argument) + ": a level number is 0 or more");
        }
    });
    return levels;
}

// "3", "3-9, 12, 20-2147483646": the missing indices as ranges, at most a few of them.
std::string describeMissing(const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
    constexpr std::size_t kShownRanges = 4;
    std::string out;
    for (std::size_t i = 0; i < ranges.size() && i < kShownRanges; ++i) {
        if (i > 0) out += ", ";
        const auto [first, last] = ranges[i];
        out += std::to_string(first);
        if (last > first) out += '-' + std::to_string(last);
    }
    if (ranges.size() > kShownRanges)
        out += " and " + std::to_string(ranges.size() - kShownRanges) + " more ranges";
    return out;
}

/// The number of "5 levels" or "1 level", as written; empty for any other text.
std::string levelCountIn(const std::string& text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0) return {};
    const std::string rest = text.substr(digits);
    return rest == " levels" || rest == " level" ? text.substr(0, digits) : std::string();
}

}  // namespace

int checkScenes(const std::string& scenesDir, std::ostream& out) {
    Engine engine;
    installModules(engine);
    std::string error;
    if (!engine.setScenesDir(scenesDir, error)) {
        out << error << "\n";
        return 1;
    }
    // A broken scene set may hold thousands of faults; the first ones say what is wrong.
    constexpr int kShownFaults = 100;
    int faults = 0;
    int shown = 0;
    int hidden = 0;
    auto report = [&](const std::string& text) {
        if (shown < kShownFaults) {
            out << text << "\n";
            ++shown;
        } else {
            ++hidden;
        }
        ++faults;
    };
    // The fail zones too near a road are all told, however many, in the scenes' own order (mode,
    // level, then the level's objects): the list is what is left to re-lay, exact from run to run.
    int nearRoad = 0;
    auto reportNearRoad = [&](const std::string& text) {
        out << text << "\n";
        ++nearRoad;
        ++faults;
    };

    // The line of each name in build.yaml, to point at when a listed scene has no file.
    const std::filesystem::path buildFile = engine.scenesDir() / "build.yaml";
    std::vector<std::string> listed;
    std::vector<int> listedLines;
    std::vector<SceneFault> listFaults;
    readBuildList(buildFile, listed, listFaults, &listedLines);

    std::vector<Built> scenes;
    for (std::size_t i = 0; i < engine.buildList().size(); ++i) {
        const std::string& name = engine.buildList()[i];
        const std::filesystem::path file = engine.scenesDir() / (name + ".yaml");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec) && i < listedLines.size()) {
            report(SceneFault{
                buildFile.string(), listedLines[i],
                "the scene " + quoteSceneText(name) + " is listed, but " + file.string() + ": no such file"}
                       .text());
            continue;
        }
        std::vector<SceneFault> sceneFaults;
        auto scene = SceneLoader::build(engine, name, static_cast<int>(i),
                                        engine.scenesDir() / (name + ".yaml"), sceneFaults);
        for (const SceneFault& f : sceneFaults) report(f.text());
        if (scene != nullptr) scenes.push_back({name, std::move(scene)});
    }
    auto find = [&](const std::string& name) -> const Scene* {
        for (const Built& b : scenes)
            if (b.name == name) return b.scene.get();
        return nullptr;
    };

    // Vehicles: the vehicle garage's entries; drivers: the driver garage's.
    std::size_t vehicles = 0;
    std::size_t drivers = 0;
    if (const Scene* garage = find("Garage")) vehicles = tableSize(*garage, "Garage", "Vehicle");
    if (const Scene* drivergarage = find("PlayerGarage"))
        drivers = tableSize(*drivergarage, "GarageCharacter", "Vehicle");

    // Which level selection screen feeds which mission scene: the level numbers its buttons
    // pass must have an entry in every per-level table of the mission.
    for (const ModeRow* mode : modeRows()) {
        const Scene* mission = find(mode->missionScene);
        if (mission == nullptr) continue;
        const Scene* selection = find(mode->levelScene);
        std::size_t levels = selection != nullptr ? selectableLevels(*selection, report) : 0;
        forEachComponent(*mission, [&](const Component& c) {
            const ClassInfo* info = Registry::global().classOf(c);
            if (info == nullptr) return;
            if (const FieldInfo* l = info->field("levels"); l != nullptr && l->objectTable)
                levels = std::max(levels, l->objectTable(c).size());
        });
        forEachComponent(*mission, [&](const Component& c) {
            const ClassInfo* info = Registry::global().classOf(c);
            if (info == nullptr) return;
            for (const FieldInfo& f : info->fields) {
                if (!f.objectTable || f.indexedBy == IndexedBy::None) continue;
                const std::size_t need = f.indexedBy == IndexedBy::Level ? levels : vehicles;
                const std::vector<GameObject*> table = f.objectTable(c);
                // One line per table: the indices past its end form one range, however many.
                std::vector<std::pair<std::size_t, std::size_t>> missing;
                std::size_t count = 0;
                auto add = [&](std::size_t first, std::size_t last) {
                    count += last - first + 1;
                    if (!missing.empty() && missing.back().second + 1 == first)
                        missing.back().second = last;
                    else
                        missing.emplace_back(first, last);
                };
                for (std::size_t i = 0; i < need && i < table.size(); ++i)
                    if (table[i] == nullptr) add(i, i);
                if (need > table.size()) add(table.size(), need - 1);
                if (!missing.empty())
                    report(c.origin() + ": " + info->name + "." + f.name + " on " + c.gameObject().path() +
                           (count == 1 ? " has no entry " : " has no entries ") + describeMissing(missing) +
                           " (" + (f.indexedBy == IndexedBy::Level ? "levels" : "vehicles") +
                           " selectable: " + std::to_string(need) + ")");
                if (f.name == "DriverAnimations")
                    for (GameObject* o : table)
                        if (o != nullptr && o->childCount() < std::min<std::size_t>(drivers, 4))
                            report(c.origin() + ": " + info->name + ".DriverAnimations entry " + o->path() +
                                   " has " + std::to_string(o->childCount()) +
                                   " children, the driver garage offers " + std::to_string(drivers));
            }
        });
    }

    // The routers: every row's phase is a phase of the manager's class; every router in a
    // scene has its manager, and its weather object where a row switches it.
    for (const RouterInfo* router : routerInfos())
        for (const std::string& fault : rowFaults(*router)) report(fault);
    for (const Built& b : scenes)
        forEachComponent(*b.scene, [&](const Component& c) {
            const auto* router = dynamic_cast<const TriggerRouter*>(&c);
            if (router == nullptr) return;
            const RouterInfo& info = router->info();
            const std::string where = c.origin() + ": " + info.router + " on " + c.gameObject().path();
            if (router->manager() == nullptr) report(where + " has no Manager");
            const bool switchesWeather =
                std::any_of(info.rows.begin(), info.rows.end(),
                            [](const RouterRow& r) { return r.weather != RouterRow::Weather::Untouched; });
            if (switchesWeather && router->weatherObject() == nullptr)
                report(where + " has no " +
                       (info.weatherField != nullptr ? info.weatherField : "weather object"));
        });

    // No field points at a zone a router of its scene removes (or at anything inside one): the
    // field would read empty from the first contact on.
    for (const Built& b : scenes) {
        std::map<std::string, std::string, std::less<>> removed;  // tag -> the router removing it
        forEachComponent(*b.scene, [&](const Component& c) {
            if (const auto* router = dynamic_cast<const TriggerRouter*>(&c))
                for (const RouterRow& row : router->info().rows)
                    if (row.remove != RouterRow::Remove::Never)
                        removed.emplace(row.tag, router->info().router);
        });
        if (removed.empty()) continue;
        auto removedZone = [&](const GameObject* o) -> const GameObject* {
            for (; o != nullptr; o = o->parent())
                if (removed.count(o->tag()) != 0) return o;
            return nullptr;
        };
        forEachComponent(*b.scene, [&](const Component& c) {
            const ClassInfo* info = Registry::global().classOf(c);
            if (info == nullptr || removedZone(&c.gameObject()) != nullptr) return;
            for (const FieldInfo& f : info->fields) {
                if (!f.objectAt) continue;
                std::vector<GameObject*> targets =
                    f.objectTable ? f.objectTable(c) : std::vector<GameObject*>{f.objectAt(c, 0)};
                for (std::size_t i = 0; i < targets.size(); ++i) {
                    const GameObject* zone = removedZone(targets[i]);
                    if (zone == nullptr) continue;
                    report(c.origin() + ": " + info->name + "." + f.name +
                           (f.objectTable ? " entry " + std::to_string(i) : "") + " on " +
                           c.gameObject().path() + " points at " + targets[i]->path() + ", inside the zone " +
                           zone->path() + " that the " + removed.find(zone->tag())->second +
                           " router removes (tag " + quoteSceneText(zone->tag()) + ")");
                }
            }
        });
    }

    // The edges: no fail zone of a level lies close beside its road unless drawn at the road.
    for (const ModeRow* mode : modeRows()) {
        const Scene* mission = find(mode->missionScene);
        if (mission == nullptr) continue;
        std::set<const GameObject*> seen;
        forEachComponent(*mission, [&](const Component& c) {
            const auto* shell = dynamic_cast<const MissionShell*>(&c);
            if (shell == nullptr) return;
            for (const GameObject* level : shell->levels.objects())
                if (level != nullptr && seen.insert(level).second)
                    checkRoadEdges(mode->missionScene, *level, reportNearRoad);
        });
    }

    // The mode cards: the count of levels a card's stars are reckoned over (and the "5 levels"
    // the card says) is the number of levels its mission holds and its level screen offers.
    for (const Built& b : scenes)
        forEachComponent(*b.scene, [&](const Component& c) {
            const auto* stars = dynamic_cast<const ModeStars*>(&c);
            if (stars == nullptr) return;
            const std::string where =
                c.origin() + ": ModeStars on " + c.gameObject().path() + " in " + b.name;
            const ModeRow* mode = nullptr;
            for (const ModeRow* row : modeRows())
                if (stars->family == row->levelScene ||
                    (row->progressPrefix != nullptr && stars->family == row->progressPrefix))
                    mode = row;
            if (mode == nullptr) {
                report(where + " counts the levels of " + quoteSceneText(stars->family) +
                       ", the level keys of no mode");
                return;
            }
            const std::string says = " says the mode has " + std::to_string(stars->levels) + " levels";
            if (const Scene* mission = find(mode->missionScene)) {
                std::size_t held = 0;
                forEachComponent(*mission, [&](const Component& m) {
                    if (const auto* shell = dynamic_cast<const MissionShell*>(&m))
                        held = std::max(held, shell->levels.objects().size());
                });
                if (held != static_cast<std::size_t>(stars->levels))
                    report(where + says + ", but its mission scene " + mode->missionScene + " holds " +
                           std::to_string(held));
            }
            if (const Scene* screen = find(mode->levelScene)) {
                // A negative level of a button is that screen's own fault, told above.
                const std::size_t offered = selectableLevels(*screen, [](const std::string&) {});
                if (offered != static_cast<std::size_t>(stars->levels))
                    report(where + says + ", but its level screen " + mode->levelScene + " offers " +
                           std::to_string(offered));
            }
            // The card's own words for the count ("5 levels"), anywhere on the card.
            const GameObject* card =
                c.gameObject().parent() != nullptr ? c.gameObject().parent() : &c.gameObject();
            std::vector<const GameObject*> stack{card};
            while (!stack.empty()) {
                const GameObject* o = stack.back();
                stack.pop_back();
                const Text* t = o->getComponent<Text>();
                const std::string count = t != nullptr ? levelCountIn(t->text()) : std::string();
                if (!count.empty() && count != std::to_string(stars->levels))
                    report(where + says + ", but the card's " + o->path() + " reads " +
                           quoteSceneText(t->text()));
                for (const auto& child : o->children()) stack.push_back(child.get());
            }
        });
    for (const Built& b : scenes) checkArrivalCameras(*b.scene, report);
    for (const Built& b : scenes) checkDestinationNames(*b.scene, report);

    // The ratings: a scene whose levels are rated by par time gives every level its par time.
    // (A par time of 0 or less is the LevelRating's own fault, with its line.) And no par time
    // lies below what the fastest truck needs to cover the straight line from the level's start
    // to its goal at its top speed: a par nobody can beat.
    for (const Built& b : scenes)
        forEachComponent(*b.scene, [&](const Component& c) {
            const auto* record = dynamic_cast<const RunRecord*>(&c);
            if (record == nullptr || record->rule != "par" || record->Manager == nullptr) return;
            const MissionShell& shell = *record->Manager;
            const std::vector<GameObject*> levels = shell.levels.objects();
            const std::vector<GameObject*> starts = shell.positions.objects();
            float topSpeed = 0.0f;
            for (const GameObject* truck : shell.players.objects())
                if (const auto* v = truck != nullptr ? truck->getComponent<VehicleController>() : nullptr)
                    topSpeed = std::max(topSpeed, v->topSpeed);
            for (std::size_t n = 0; n < levels.size(); ++n) {
                if (levels[n] == nullptr) continue;
                const auto* rating = levels[n]->getComponent<LevelRating>();
                if (rating == nullptr) {
                    report(c.origin() + ": RunRecord on " + c.gameObject().path() + " in " + b.name +
                           " rates by par time, but level " + std::to_string(n) + " (" + levels[n]->path() +
                           ") has no LevelRating with its parSeconds");
                    continue;
                }
                if (rating->parSeconds <= 0.0f || topSpeed <= 0.0f || n >= starts.size() ||
                    starts[n] == nullptr)
                    continue;
                const float least = leastDistanceToGoal(*levels[n], starts[n]->position());
                if (least < 0.0f) continue;
                const float seconds = least / topSpeed;
                if (rating->parSeconds < seconds)
                    report(rating->origin() + ": the par time of level " + std::to_string(n) + " (" +
                           levels[n]->path() + ") in " + b.name + ", " + metres(rating->parSeconds) +
                           " s, is below the " + metres(seconds) + " s the fastest truck (" +
                           metres(topSpeed) + " m/s) needs for the " + metres(least) +
                           " m from its start to its goal");
            }
        });
    // The garages: a price and a figures panel for every entry.
    for (const char* garage : {"Garage", "GarageCharacter"}) {
        for (const Built& b : scenes)
            forEachComponent(*b.scene, [&](const Component& c) {
                if (c.typeName() != garage) return;
                const ClassInfo* info = Registry::global().classOf(c);
                const FieldInfo* v = info->field("Vehicle");
                const FieldInfo* s = info->field("specifications");
                if (v == nullptr || s == nullptr || !v->objectTable || !s->objectTable) return;
                if (s->objectTable(c).size() < v->objectTable(c).size())
                    report(c.origin() + ": " + std::string(garage) +
                           ".specifications has fewer entries than Vehicle");
                if (const auto* shop = dynamic_cast<const GarageShop*>(&c);
                    shop != nullptr && shop->VehiclePrice.size() < v->objectTable(c).size())
                    report(c.origin() + ": " + std::string(garage) +
                           ".VehiclePrice has fewer entries than Vehicle");
            });
    }

    if (hidden > 0) out << "... " << hidden << " more faults not shown\n";
    out << (faults == 0 ? "scenes ok: " + std::to_string(scenes.size()) + " scenes checked"
                        : std::to_string(faults) + " faults")
        << (nearRoad > 0 ? " (" + std::to_string(nearRoad) + " of them fail zones nearer than " +
                               metres(kLeastRoadDistance) + " m to the road)"
                         : std::string())
        << "\n";
    return faults == 0 ? 0 : 1;
}

}  // namespace hr::app
