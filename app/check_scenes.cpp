#include "app/check_scenes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/app.h"
#include "garage/garage.h"
#include "missions/mission_shell.h"
#include "missions/routers.h"
#include "missions/run_record.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"
#include "platform/ui/button.h"
#include "shell/modes.h"

namespace hr::app {

namespace {

struct Built {
    std::string name;
    std::unique_ptr<Scene> scene;
};

template <class Fn>
void forEachComponent(const Scene& scene, Fn fn) {
    std::vector<GameObject*> stack{&scene.root()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components()) fn(*c);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
}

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

}  // namespace

/// A length in metres to a tenth, as a fault line shows it.
std::string tenths(float metres) {
    std::ostringstream out;
    out << std::round(metres * 10.0f) / 10.0f;
    return out.str();
}

/// The arrival scene shows the truck: every level's destination camera (`lastcam`) sees the
/// level's last post (zone "lastchoki"), where the truck stands through that scene, with the
/// truck's half length to spare on the narrowest screen (4:3). A camera that misses it is a
/// fault, told to `report`.
template <class Report>
void checkArrivalCameras(const Scene& scene, const Report& report) {
    constexpr float kNarrowestAspect = 4.0f / 3.0f;
    constexpr float kTruckHalfLength = 4.0f;
    forEachComponent(scene, [&](const Component& c) {
        const ClassInfo* info = Registry::global().classOf(c);
        if (info == nullptr) return;
        const FieldInfo* cams = info->field("lastcam");
        const FieldInfo* levels = info->field("levels");
        if (cams == nullptr || levels == nullptr || !cams->objectTable || !levels->objectTable) return;
        const std::vector<GameObject*> camTable = cams->objectTable(c);
        const std::vector<GameObject*> levelTable = levels->objectTable(c);
        for (std::size_t n = 0; n < camTable.size() && n < levelTable.size(); ++n) {
            const GameObject* cam = camTable[n];
            const Camera* camera = cam != nullptr ? cam->getComponent<Camera>() : nullptr;
            if (camera == nullptr || levelTable[n] == nullptr) continue;
            const float halfHeight = camera->viewSize / 2 - kTruckHalfLength;
            const float halfWidth = camera->viewSize / 2 * kNarrowestAspect - kTruckHalfLength;
            std::vector<const GameObject*> stack{levelTable[n]};
            while (!stack.empty()) {
                const GameObject* o = stack.back();
                stack.pop_back();
                for (const auto& child : o->children()) stack.push_back(child.get());
                if (o->tag() != "lastchoki") continue;
                const Vec2 at = o->position();
                const Vec2 centre = cam->position();
                if (std::abs(at.x - centre.x) <= halfWidth && std::abs(at.y - centre.y) <= halfHeight)
                    continue;
                report(c.origin() + ": " + info->name + ".lastcam entry " + std::to_string(n) + " (" +
                       cam->path() + ", viewSize " + tenths(camera->viewSize) +
                       ") does not see the last post " + o->path() + " at [" + tenths(at.x) + ", " +
                       tenths(at.y) + "]: the arrival scene would not show the truck");
            }
        }
    });
}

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
    auto report = [&](const std::string& text) {
        if (faults < kShownFaults) out << text << "\n";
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

    for (const Built& b : scenes) checkArrivalCameras(*b.scene, report);

    // The ratings: a scene whose levels are rated by par time gives every level its par time.
    // (A par time of 0 or less is the LevelRating's own fault, with its line.)
    for (const Built& b : scenes)
        forEachComponent(*b.scene, [&](const Component& c) {
            const auto* record = dynamic_cast<const RunRecord*>(&c);
            if (record == nullptr || record->rule != "par" || record->Manager == nullptr) return;
            const std::vector<GameObject*> levels = record->Manager->levels.objects();
            for (std::size_t n = 0; n < levels.size(); ++n)
                if (levels[n] != nullptr && levels[n]->getComponent<LevelRating>() == nullptr)
                    report(c.origin() + ": RunRecord on " + c.gameObject().path() + " in " + b.name +
                           " rates by par time, but level " + std::to_string(n) + " (" + levels[n]->path() +
                           ") has no LevelRating with its parSeconds");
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

    if (faults > kShownFaults) out << "... " << faults - kShownFaults << " more faults not shown\n";
    out << (faults == 0 ? "scenes ok: " + std::to_string(scenes.size()) + " scenes checked"
                        : std::to_string(faults) + " faults")
        << "\n";
    return faults == 0 ? 0 : 1;
}

}  // namespace hr::app
