#pragma once
// The least a cold load's reading can cost: the files that a load of a scene reads, read from
// the disk and run through libyaml's event parser, with no values made and no lines kept.

#include <yaml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/scene_loader.h"

namespace hr::bench {

/// The prefab files that `value` names, as "prefab: NAME" anywhere in it.
inline void prefabsNamed(const SceneValue& value, std::vector<std::string>& names) {
    for (const auto& [key, v] : value.entries) {
        if (key == "prefab" && v.isScalar() &&
            std::find(names.begin(), names.end(), std::string_view(v.scalar)) == names.end())
            names.emplace_back(v.scalar);
        prefabsNamed(v, names);
    }
    for (const SceneValue& item : value.items) prefabsNamed(item, names);
}

/// The whole file in one read (empty when it cannot be read).
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

/// The files (under `dir`, with their texts) that a load of `scene` reads: its file and every
/// prefab it uses, nested ones included, each once.
inline std::vector<std::pair<std::filesystem::path, std::string>> filesOfScene(
    const std::filesystem::path& dir, const std::string& scene) {
    std::vector<std::pair<std::filesystem::path, std::string>> out;
    std::vector<std::string> prefabs;
    auto add = [&](const std::filesystem::path& file) {
        out.emplace_back(file, readFile(file));
        SceneValue v;
        std::vector<SceneFault> faults;
        if (parseSceneText(out.back().second, file.string(), v, faults)) prefabsNamed(v, prefabs);
    };
    add(dir / (scene + ".yaml"));
    for (std::size_t i = 0; i < prefabs.size(); ++i) add(dir / "prefabs" / (prefabs[i] + ".yaml"));
    return out;
}

/// libyaml's events for the whole text, made and dropped.
inline bool libyamlEventsOnly(const std::string& text) {
    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    bool ok = true;
    for (bool end = false; ok && !end;) {
        yaml_event_t event;
        ok = yaml_parser_parse(&parser, &event) == 1;
        if (ok) {
            end = event.type == YAML_STREAM_END_EVENT;
            yaml_event_delete(&event);
        }
    }
    yaml_parser_delete(&parser);
    return ok;
}

/// The floor of a cold load: each of `files` (paths relative to `dir`) read from the disk and
/// parsed into libyaml's events. Kept out of line: tools/bench finds its instructions by name.
[[gnu::noinline]] inline bool readAndParseEvents(const std::filesystem::path& dir,
                                                 const std::vector<std::filesystem::path>& files) {
    bool ok = true;
    for (const std::filesystem::path& file : files) ok = libyamlEventsOnly(readFile(dir / file)) && ok;
    return ok;
}

}  // namespace hr::bench
