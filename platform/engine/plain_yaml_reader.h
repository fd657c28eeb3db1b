#pragma once
// The quick reader of scene files: the plain YAML that the level tools and designers write.

#include <string>
#include <string_view>

#include "platform/engine/scene_value.h"

namespace hr {

/// Reads `text` into `out` when it is plain YAML: maps and lists indented with spaces, one-line
/// flow lists and maps, plain and simply quoted scalars and comments, in ASCII. For such text
/// it gives exactly what readYamlText gives (values, lines, the same limits), several times
/// faster. Anything else (anchors, tags, block or multi-line scalars, flows over several lines,
/// escapes, empty values, odd indentation, document markers, other bytes, any fault) makes it
/// give up, false without a fault, and `out` is then unspecified: the full reader reads the
/// text and words the faults. `source` names the file in the values (a SceneSourceNames copy).
bool readPlainYamlText(std::string_view text, const std::string* source, SceneValue& out);

}  // namespace hr
