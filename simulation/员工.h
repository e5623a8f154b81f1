// Staff: the behaviour states every member shares (idle, walking to an idle spot, walking to an
// incident, dealing with it) along breadth-first routes, and the four kinds — the front-desk clerk who
// calls the desk customer, the cleaner, the network administrator and the security guard.
#pragma once
#include <cstdint>
#include <string>

#include "framework/基础组件.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "simulation/游戏场景.h"

namespace engine {
class animator;
}
class 垃圾;
class 场景设备;

enum class 员工行为 : std::int32_t {
    发呆 = 0,
    移动 = 1,
    处理事件移动 = 2,
    处理事件 = 3,
};

class 员工 : public 基础组件 {
public:
    static constexpr std::string_view type_name = "员工";
    static constexpr float 发呆秒数 = 5;

    // Fields, in this order.
    std::string 所在位置;
    engine::ref<engine::animator> 动画器;
    员工行为 行为 = 员工行为::发呆;
    float 发呆倒计时 = 发呆秒数;
    点位列表 移动路径;
    int 移动路径索引 = -1;
    engine::ref<engine::scene_object> 当前移动点位元素;
    float 移动速度 = 200;

    void onFrame() override;
    virtual void 更新出生位置(const std::string& 位置, engine::scene_object* 位置父级);
    virtual void 更新移动位置();
    virtual bool 检测是否有需要处理的事件();
    virtual void 开始处理事件();
    void 开始发呆();
    void 前往新的发呆地点();
    void 更新位置(const std::string& 位置);

protected:
    // Placement: stands on the waypoint with the given animation controller and starts idling.
    void 出生(const std::string& 位置, engine::scene_object* 位置父级, engine::animator* 动画);
    engine::animator* 角色动画器();
    void 播放动画(const std::string& 状态);
    // Sets off along the route to an incident at 目标; back to idling, and false, when there is none.
    bool 前往处理事件(const std::string& 目标);
    bool 站在点位上() const;
    void 走一步();
};

class 员工_前台 : public 员工 {
public:
    static constexpr std::string_view type_name = "员工_前台";
    static constexpr float 安排间隔 = 2;

    float 行为倒计时 = 0;

    void onFrame() override;
};

class 员工_保洁 : public 员工 {
public:
    static constexpr std::string_view type_name = "员工_保洁";
    static constexpr float 扫地秒数 = 1.5f;

    engine::ref<::垃圾> 垃圾;

    void 更新出生位置(const std::string& 位置, engine::scene_object* 位置父级) override;
    bool 检测是否有需要处理的事件() override;
    void 开始处理事件() override;

private:
    engine::routine 清理携程();
};

class 员工_网管 : public 员工 {
public:
    static constexpr std::string_view type_name = "员工_网管";
    static constexpr float 速度 = 600;

    engine::ref<场景设备> 损坏设备;

    void 更新出生位置(const std::string& 位置, engine::scene_object* 位置父级) override;
    bool 检测是否有需要处理的事件() override;
    void 开始处理事件() override;
};

class 员工_保安 : public 员工 {
public:
    static constexpr std::string_view type_name = "员工_保安";
    static constexpr float 速度 = 600;

    engine::ref<场景设备> 破解设备;

    void 更新出生位置(const std::string& 位置, engine::scene_object* 位置父级) override;
    bool 检测是否有需要处理的事件() override;
    void 开始处理事件() override;
};
