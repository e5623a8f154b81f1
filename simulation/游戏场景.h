// The scene controller: the state of the running arcade and every operation its loop, its buttons,
// its actors and its panels call — entry and home flow, waypoints, spawning and the desk queue,
// machines, incidents and staff, coins and floating texts, rooms, HUD, network fee and sound.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/基础组件.h"
#include "platform/handle.h"
#include "platform/ordered_map.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace engine {
class audio_source;
}
class 顾客;
class 顾客类;
class 场景设备;
class 垃圾;

// A route: waypoint objects in walking order.
using 点位列表 = std::vector<engine::ref<engine::scene_object>>;

class 游戏场景 : public 基础组件 {
public:
    static constexpr std::string_view type_name = "游戏场景";

    // Fields, in this order.
    int 所在场景 = 0;
    float 计时器 = 0;
    engine::ref<engine::audio_source> 音乐播放器;
    float 自动存档倒计时 = 0;
    int 赚速倒计时 = 0;
    bool 滑动已处理 = false;
    bool 禁用滑动检测 = false;
    engine::ordered_map<int, engine::ref<场景设备>> 设备字典;
    engine::ordered_map<std::string, engine::ref<engine::scene_object>> 路径字典;
    engine::ordered_map<std::string, engine::ref<engine::scene_object>> 不包括设备的点位字典;
    engine::ordered_map<std::string, std::vector<std::string>> 路径连接关系字典;
    float 顾客刷新计时器 = 0;
    float 刷出顾客速度 = 0;
    int 当前存在顾客数量 = 0;
    std::vector<engine::ref<顾客>> 待上机顾客列表;
    engine::ref<顾客> 当前等待上机顾客;
    float 事件倒计时 = 0;
    int 垃圾最大数量 = 3;
    int 当前垃圾数量 = 0;
    std::vector<engine::ref<垃圾>> 垃圾列表;
    int 损坏机器最大数量 = 3;
    int 当前损坏机器数量 = 0;
    std::vector<engine::ref<场景设备>> 损坏机器列表;
    engine::ref<场景设备> 当前被破解机器;
    engine::routine_handle 当前音乐协程;
    int 招募顾客点击次数 = 0;

    // Start hook and main loop.
    void onCreated() override;
    void onFrame() override;
    void 初始化游戏();
    void 开始游戏();
    void 进入游戏厅();
    void 返回首页();
    void 检测月份更新();
    void 更新前台收益();
    void 前台金币收益();
    void 更新活动计时();

    // Waypoints and routes.
    void 初始化路径();
    点位列表 计算上机路径(const std::string& 终点);
    点位列表 计算下机路径(const std::string& 起点);
    std::vector<std::string> 寻找最短路径(const std::string& 起点, const std::string& 终点) const;
    点位列表 计算最短路径(const std::string& 起点, const std::string& 终点);
    点位列表 获取路径元素(const std::vector<std::string>& 路径点位) const;
    // No current position (nullopt) never hits the retry.
    std::pair<std::string, engine::scene_object*> 选择随机点位(const std::optional<std::string>& 所在位置, int v);

    // Spawning and the front-desk queue.
    void 刷新顾客判断();
    void 刷新顾客();
    std::shared_ptr<顾客类> 选择刷新顾客();
    void 顾客出门();
    void 顾客上机();
    void 前台安排顾客上机();
    void 招募顾客();

    // Machines.
    void 初始化设备();
    void 初始化街机设备();
    void 初始化vr设备();
    void 初始化主机设备();
    void 打开升级设备面板(场景设备* 场景设备);

    // Incidents and staff.
    void 刷新事件();
    void 创建垃圾();
    垃圾* 获取垃圾();
    void 清理垃圾(垃圾* 垃圾);
    void 损坏机器();
    场景设备* 获取损坏设备();
    void 破解机器();
    场景设备* 获取破解设备();
    void 更新员工();
    void 更新前台();
    void 更新保洁();
    void 更新网管();
    void 更新保安();

    // Coins and floating texts.
    void 创建金币(engine::scene_object* 金币父级, int 价值);
    void 金币飞行(engine::scene_object* 金币元素, int 价值);
    void 创建暴击文本动画(int 暴击);
    void 创建活动提示文本(const std::string& v);

    // Rooms and navigation.
    void 检测滑动手机屏幕();
    void 处理滑动操作(bool 向右滑动);
    void 向左();
    void 向右();
    void 进入街机厅();
    void 进入vr厅();
    void 进入主机厅();
    void 解锁房间按钮();
    void 禁用滑动(bool b);

    // HUD.
    void 更新UI();
    void 更新金币UI();
    void 更新人气UI();
    void 更新赚钱速度UI();
    void 更新前台收益UI();
    void 更新贩卖机UI();
    void 更新新闻图标();

    // Menu buttons.
    void 雇佣员工();
    void 购买游戏();
    void 举办活动();
    void 辅助设施();
    void 顾客图鉴();
    void 招财猫();
    void 新闻图标();
    void 设置();
    void 开发者();
    void 一键加群();
    void 退出游戏();
    void 显示确认弹窗(std::function<void()> 确定, std::function<void()> 取消, const std::string& 标题,
                      const std::string& 内容);
    // Whether any pop-up panel or the dialog is showing.
    bool 有面板打开();
    // The objects that carry the pop-up panels and the dialog.
    static std::span<const char* const> 面板对象();
    // The auto-save, and the save on the way out: one atomic save of the current game.
    void 保存游戏();
    // The desktop keys: Esc closes the top-most panel as its close button would, the arrow keys
    // change halls as the arrow buttons do.
    void 检测按键();

    // Set by the advert layer, which lives above the simulation; called once when the scene starts.
    static inline std::function<void()> 广告初始化;

    // Network fee.
    void 前台电脑();
    void 调整网费按钮();
    void 关闭条网费面板();

    // Sound and music.
    void 播放音效(const std::string& 路径);
    void 播放音乐();
    void 播放音乐(const std::string& 路径, bool 循环播放, std::function<void()> 播放完以后);
    void 停止音乐();
    void 暂停音乐();
    void 继续音乐();
    void 声音开关();
    void 更新声音状态();

protected:
    按钮处理 按钮处理器(const std::string& 名称) override;

private:
    engine::routine 金币飞行携程(engine::ref<engine::scene_object> 金币元素, int 价值);
    engine::routine 等待音乐播放完成(float 等待时间, std::function<void()> 播放完以后);
    // The listener of the network-fee slider.
    void 网费条变化(float 值);
    void 自动存档();
    // A failed save is told to the player once per run; the error lines stay for every one.
    void 存档完成(bool 成功);
    // Entering a hall starts its music afresh.
    void 播放房间音乐();
    void 收起网费面板();
    void 关闭最上层面板();
    // Whether a panel, the dialog or the fee panel shows: no hall changes under it.
    bool 换厅被遮挡();
    // Opens the panel on the named object; a missing one is the lookup's one warning and opens nothing.
    bool 打开菜单面板(const std::string& 对象名字, bool 禁用滑动);
    void 初始化广告();
    void 打开新闻面板();
    void 打开离线收益面板();
    // The hall container back at the arcade hall, without a slide.
    void 显示街机厅();
    // "开始游戏" for a new save, "继续游戏" otherwise.
    void 更新开始游戏文本();

    // Music tracks that failed to load in a row; bounds the chain of arcade-hall follow-ups.
    int 配乐连续缺失次数 = 0;
    bool 已提示存档失败 = false;
};
