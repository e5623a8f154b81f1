// Building and running the NRBF oracle.
#include "nrbf_oracle.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "nrbf_samples.h"

// Compiles a C# program with mcs at most once per test process and runs it under mono for as many
// commands as the tests ask. The first get() checks the source folder, then the tools, then makes
// a temporary folder and builds there; later calls hand back the same object or the same reason.
// Build and runs go through spawn(), which uses two fixed file names in that folder, so calls must
// not overlap. The folder goes away with the object.
extern char** environ;

namespace nrbf_test {

namespace {

// Runs argv[0] from PATH with stdout and stderr into files; the exit code, or -1.
oracle::outcome spawn(const std::vector<std::string>& argv, const std::filesystem::path& scratch) {
    // exit_code starts at -1 and stays so when the program can't be started or ends by a signal.
    oracle::outcome result;
    const auto out_file = scratch / "stdout.txt", err_file = scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files take any amount of output, so the child can't block on a full pipe while waitpid
    // waits; O_TRUNC drops the text of the run before.
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the call; the array must end in a
    // null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    result.out = read_text(out_file);
    result.err = read_text(err_file);
    return result;
}

// With "/usr/bin:/bin" the first pass tries /usr/bin and cuts nine characters; the second finds no
// colon, tries /bin and stops.
bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::filesystem::path dir(std::string(rest.substr(0, colon)));
        if (::access((dir / program).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

std::filesystem::path executable(const std::filesystem::path& folder) {
    // The assembly name is taken from the file name and becomes the library of the sample classes.
    return folder / "ArcadeGameLogic.exe";
}

}  // namespace

const oracle* oracle::get(std::string& why_not) {
    // Kept beside the object, so a failed first try reports the same reason on every later call.
    static std::string reason;
    static const std::unique_ptr<oracle> built = []() -> std::unique_ptr<oracle> {
        const auto source = oracle_folder();
        if (source.empty()) {
            reason = "the NRBF oracle's folder is missing (set ARCADE_NRBF_ORACLE)";
            return nullptr;
        }
        if (!on_path("mcs") || !on_path("mono")) {
            reason = "mcs or mono is not installed (packages mono-mcs mono-runtime, see scripts/deps.sh)";
            return nullptr;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "nrbf-oracle-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then names the real folder.
        if (!::mkdtemp(pattern.data())) {
            reason = "no temporary folder for the NRBF oracle";
            return nullptr;
        }
        // The object owns the folder before the build starts, so a failed build removes it on
        // return.
        std::unique_ptr<oracle> o(new oracle(pattern));
        const auto build = spawn({"mcs", "-nologo", "-r:System.Numerics", "-out:" + executable(o->folder_).string(),
                                  (source / "Oracle.cs").string()},
                                 o->folder_);
        if (build.exit_code != 0) {
            reason = "mcs failed to build the NRBF oracle: " + build.out + build.err;
            return nullptr;
        }
        return o;
    }();
    why_not = reason;
    return built.get();
}

oracle::outcome oracle::run(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"mono", executable(folder_).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return spawn(argv, folder_);
}

oracle::~oracle() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace nrbf_test
