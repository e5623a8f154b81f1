// A customer: queues at the entrance, waits at the desk with limited patience, walks its fixed route
// to a free machine that runs its wished game, plays, pays, and walks out — or leaves angrily.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/基础组件.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "simulation/游戏场景.h"

namespace engine {
class animator;
}
class 顾客类;
class 游戏类;
class 场景设备;

// The payment of one play: (fee × base × bonus × immersion + service), each step in double from left
// to right, the bonus summed in single precision first, truncated toward zero.
struct 游玩价格 {
    double 网费倍率 = 1;
    int 单次收益 = 0;
    float 热门游戏增益 = 0;
    float 排行榜增益 = 0;
    float 会员 = 0;
    float 沉浸感 = 0;
    float 服务 = 0;

    float 总加成() const;
    float 沉浸感加成() const;
    int 价格() const;
};

class 顾客 : public 基础组件 {
public:
    static constexpr std::string_view type_name = "顾客";
    static constexpr float 耐心秒数 = 15;
    static constexpr float 走路速度 = 200;

    // Fields, in this order.
    std::shared_ptr<顾客类> 顾客数据;
    std::shared_ptr<游戏类> 想玩的游戏;
    float 进店倒计时 = 耐心秒数;
    std::string 当前所在点位;
    bool 可以上机 = false;
    bool 等待中 = false;
    bool 生气 = false;
    bool 生气离开已触发 = false;
    engine::ref<场景设备> 上机设备;
    点位列表 上机路径;
    点位列表 下机路径;
    engine::ref<engine::animator> 动画器;

    void onFrame() override;
    void 按钮点击事件(const std::string& 按钮名称) override;

    void 初始化(std::shared_ptr<顾客类> 顾客数据);
    void 选择想玩的游戏();
    // Every game of the save, owned or not, whose 人气值 is within the demand.
    std::vector<std::shared_ptr<游戏类>> 符合游戏需求值(int 游戏需求值) const;
    void 准备上机();
    void 上机();
    void 生气状态();
    void 生气离开();
    void 出门();
    void 前往机器();
    void 下机结算金币();
    void 播放上机音效();
    void 播放音效(const std::string& 路径);

private:
    engine::routine 前往前台();
    engine::routine 生气离开携程();
    engine::routine 前往机器携程();
    // Sets off to a waypoint of a route: re-parents as that waypoint needs (keeping the place on
    // screen), turns the character, and gives the anchored target to walk to.
    engine::vec2 踏上(engine::scene_object& 点位);
    // One frame of walking towards the target.
    void 走一步(engine::vec2 目标);
    bool 站在(engine::vec2 目标) const;
    // Re-parents under the waypoint and tweens onto it in one second.
    void 一秒走上(engine::scene_object& 点位);
    void 播放动画(const std::string& 状态);
    // Its tap area hidden and its character no hit target: the customer no longer catches taps.
    void 不再接受点击();
    void 说(const std::string& 上句, const std::string& 下句);
    游玩价格 本次价格() const;
};
