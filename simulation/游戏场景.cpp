// The scene controller's start, the home screen and the entry into the arcade, the per-frame loop
// with its one-second tick, the month calendar, the front-desk income, activity countdowns and the
// auto-save.
#include "simulation/游戏场景.h"

#include <string>

#include "data/数值.h"
#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "framework/行为管理.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "services/存档管理.h"
#include "simulation/垃圾.h"

namespace {

constexpr float 一个月秒数 = 180;
constexpr float 自动存档间隔 = 60;
constexpr int 收益周期 = 60;
constexpr float 额外顾客间隔 = 5;
constexpr float 事件间隔 = 60;

void 收集标签对象(engine::scene_object& 对象, const std::string& 标签, std::vector<engine::scene_object*>& 结果) {
    if (对象.tag() == 标签) 结果.push_back(&对象);
    for (engine::scene_object* 子 : 对象.children()) 收集标签对象(*子, 标签, 结果);
}

// Every loaded object with the tag, in tree order.
std::vector<engine::scene_object*> 标签对象(const std::string& 标签) {
    std::vector<engine::scene_object*> 结果;
    for (engine::scene_object* 根 : engine::world::current().roots()) 收集标签对象(*根, 标签, 结果);
    return 结果;
}

// The preference is created as on when the player never chose.
void 默认开启(const std::string& 键) {
    if (!engine::preferences().has(键)) engine::preferences().set(键, 1);
}

}  // namespace

void 游戏场景::onCreated() {
    基础组件::onCreated();
    数据* 表 = 数据::单例();
    表->游戏场景 = this;
    表->启动游戏 = [场景 = engine::ref<游戏场景>(this)] {
        if (场景) 场景->初始化游戏();
    };
    默认开启("音乐");
    默认开启("音效");
    初始化广告();
    if (engine::slider* 网费条 = 获取滑动条("网费条", [this](float 值) { 网费条变化(值); })) {
        网费条->min_value = 1;
        网费条->max_value = 5;
    }
    设置对象显隐("调整网费提示", engine::preferences().get("网费提示", 0) == 0);
}

void 游戏场景::初始化游戏() {
    更新开始游戏文本();
    if (!cd()->新存档) cd()->更新登录时间();
    所在场景 = 0;
    音乐播放器 = g->get_component<engine::audio_source>();
    赚速倒计时 = 收益周期;
    更新声音状态();
}

void 游戏场景::开始游戏() {
    播放音效("按钮点击");
    设置对象显隐("开始游戏场景", false);
    进入游戏厅();
}

void 游戏场景::进入游戏厅() {
    if (cd()->新存档) {
        cd()->新存档 = false;
        打开新闻面板();
    } else {
        打开离线收益面板();
    }
    更新金币UI();
    更新赚钱速度UI();
    更新人气UI();
    初始化设备();
    初始化路径();
    显示街机厅();
    进入街机厅();
    更新员工();
    更新新闻图标();
    计时器 = 0;
    顾客刷新计时器 = 0;
    刷出顾客速度 = cd()->刷出顾客速度();
    当前垃圾数量 = 0;
    当前损坏机器数量 = 0;
    当前被破解机器 = nullptr;
    事件倒计时 = 事件间隔;
    自动存档倒计时 = 自动存档间隔;
    if (engine::image* 进度 = 获取图片("招募顾客进度")) 进度->fill_amount = 0;
    设置对象显隐("待解锁蒙版", false);
}

// The player may have gone home from another hall: the arcade hall, where an entry starts, is put
// back in view at once, or the hall left behind would show (uncovered when locked).
void 游戏场景::显示街机厅() {
    engine::scene_object* 大厅 = 获取对象("大厅");
    if (!大厅 || !大厅->rect()) return;
    engine::kill_tweens_of(*大厅);
    大厅->rect()->anchored_position = {0, 0};
}

