// Runs the arcade binary of this build as a process and collects its exit status and output.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct arcade_run {
    int status = -1;
    std::string out, err;
};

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
    r.out = file_text(dir / "out");
    r.err = file_text(dir / "err");
    fs::remove_all(dir);
    return r;
}
