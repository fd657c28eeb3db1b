#pragma once
// The full YAML reader of scene files, on libyaml's event parser.

#include <string>
#include <vector>

#include "platform/engine/scene_value.h"

namespace hr {

/// Reads `text`, one YAML document (none is one null value at line 1), into `out`, naming
/// `file` in its faults; its values point at `source`, the kept copy of `file`. False with a fault (file and
/// line) for bad YAML, for text after the document (a second document included) and for a limit passed
/// (scene_limits.h). Aliases are copied where they are used, and every copy counts against the file's limits
/// of values and of text: a few lines of nested aliases cannot grow into gigabytes.
bool readYamlText(const std::string& text, const std::string& file, const std::string* source,
                  SceneValue& out, std::vector<SceneFault>& faults);

}  // namespace hr
