// Customer arrivals: the spawn roll under the cap and the network fee, the entrance queue and the
// one desk slot, and the recruit button with its critical taps.
#include <string>

#include "data/游戏存档数据.h"
#include "data/顾客类.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "services/方法.h"
#include "services/资源管理.h"
#include "simulation/游戏场景.h"
#include "simulation/顾客.h"

namespace {

constexpr int 顾客上限 = 15;
constexpr int 招募所需次数 = 10;

// A tap counts 5 about one time in ten, 2 one time in four, 1 otherwise.
int 招募点击计数(float 抽签) {
    if (抽签 <= 0.1f) return 5;
    if (抽签 <= 0.35f) return 2;
    return 1;
}

}  // namespace

void 游戏场景::刷新顾客判断() {
    if (顾客刷新计时器 >= 刷出顾客速度 && 当前存在顾客数量 <= 顾客上限 - 1) {
        顾客刷新计时器 = 0;
        刷出顾客速度 = cd()->刷出顾客速度();
        if (方法::触发结果(1.0 / cd()->当前网费倍率)) 刷新顾客();
    }
    if (!当前等待上机顾客 && !待上机顾客列表.empty()) {
        const engine::ref<顾客> 下一位 = 待上机顾客列表.front();
        待上机顾客列表.erase(待上机顾客列表.begin());
        当前等待上机顾客 = 下一位;
        if (下一位) 下一位->准备上机();
    }
}

void 游戏场景::刷新顾客() {
    const std::shared_ptr<顾客类> 种类 = 选择刷新顾客();
    if (!种类) return;
    engine::log_info("出现顾客" + 种类->顾客名称 + ",id" + std::to_string(种类->顾客id));
    资源管理::预制体("人物/顾客" + std::to_string(种类->顾客id), 获取对象("0"),
                    [this, 种类](engine::scene_object* 对象) {
                        auto* 新顾客 = 对象->add_component<顾客>();
                        新顾客->初始化(种类);
                        待上机顾客列表.emplace_back(新顾客);
                        当前存在顾客数量 += 1;
                    });
}

std::shared_ptr<顾客类> 游戏场景::选择刷新顾客() {
    const auto 可选 = cd()->已解锁顾客列表();
    if (可选.empty()) {
        engine::log_warning("没有已解锁的顾客类型，本次不刷新顾客");
        return nullptr;
    }
    return 可选[static_cast<std::size_t>(方法::随机数(0, static_cast<int>(可选.size()) - 1))];
}

void 游戏场景::顾客出门() { 当前存在顾客数量 -= 1; }

void 游戏场景::顾客上机() { 当前等待上机顾客 = nullptr; }

void 游戏场景::前台安排顾客上机() {
    if (顾客* 顾客 = 当前等待上机顾客.get()) 顾客->上机();
}

void 游戏场景::招募顾客() {
    播放音效("按钮点击");
    const int 计数 = 招募点击计数(方法::随机数(0.0f, 1.0f));
    招募顾客点击次数 += 计数;
    创建暴击文本动画(计数);
    engine::image* 进度 = 获取图片("招募顾客进度");
    if (进度) 进度->fill_amount = static_cast<float>(招募顾客点击次数) / 招募所需次数;
    if (招募顾客点击次数 < 招募所需次数) return;
    招募顾客点击次数 = 0;
    if (进度) engine::play(engine::fill_to(*进度, 0, 0.1f));
    刷新顾客();
}
