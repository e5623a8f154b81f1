// What a run of the game holds for its whole length.
#pragma once
#include <filesystem>

#include "app/options.h"

namespace arcade {

// The scene goes down with the quit notification on every way out, before static objects do.
struct quit_at_exit {
    quit_at_exit() = default;
    quit_at_exit(const quit_at_exit&) = delete;
    quit_at_exit& operator=(const quit_at_exit&) = delete;
    ~quit_at_exit();
};

// A headless run plays a new game in a folder of its own unless --data-dir names one: it auto-saves every
// minute, and must never load or overwrite the player's save. The folder is removed afterwards.
class scratch_data_folder {
public:
    explicit scratch_data_folder(const options& common);
    ~scratch_data_folder();
    scratch_data_folder(const scratch_data_folder&) = delete;
    scratch_data_folder& operator=(const scratch_data_folder&) = delete;

private:
    std::filesystem::path folder_;
};

}  // namespace arcade
