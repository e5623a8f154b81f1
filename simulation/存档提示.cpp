// The reasons are probed on the folder itself, after the save manager reported the failure.
#include "simulation/存档提示.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/tween.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace {

constexpr engine::vec2 提示位置{0, 560};
constexpr engine::vec2 提示大小{940, 150};
constexpr float 停留秒数 = 8;
constexpr float 淡出秒数 = 1;

// The folder, or the nearest folder above it that exists (where it would be made).
std::filesystem::path 现有文件夹(std::filesystem::path 路径) {
    std::error_code 忽略;
    // Climbs one parent at a time and stops at the root, whose parent is itself. A relative path
    // with nothing existing above it comes back as its first component, still missing.
    while (!路径.empty() && !std::filesystem::exists(路径, 忽略) && 路径.has_parent_path() && 路径.parent_path() != 路径)
        路径 = 路径.parent_path();
    return 路径;
}

}  // namespace

std::string 存档失败原因(const std::filesystem::path& 存档文件夹) {
    std::error_code 忽略;
    // Must run before the probes below: if /a is a file and /a/b is wanted, the climb would stop
    // at /a and test that file as though it were the folder.
    for (std::filesystem::path 上级 = 存档文件夹; !上级.empty() && 上级.has_relative_path(); 上级 = 上级.parent_path())
        if (std::filesystem::exists(上级, 忽略) && !std::filesystem::is_directory(上级, 忽略))
            return "存档文件夹的位置被一个文件占用";
    const std::filesystem::path 文件夹 = 现有文件夹(存档文件夹);
    // Any other errno, such as ENOENT, falls through to the space check and then the general
    // message.
    if (::access(文件夹.c_str(), W_OK) != 0) {
        if (errno == EROFS) return "磁盘是只读的";
        if (errno == EACCES || errno == EPERM) return "没有写入存档文件夹的权限";
    }
    struct statvfs 空间{};
    // f_bavail counts blocks open to unprivileged users, so space reserved for root still reads as
    // full.
    if (::statvfs(文件夹.c_str(), &空间) == 0 && 空间.f_bavail == 0) return "磁盘已满";
    return "存档文件无法写入";
}

void 显示存档提示(engine::scene_object& 场景根, const std::string& 文字) {
    auto& 世界 = engine::world::current();
    engine::scene_object* 提示 = 世界.create_object("存档提示", &场景根, true);
    提示->rect()->anchored_position = 提示位置;
    提示->rect()->size_delta = 提示大小;
    auto* 底 = 提示->add_component<engine::image>();
    底->tint = {0.20f, 0.12f, 0.30f, 1};
    底->corner_radius = 28;
    底->hit_target = false;
    engine::scene_object* 字 = 世界.create_object("存档提示文本", 提示, true);
    字->rect()->size_delta = 提示大小 - engine::vec2{60, 20};
    auto* 标签 = 字->add_component<engine::text_label>();
    标签->text = 文字;
    标签->font_size = 34;
    标签->tint = {1, 0.86f, 0.42f, 1};
    提示->set_as_last_sibling();
    engine::sequence 淡出;
    淡出.append_pause(停留秒数).append(engine::fade_to(*底, 0, 淡出秒数));
    // Runs after 8 + 1 = 9 seconds; the notice may have gone with its scene by then, so a checked
    // reference is captured, not the raw pointer.
    淡出.on_complete([目标 = engine::ref<engine::scene_object>(提示)] {
        if (目标) engine::world::current().destroy(目标.get());
    });
    engine::play(std::move(淡出));
}
