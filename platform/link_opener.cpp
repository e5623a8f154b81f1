// Links to the desktop's browser through xdg-open.
#include "platform/link_opener.h"

#include "platform/backend.h"
#include "platform/log.h"
#include "platform/xdg_open.h"

namespace engine {
namespace {

// Checks that a link is an http or https one and passes it on. open_link checks it and asks the
// current backend, while open_in_browser starts xdg-open and logs the outcome without checking
// again.
bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool is_web_link(const std::string& link) {
    std::size_t rest = 0;
    if (starts_with(link, "https://"))
        rest = 8;
    else if (starts_with(link, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= link.size() || link[rest] == '/') return false;
    // Read as unsigned, so UTF-8 bytes above 0x7f do not turn negative and count as control
    // characters.
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool open_link(const std::string& link) {
    if (!is_web_link(link)) {
        log_warning("只打开 http 或 https 链接，已拒绝: " + link);
        return false;
    }
    return current_backend().open_link(link);
}

bool open_in_browser(const std::string& link) {
    std::string error;
    if (!start_xdg_open(link, error)) {
        log_error("无法打开链接: " + error);
        return false;
    }
    log_info("已在浏览器中打开链接: " + link);
    return true;
}

}  // namespace engine
