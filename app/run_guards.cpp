// Guards of a run of the game.
#include "app/run_guards.h"

#include <cstdlib>
#include <string>

#include "platform/folders.h"
#include "platform/local_advert_provider.h"
#include "platform/log.h"
#include "platform/world.h"
#include "services/构建设置.h"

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
