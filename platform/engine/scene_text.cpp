/*
 * Parses scene text with two readers in turn: the quick one first, then the full one on the same
 * text if that gives up. The overloads differ in where the file name that the values point at is
 * kept.
 */
#include "platform/engine/scene_text.h"

#include "platform/engine/plain_yaml_reader.h"
#include "platform/engine/yaml_reader.h"

namespace hr {

bool parseSceneTextWith(SceneReader reader, const std::string& text, const std::string& file,
                        const std::string* source, SceneValue& out, std::vector<SceneFault>& faults) {
    if (reader == SceneReader::Quick) {
        // Drops what `out` held but not its allocator: assignment does not replace a polymorphic
        // allocator, so the values still land in the caller's memory.
        out = SceneValue{};
        return readPlainYamlText(text, source, out);
    }
    return readYamlText(text, file, source, out, faults);
}

bool parseSceneTextWith(SceneReader reader, const std::string& text, const std::string& file, SceneValue& out,
                        std::vector<SceneFault>& faults) {
    return parseSceneTextWith(reader, text, file, sceneSourceName(file), out, faults);
}

bool parseSceneText(const std::string& text, const std::string& file, SceneSourceNames& names,
                    SceneValue& out, std::vector<SceneFault>& faults) {
    const std::string* source = names.name(file);
    // The full reader runs only when the quick one returns false; faults come from the full one
    // alone.
    return parseSceneTextWith(SceneReader::Quick, text, file, source, out, faults) ||
           parseSceneTextWith(SceneReader::Full, text, file, source, out, faults);
}

bool parseSceneText(const std::string& text, const std::string& file, SceneValue& out,
                    std::vector<SceneFault>& faults) {
    const std::string* source = sceneSourceName(file);
    return parseSceneTextWith(SceneReader::Quick, text, file, source, out, faults) ||
           parseSceneTextWith(SceneReader::Full, text, file, source, out, faults);
}

}  // namespace hr
