// Runs the arcade binary of this build as a process and collects its exit status and output.
#pragma once
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// What one run left behind. The status stays -1 when the run could not be started or did not end
// by a normal exit.
struct arcade_run {
    int status = -1;
    std::string out, err;
};

// Wraps the argument in single quotes, within which the shell expands nothing. A quote inside
// closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
inline std::string shell_quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'') q.append("'\\''");
        else q.push_back(c);
    }
    q.push_back('\'');
    return q;
}

inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline arcade_run run_arcade_process(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    // The process id keeps parallel test processes apart, the serial the calls within one process.
    static int serial = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("arcade_run_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::create_directories(dir);
    std::string command = shell_quoted(ARCADE_BINARY_DIR "/arcade");
    for (const auto& a : args) command.append(" ").append(shell_quoted(a));
    command.append(" >").append(shell_quoted((dir / "out").string()));
    command.append(" 2>").append(shell_quoted((dir / "err").string()));
    const int raw = std::system(command.c_str());
    arcade_run r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Both files must be read before the directory is removed. A file that cannot be opened reads
    // as empty text.
    r.out = file_text(dir / "out");
    r.err = file_text(dir / "err");
    fs::remove_all(dir);
    return r;
}

// As run_arcade_process, but with stderr on a pseudo-terminal, as in a terminal window: what a person
// watching the run sees there arrives in err (stdout still goes to a file, as in a pipe).
inline arcade_run run_arcade_on_terminal(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / ("arcade_tty_" + std::to_string(getpid()) + ".out");
    int terminal = -1, child_side = -1;
    if (::openpty(&terminal, &child_side, nullptr, nullptr, nullptr) != 0) return {};
    std::vector<std::string> argv_text{ARCADE_BINARY_DIR "/arcade"};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of argv_text, which must therefore be complete by now and
    // outlive the exec.
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(terminal);
        ::dup2(child_side, STDERR_FILENO);
        const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(child_side);
    arcade_run r;
    char buffer[4096];
    // Reading ends when the last holder of the child side closes it, which is why the parent
    // closed its own copy first. Draining before waitpid keeps the child from blocking on a full
    // terminal buffer. With default terminal settings a newline arrives as "\r\n".
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) r.err.append(buffer, static_cast<std::size_t>(n));
    ::close(terminal);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = file_text(out);
    fs::remove(out);
    return r;
}
