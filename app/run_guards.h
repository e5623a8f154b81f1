// What a run of the game holds for its whole length.
#pragma once
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/advert_network.h"

namespace arcade {

// The scene goes down with the quit notification on every way out, before static objects do.
struct quit_at_exit {
    quit_at_exit() = default;
    quit_at_exit(const quit_at_exit&) = delete;
    quit_at_exit& operator=(const quit_at_exit&) = delete;
    ~quit_at_exit();
};

// A headless run plays a new game in a folder of its own unless --data-dir names one: it auto-saves every
// minute, and must never load or overwrite the player's save. The folder is removed afterwards. When no
// such folder can be made the run must not go on: ready() is false and error() says why.
class scratch_data_folder {
public:
    explicit scratch_data_folder(const options& common);
    ~scratch_data_folder();
    scratch_data_folder(const scratch_data_folder&) = delete;
    scratch_data_folder& operator=(const scratch_data_folder&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path folder_;
    std::string error_;
};

// SIGINT, SIGTERM and SIGHUP (the terminal closed) end a run between two frames instead of killing it,
// so the game saves, the scratch folder goes and the run reports what it played. A second signal of the same kind kills at once; a signal
// that was ignored when the run began (a background job) stays ignored.
class stop_on_signals {
public:
    stop_on_signals();
    ~stop_on_signals();
    stop_on_signals(const stop_on_signals&) = delete;
    stop_on_signals& operator=(const stop_on_signals&) = delete;

    bool requested() const;
    // 128 + the signal, as a shell reports a process that a signal ended.
    int exit_status() const;

private:
    struct sigaction before_int_ {}, before_term_ {}, before_hup_ {};
};

// The advert network a run plays with, from the start of the game to its end.
class advert_network_scope {
public:
    explicit advert_network_scope(std::unique_ptr<engine::advert_provider> provider);
    ~advert_network_scope();
    advert_network_scope(const advert_network_scope&) = delete;
    advert_network_scope& operator=(const advert_network_scope&) = delete;
};

// The desktop's own network, as the build settings describe it; a shot wants every load to fill.
std::unique_ptr<engine::advert_provider> local_adverts(bool always_fill = false);

}  // namespace arcade
