#pragma once
// Limits no real scene comes near; past them a scene is refused with file and line, so that a
// broken or hostile file cannot take the machine's memory or time. Values and text per file
// count every copy an alias makes.

#include <cstddef>

namespace hr {

/// The largest scene or prefab file read, in bytes; a larger one is refused before it is read.
/// The largest shipped file is about 216 KB.
inline constexpr std::size_t kMaxSceneFileBytes = std::size_t{64} << 20;
/// The values of one file.
inline constexpr std::size_t kMaxSceneFileNodes = 200'000;
/// The bytes of text (scalars and keys) of one file's values: as much as a file may hold, so
/// that only aliases copying text over and over come near it.
inline constexpr std::size_t kMaxSceneFileTextBytes = kMaxSceneFileBytes;
/// How deep lists and maps nest in one file.
inline constexpr int kMaxSceneFileDepth = 64;
/// The objects of one built scene, those its prefabs bring included.
inline constexpr std::size_t kMaxSceneObjects = 20'000;
/// How deep prefabs nest in prefabs.
inline constexpr int kMaxPrefabDepth = 8;

}  // namespace hr
