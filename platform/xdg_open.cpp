// xdg-open started in a grandchild, so the game neither waits for the browser or file manager nor
// leaves a zombie behind: the child forks once more and ends at once, and only the child is reaped.
// A pipe closed on exec tells whether the opener started: it stays silent when exec succeeds and
// carries the error when it fails.
#include "platform/xdg_open.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

bool start_xdg_open(const std::string& argument, std::string& error) {
    // Everything the children need is made before forking: they only exec, write or exit.
    char program[] = "xdg-open";
    char* const argv[] = {program, const_cast<char*>(argument.c_str()), nullptr};
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = "cannot start xdg-open: " + std::system_category().message(errno);
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        setsid();  // out of the game's session, so a terminal's signals stay with the game
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(program, argv);
            const int failure = errno;
            (void)!write(report[1], &failure, sizeof failure);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    int failure = 0;
    bool started = child > 0;
    if (started) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ssize_t got = 0;
        while ((got = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
        }
        if (got == sizeof failure) started = false;
    } else {
        failure = errno;
    }
    close(report[0]);
    if (!started) error = "cannot start xdg-open" + (failure ? ": " + std::system_category().message(failure) : "");
    return started;
}

}  // namespace engine
