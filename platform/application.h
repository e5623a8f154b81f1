// The application's quit request: game code asks, the loop reads the flag and ends the run.
#pragma once

namespace engine {

void request_quit();
bool quit_requested();
// For a loop that starts over (and for tests).
void clear_quit_request();

}  // namespace engine
