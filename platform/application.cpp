// The quit flag; atomic because a signal handler or another thread may ask too.
#include "platform/application.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<bool>& quit_flag() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace

void request_quit() { quit_flag() = true; }
bool quit_requested() { return quit_flag(); }
void clear_quit_request() { quit_flag() = false; }

}  // namespace engine