void 游戏场景::返回首页() {
    所在场景 = 0;
    if (engine::scene_object* 首页 = 获取对象("开始游戏场景")) {
        首页->set_as_last_sibling();
        首页->set_active(true);
    }
    更新开始游戏文本();
    for (const char* 员工 : {"前台", "保洁", "网管", "保安"}) 设置对象显隐(员工, false);
    损坏机器列表.clear();
    待上机顾客列表.clear();
    当前等待上机顾客 = nullptr;
    当前存在顾客数量 = 0;
    for (const auto& 垃圾 : 垃圾列表)
        if (垃圾) 垃圾->销毁();
    垃圾列表.clear();
    // Hidden first, so no routine of theirs runs again before the end-of-frame destruction.
    for (engine::scene_object* 对象 : 标签对象("顾客")) {
        对象->set_active(false);
        engine::world::current().destroy(对象);
    }
}

void 游戏场景::onFrame() {
    检测按键();
    if (所在场景 == 0) return;
    游戏存档数据& 存档 = *cd();
    const float 帧时间 = engine::world::current().delta_time();
    计时器 += 帧时间;
    顾客刷新计时器 += 帧时间;
    自动存档倒计时 -= 帧时间;
    存档.月份计时器 += 帧时间;
    if (存档.本月可额外刷新顾客) {
        存档.刷新额外顾客倒计时 -= 帧时间;
        if (存档.刷新额外顾客倒计时 <= 0) {
            存档.刷新额外顾客倒计时 = 额外顾客间隔;
            刷新顾客();
        }
    }
    if (计时器 >= 1) {
        计时器 = 0;
        存档.更新离线时间();
        更新UI();
        更新前台收益();
        更新活动计时();
    }
    检测月份更新();
    刷新顾客判断();
    刷新事件();
    if (自动存档倒计时 <= 0) {
        自动存档倒计时 = 自动存档间隔;
        自动存档();
    }
    if (存档.临时加倍顾客刷新速度) {
        if (存档.临时加倍顾客刷新倒计时 > 0)
            存档.临时加倍顾客刷新倒计时 -= 帧时间;
        else
            存档.临时加倍顾客刷新速度 = false;
    }
    检测滑动手机屏幕();
}

void 游戏场景::检测月份更新() {
    游戏存档数据& 存档 = *cd();
    if (存档.月份计时器 < 一个月秒数) return;
    存档.月份计时器 = 0;
    存档.当前月份 += 1;
    存档.本月事件可领取 = true;
    if (存档.当前月份 > 12) {
        存档.当前月份 = 1;
        存档.当前年份 += 1;
        engine::log_info("进入第" + std::to_string(存档.当前年份) + "年");
    }
    const bool 节日 = 存档.当前月份 == 1 || 存档.当前月份 == 7 || 存档.当前月份 == 8;
    存档.本月可额外刷新顾客 = 节日;
    if (节日) 存档.刷新额外顾客倒计时 = 额外顾客间隔;
    engine::log_info("进入第" + std::to_string(存档.当前年份) + "年第" + std::to_string(存档.当前月份) + "月");
    更新新闻图标();
    存档.更新本月热门游戏();
    打开新闻面板();
}

void 游戏场景::更新前台收益() {
    if (赚速倒计时 <= 0) {
        赚速倒计时 = 收益周期;
        饱和累加(cd()->前台待领取收益, cd()->赚钱速度());
        更新前台收益UI();
    } else {
        赚速倒计时 -= 1;
    }
}

void 游戏场景::前台金币收益() {
    if (cd()->前台待领取收益 <= 0) return;
    // Without the counter object the income stays at the desk instead of vanishing.
    engine::scene_object* 柜台 = 获取对象("前台金币收益");
    if (!柜台) return;
    创建金币(柜台, cd()->前台待领取收益);
    cd()->前台待领取收益 = 0;
    更新UI();
}

void 游戏场景::更新活动计时() {
    for (const auto& 活动 : cd()->活动列表) {
        if (!活动->已解锁) continue;
        活动->倒计时 -= 1;
        if (活动->倒计时 <= 0) 活动->已解锁 = false;
    }
}

void 游戏场景::自动存档() { 保存游戏(); }

void 游戏场景::保存游戏() {
    行为管理::单例()->开启协程(存档管理::单例()->保存存档<游戏存档数据>(
        数据::单例()->存档数据, [场景 = engine::ref<游戏场景>(this)](bool 成功) {
            if (场景) 场景->存档完成(成功);
        }));
}

void 游戏场景::更新开始游戏文本() { 设置文本("开始游戏文本", cd()->新存档 ? "开始游戏" : "继续游戏"); }
