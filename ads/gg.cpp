// The advert controller over the run's advert network.
#include "ads/gg.h"

#include <algorithm>
#include <map>
#include <utility>

#include "data/数值.h"
#include "platform/advert_network.h"
#include "platform/log.h"
#include "platform/world.h"
#include "services/构建设置.h"
#include "simulation/游戏场景.h"

namespace {

// Runs the advert's life as a loop of network events and delayed routines. Once initialisation has
// registered the event handlers and the frame system that pumps the network, loadVideo sends a
// request; onAdLoad or onAdLoadFail ends it, and a failure schedules a later try. 播放广告 stores the
// caller's action and shows the advert, and the reward event later takes that action out and runs
// it. 已启用 gates loading and showing, while 正在加载中 keeps requests from overlapping, so both result
// events must clear it.
constexpr float 最长重试间隔 = 30;
constexpr float 初始重试间隔 = 5;
constexpr float 重试暂停秒数 = 60;
constexpr float 检查间隔秒数 = 30;
constexpr float 预加载秒数 = 2;

}  // namespace

void 接入广告() {
    游戏场景::广告初始化 = [] {
        // The singleton is looked up when the hook is called, not here, and without one the call
        // does nothing.
        if (gg* 广告 = gg::单例()) 广告->初始化广告();
    };
}

void gg::初始化广告() {
    engine::advert_provider* 网络 = engine::advert_network();
    const 构建设置& 设置 = 构建设置::当前();
    if (!网络) {
        engine::log_info("没有广告网络，广告已停用");
        return;
    }
    if (!设置.广告可用) return;  // the settings have said why
    ggid = 设置.广告位ID;
    网络->initialise(设置.广告应用ID, 设置.广告应用密钥);
    // The handlers outlive this call, so they hold a ref and test it on each event instead of
    // using a bare this.
    const engine::ref<gg> 自己(this);
    网络->set_events({
        .loaded = [自己] { if (自己) 自己->onAdLoad(); },
        .load_failed = [自己](const std::string& 错误信息) { if (自己) 自己->onAdLoadFail(错误信息); },
        .video_ended = [自己] { if (自己) 自己->onAdVideoEndEvent(); },
        .reward = [自己] { if (自己) 自己->onReward(); },
    });
    已启用 = true;
    // A nonzero handle marks the pump as registered; without the test a second initialisation
    // would pump the network twice a frame.
    if (!事件转发) 事件转发 = engine::world::current().add_frame_system([自己] {
        if (自己) 自己->转发广告事件();
    });
    loadVideo();
    开始定时检查();
}

void gg::loadVideo() {
    if (!已启用) return;
    if (正在加载中) {
        engine::log_info("广告正在加载中，跳过重复加载");
        return;
    }
    正在加载中 = true;
    engine::log_info("正在加载广告 (第" + std::to_string(重试次数 + 1) + "次尝试)");
    engine::advert_network()->load(ggid, std::map<std::string, std::string>{});
}

bool gg::检测广告是否准备好() {
    engine::advert_provider* 网络 = engine::advert_network();
    return 已启用 && 网络 && 网络->ready(ggid);
}

void gg::播放广告(std::function<void()> 广告回调) {
    if (!已启用) {
        engine::log_info("广告已停用，不播放");
        return;
    }
    if (检测广告是否准备好()) {
        // The action is stored on this branch alone: when no advert is ready it is dropped, and
        // the caller has to ask again once one has loaded.
        回调 = std::move(广告回调);
        engine::advert_network()->show(ggid);
        return;
    }
    engine::log_info("广告未准备好，尝试立即加载");
    if (!正在加载中) loadVideo();
}

void gg::开始定时检查() {
    if (定时检查协程) stop_routine(定时检查协程);
    定时检查协程 = start_routine(定时检查广告状态());
}

void gg::onAdLoad() {
    正在加载中 = false;
    重试次数 = 0;
    重试间隔 = 初始重试间隔;
    engine::log_info("广告加载成功");
}

void gg::onAdLoadFail(const std::string& 错误信息) {
    正在加载中 = false;
    ++重试次数;
    engine::log_info("广告加载失败 (第" + std::to_string(重试次数) + "次) - 错误信息: " + 错误信息);
    if (重试次数 >= 最大重试次数) {
        engine::log_info("广告加载重试次数已达上限，将在60秒后重置重试计数");
        start_routine(重置重试计数());
    } else {
        engine::log_info("将在" + 常规文本(重试间隔) + "秒后重试加载广告");
        start_routine(延迟重试加载());
    }
}

void gg::onAdVideoEndEvent() {
    engine::log_info("广告播放结束，开始预加载下一个广告");
    start_routine(延迟预加载());
}

void gg::onReward() { start_routine(延迟执行回调()); }

void gg::转发广告事件() {
    if (engine::advert_provider* 网络 = engine::advert_network())
        网络->pump(engine::world::current().unscaled_delta_time());
}

void gg::onDestroyed() {
    if (定时检查协程) stop_routine(定时检查协程);
    定时检查协程 = {};
    if (事件转发) engine::world::current().remove_frame_system(事件转发);
    事件转发 = 0;
    单例基类<gg>::onDestroyed();
}

engine::routine gg::延迟重试加载() {
    co_await engine::wait_seconds{重试间隔};
    // The delay grows after the wait, so the first failure waits 5 seconds and leaves 7.5 for the
    // second, while a third in a row takes the 60-second pause instead.
    重试间隔 = std::min(重试间隔 * 1.5f, 最长重试间隔);
    loadVideo();
}

engine::routine gg::重置重试计数() {
    co_await engine::wait_seconds{重试暂停秒数};
    重试次数 = 0;
    重试间隔 = 初始重试间隔;
    engine::log_info("重试计数已重置，尝试重新加载广告");
    loadVideo();
}

engine::routine gg::定时检查广告状态() {
    while (true) {
        co_await engine::wait_seconds{检查间隔秒数};
        if (!检测广告是否准备好() && !正在加载中) {
            engine::log_info("定时检查发现广告未准备好，开始重新加载");
            loadVideo();
        }
    }
}

engine::routine gg::延迟预加载() {
    co_await engine::wait_seconds{预加载秒数};
    loadVideo();
}

// The action is taken when it runs, so a second reward event for the same showing grants nothing.
engine::routine gg::延迟执行回调() {
    co_await engine::wait_frame{};
    std::function<void()> 动作 = std::exchange(回调, {});
    if (动作) 动作();
}
