// Handing one argument (a link, a folder) to the desktop's xdg-open.
#pragma once
#include <string>

namespace engine {

// Starts xdg-open with the argument as its one argument (no shell ever sees it) and returns without
// waiting for it. False, with the reason, when it could not be started.
bool start_xdg_open(const std::string& argument, std::string& error);

}  // namespace engine
