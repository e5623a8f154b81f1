// Whether a window opened here can be seen: a desktop session names its display server in the
// environment, and SDL's offscreen and dummy video drivers draw nowhere.
#pragma once
#include <string>

namespace engine::sdl {

// Why no window would be seen, or empty. Before SDL's video starts it reads the environment; after,
// the driver SDL chose too.
std::string why_no_display();

}  // namespace engine::sdl
