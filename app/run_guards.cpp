// Guards of a run of the game.
#include "app/run_guards.h"

#include <cstdlib>
#include <string>

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/world.h"

namespace arcade {

quit_at_exit::~quit_at_exit() { engine::world::current().quit(); }

scratch_data_folder::scratch_data_folder(const options& common) {
    if (common.data_dir_given) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "arcade-run-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        engine::log_error("cannot make a scratch data folder in " + std::filesystem::temp_directory_path().string());
        return;
    }
    folder_ = pattern;
    engine::set_data_folder(folder_);
}

scratch_data_folder::~scratch_data_folder() {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace arcade
