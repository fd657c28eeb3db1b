#pragma once
// Small services of the device: web addresses, the folder of saved files, the game's data
// folders and the screen's sleep.

#include <string>
#include <vector>

namespace hr::device {

/// Opens `url` in the system's browser (SDL_OpenURL); false when it could not.
bool openUrl(const std::string& url);
/// The per-user folder of this game's saved files (SDL's preference folder for the build's
/// organisation and app names), ending in a separator; SDL creates it. Empty, with a warning
/// giving SDL's reason, when the system gives none. An XDG_DATA_HOME that is empty or not an
/// absolute path counts as unset ($HOME/.local/share), as the XDG rules say.
std::string prefFolder();
/// Where prefFolder() would be, without creating it (for --help); empty when unknown.
std::string prefFolderHint();
/// The folders the game's data (scenes/, fonts/, data/) may be in, best first, each ending in
/// a separator: the binary's own folder, the install prefix's data folder seen from the
/// binary, and, for a binary inside this build's tree, the source checkout.
std::vector<std::string> dataFolders();
/// The first of dataFolders() holding `relative` ("scenes/build.yaml"), joined with it; empty
/// when none holds it.
std::string findData(const std::string& relative);
/// Keeps the screen awake (true) or lets the system dim and lock it as set (false).
void keepScreenAwake(bool awake);

}  // namespace hr::device
