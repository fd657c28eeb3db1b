#pragma once
// haulroad --check-scenes: loads every scene of the build list without starting it and
// checks every reference, every binding, and that every table has an entry for every index
// the scenes can select. Prints one line per fault; returns 0 when there is none.

#include <iosfwd>
#include <string>

namespace hr::app {

int checkScenes(const std::string& scenesDir, std::ostream& out);

}  // namespace hr::app
