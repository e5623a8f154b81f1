// The commands that are not built yet: each says so and exits with status 2. A command that gets
// built moves to its own file.
#include "app/commands.h"

#include <cstdio>

namespace arcade {
namespace {

int not_built(const char* command) {
    std::fprintf(stderr, "arcade %s: not built yet\n", command);
    return 2;
}

}  // namespace

int run_play(const options&) { return not_built("play"); }

}  // namespace arcade
