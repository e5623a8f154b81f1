// Links to the desktop's browser through xdg-open, fork and exec.
#include "platform/link_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/log.h"


namespace engine {
namespace {

bool links_allowed = false;

// The program's full path through PATH, or nothing.
std::string find_program(const char* name) {
    const char* search = std::getenv("PATH");
    std::string folders = search ? search : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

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
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void allow_opening_links(bool allowed) { links_allowed = allowed; }

bool open_link(const std::string& link) {
    if (!is_web_link(link)) {
        log_warning("只打开 http 或 https 链接，已拒绝: " + link);
        return false;
    }
    if (!links_allowed) {
        log_info("没有可用的浏览器，不打开链接: " + link);
        return false;
    }
    const std::string program = find_program("xdg-open");
    if (program.empty()) {
        log_error("无法打开链接: 找不到 xdg-open");
        return false;
    }
    // Everything the child needs is ready before the fork: after it, only exec and exit.
    std::string path = program, argument = link;
    char* argv[] = {path.data(), argument.data(), nullptr};
    // A double fork: the browser's launcher is reaped at once and never becomes a zombie of ours.
    const pid_t child = fork();
    if (child < 0) {
        log_error(std::string("无法打开链接: ") + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        setsid();
        const pid_t launcher = fork();
        if (launcher == 0) {
            execv(argv[0], argv);
            _exit(127);
        }
        _exit(launcher < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log_error("无法打开链接: 启动 xdg-open 失败");
        return false;
    }
    log_info("已在浏览器中打开链接: " + link);
    return true;
}

}  // namespace engine
