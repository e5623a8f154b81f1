// The automatic player around the news, the offline earnings and the lucky cat: it claims what is
// offered, watches adverts for the bonuses worth having, and closes these panels again.
#include <string_view>

#include "data/游戏存档数据.h"
#include "platform/widgets.h"
#include "simulation/游戏场景.h"
#include "simulation/自动游玩.h"
#include "simulation/面板.h"

namespace {

bool 打开着(const engine::scene_object* 对象) {
    const 面板* 组件 = 对象 ? 对象->get_component<面板>() : nullptr;
    return 组件 && 组件->已打开();
}

int 月份序号(const 游戏存档数据& 存档) { return 存档.当前年份 * 12 + 存档.当前月份; }

}  // namespace

// The news, the offline earnings, then the panels the player only looks at and closes.
bool 自动游玩::处理新闻与广告面板(std::span<engine::scene_object* const, 面板顺序.size() - 购买面板数> 找到) {
    if (打开着(找到[0])) return 读新闻(*找到[0]);
    if (打开着(找到[1])) return 领离线收益(*找到[1]);
    for (std::size_t k = 2; k < 找到.size(); ++k)
        if (打开着(找到[k])) return 按下按钮(*找到[k], "关闭按钮");
    return false;
}

bool 自动游玩::读新闻(engine::scene_object& 面板) {
    return 按下按钮(面板, "领取收益按钮") || 按下按钮(面板, "关闭");
}

// The double amount is worth an advert; when none comes the single amount is better than nothing.
bool 自动游玩::领离线收益(engine::scene_object& 面板) {
    engine::scene_object* 金额 = 所属对象(面板, "收益文本");
    const auto* 文本 = 金额 ? 金额->get_component<engine::text_label>() : nullptr;
    if (!文本 || 文本->text == "0") {
        双倍尝试次数_ = 0;
        return 按下按钮(面板, "关闭面板");
    }
    if (双倍尝试次数_ < 双倍尝试上限) {
        ++双倍尝试次数_;
        return 按下按钮(面板, "双倍领取按钮");
    }
    return 按下按钮(面板, "领取按钮");
}

const char* 自动游玩::想看的招财猫广告() const {
    const 游戏存档数据* 存档 = 场景_->cd();
    if (!存档) return nullptr;
    if (!存档->自动拾取网费) return "广告1";
    if (!存档->永久加倍顾客刷新速度) return "广告4";
    if (!存档->临时加倍顾客刷新速度) return "广告3";
    if (月份序号(*存档) != 金币广告月份_) return "广告2";
    return nullptr;
}

// The panel is closed on the next look; an advert that was not ready starts loading and is tried
// again at the next visit.
bool 自动游玩::看招财猫广告() {
    if (距招财猫_ < 招财猫间隔) return false;
    const char* 广告 = 想看的招财猫广告();
    if (!广告) return false;
    距招财猫_ = 0;
    if (!按("招财猫")) return false;
    engine::scene_object* 面板 = 所属对象(场景_->object(), "招财猫广告");
    if (面板 && 按下按钮(*面板, 广告) && std::string_view(广告) == "广告2") 金币广告月份_ = 月份序号(*场景_->cd());
    return true;
}
