// Guards of a run of the game.
#include "app/run_guards.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/folders.h"
#include "platform/local_advert_provider.h"
#include "platform/world.h"
#include "services/构建设置.h"

namespace arcade {
namespace {

// Holds the process-wide settings of a run in objects that set them up when made and undo them
// when destroyed: signal handlers, the data folder and the advert network. Signals reach the run
// through this one flag, which the handler sets and stop_on_signals reads, so one such object at a
// time should exist.
volatile std::sig_atomic_t stop_signal = 0;

// Just stores the number, since little else is allowed inside a signal handler.
extern "C" void note_stop_signal(int signal) { stop_signal = signal; }

// Keeps the previous handling in before, which the destructor puts back.
void catch_once(int signal, struct sigaction& before) {
    ::sigaction(signal, nullptr, &before);
    if (before.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    // Only the first signal is caught: a second one is the user insisting.
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

quit_at_exit::~quit_at_exit() { engine::world::current().quit(); }

scratch_data_folder::scratch_data_folder(const options& common) {
    if (common.data_dir_given) return;
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error_ = "no folder for temporary files (" + ec.message() + "); give the run a data folder with --data-dir";
        return;
    }
    std::string pattern = (temp / "arcade-run-XXXXXX").string();
    // mkdtemp writes the chosen name over the Xs, so pattern holds the real folder afterwards.
    if (!::mkdtemp(pattern.data())) {
        // errno is taken before the message is built, as later calls may change it.
        const std::error_code why(errno, std::generic_category());
        error_ = "cannot make a scratch data folder in " + temp.string() + " (" + why.message() +
                 "); give the run a data folder with --data-dir";
        return;
    }
    folder_ = pattern;
    engine::set_data_folder(folder_);
}

scratch_data_folder::~scratch_data_folder() {
    // Empty when the user named a data folder or none could be made, so a folder this object did
    // not create is not removed.
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

stop_on_signals::stop_on_signals() {
    // Cleared before the handlers go in, so a signal from an earlier run does not stop this one.
    stop_signal = 0;
    catch_once(SIGINT, before_int_);
    catch_once(SIGTERM, before_term_);
    catch_once(SIGHUP, before_hup_);
}

stop_on_signals::~stop_on_signals() {
    ::sigaction(SIGINT, &before_int_, nullptr);
    ::sigaction(SIGTERM, &before_term_, nullptr);
    ::sigaction(SIGHUP, &before_hup_, nullptr);
}

bool stop_on_signals::requested() const { return stop_signal != 0; }

// SIGINT, signal 2, gives 130. Meaningful once requested() is true.
int stop_on_signals::exit_status() const { return 128 + stop_signal; }

advert_network_scope::advert_network_scope(std::unique_ptr<engine::advert_provider> provider) {
    engine::set_advert_network(std::move(provider));
}

advert_network_scope::~advert_network_scope() { engine::set_advert_network(nullptr); }

std::unique_ptr<engine::advert_provider> local_adverts(bool always_fill) {
    const 构建设置& settings = 构建设置::载入();
    engine::local_advert_settings local;
    local.fill_rate = always_fill ? 1.0f : settings.本地广告填充率;
    local.load_seconds = settings.本地广告加载秒数;
    local.overlay_template = "预制体/广告画面";
    return std::make_unique<engine::local_advert_provider>(local);
}

}  // namespace arcade
