// The rewarded-video controller: keeps one advert loaded, retries failed loads with a growing delay
// and a pause after three failures in a row, checks every 30 seconds that one is ready, loads the
// next one after a video, and runs the caller's reward action one frame after the reward is earned.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/单例基类.h"
#include "platform/routine.h"

class gg : public 单例基类<gg> {
public:
    static constexpr std::string_view type_name = "gg";

    // Fields, in this order.
    std::string ggid;
    int 重试次数 = 0;
    static constexpr int 最大重试次数 = 3;
    float 重试间隔 = 5;
    bool 正在加载中 = false;
    engine::routine_handle 定时检查协程;
    std::function<void()> 回调;

    void 初始化广告();
    void loadVideo();
    bool 检测广告是否准备好();
    void 播放广告(std::function<void()> 广告回调);
    void 开始定时检查();

    // The network's events.
    void onAdLoad();
    void onAdLoadFail(const std::string& 错误信息);
    void onAdVideoEndEvent();
    void onReward();

    void onDestroyed() override;

    // Off when there is no network or the build settings of the account are broken.
    bool 广告已启用() const { return 已启用; }

private:
    engine::routine 延迟重试加载();
    engine::routine 重置重试计数();
    engine::routine 定时检查广告状态();
    engine::routine 延迟预加载();
    engine::routine 延迟执行回调();

    // The network's events reach the game on the main thread, once a frame after the routines, so
    // what they start waits for the next frame.
    void 转发广告事件();

    bool 已启用 = false;
    std::uint64_t 事件转发 = 0;
};

// Lets the scene initialise the adverts when it starts.
void 接入广告();
