// Opening a web link in the desktop's browser. Only http and https links are opened, by xdg-open
// started directly with the link as its one argument (no shell ever sees it). The backend whose
// frames run decides: the window hands the link to the browser, the others have none and decline.
#pragma once
#include <string>

namespace engine {

// Whether a link may be handed to the browser: http or https, a host, and no blanks or control
// characters anywhere.
bool is_web_link(const std::string& link);

// The game's way to open a link: checked, then handed to the current backend. True when the browser
// was started.
bool open_link(const std::string& link);

// Starts the desktop's browser on a link already checked: what a backend with a browser answers.
bool open_in_browser(const std::string& link);

}  // namespace engine
