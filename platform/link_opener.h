// Opening a web link in the desktop's browser. Only http and https links are opened, by xdg-open
// started directly with the link as its one argument (no shell ever sees it). Headless runs have no
// browser: they log the link and decline.
#pragma once
#include <string>

namespace engine {

// Whether a link may be handed to the browser: http or https, a host, and no blanks or control
// characters anywhere.
bool is_web_link(const std::string& link);

// On only for a run in the desktop window; off otherwise.
void allow_opening_links(bool allowed);

// True when the browser was started.
bool open_link(const std::string& link);

}  // namespace engine
