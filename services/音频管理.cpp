// The audio manager's pool, music, effects with their completion routine, and its settings record.
#include "services/音频管理.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/log.h"
#include "services/存档管理.h"
#include "services/资源管理.h"

void 音频管理::onCreated() {
    单例基类<音频管理>::onCreated();
    if (object().marked_for_destroy()) return;  // a duplicate, already on its way out
    载入设置();
    start_routine(初始化());
}

// The saved record when there is one; otherwise the defaults, saved at once so the next run reads
// them. A damaged file has been moved aside by the save manager and the defaults take its place.
void 音频管理::载入设置() {
    存档管理* 存档 = 存档管理::单例();
    if (存档) {
        存档->start_routine(存档->读取存档<游戏设置数据>(std::string(游戏设置数据::游戏设置ID),
                                                        [this](std::shared_ptr<游戏设置数据> 读到) { 设置 = std::move(读到); }));
    }
    if (设置) return;
    const engine::screen_size 屏幕 = engine::display().resolution;
    设置 = std::make_shared<游戏设置数据>(1, 游戏设置数据::游戏设置ID, 屏幕.width, 屏幕.height);
    保存设置();
}

void 音频管理::保存设置(std::function<void(bool)> 回调方法) {
    存档管理* 存档 = 存档管理::单例();
    if (!存档 || !设置) {
        if (回调方法) 回调方法(false);
        return;
    }
    存档->start_routine(存档->保存存档<游戏设置数据>(设置, std::move(回调方法)));
}

engine::routine 音频管理::初始化() {
    if (初始化完成) co_return;
    engine::log_info("[音频管理] 开始初始化");
    创建音频源(10);
    音乐播放器 = 获取可用音频();
    engine::log_info("[音频管理] 初始化完成");
    初始化完成 = true;
}

void 音频管理::创建音频源() {
    // Sources never start by themselves: nothing plays until play() is asked for.
    空闲音频列表.emplace_back(object().add_component<engine::audio_source>());
}

void 音频管理::创建音频源(int v) {
    for (int i = 0; i < v; ++i) 创建音频源();
}

engine::audio_source* 音频管理::获取可用音频() {
    if (空闲音频列表.empty()) 创建音频源(10);
    engine::audio_source* 音频源 = 空闲音频列表.front().get();
    空闲音频列表.pop_front();
    return 音频源;
}

void 音频管理::回收音频源(engine::audio_source* 音频源) {
    if (!音频源) return;
    音频源->clip = nullptr;
    音频源->loop = false;
    音频源->set_volume(0);
    音频源->stop();
    空闲音频列表.emplace_back(音频源);
}

float 音频管理::音量(const std::string& 设置名) const { return 设置 ? 设置->获取设置<float>(设置名, 0) : 0; }

void 音频管理::播放音乐(const std::string& 音乐名称, bool 循环) {
    engine::audio_source* 播放器 = 音乐播放器.get();
    if (!播放器) return;
    播放器->clip = 资源管理::音频(音乐名称);
    播放器->set_volume(音量("背景音乐"));
    播放器->loop = 循环;
    播放器->play();
}

void 音频管理::停止音乐() {
    if (engine::audio_source* 播放器 = 音乐播放器.get()) 播放器->stop();
}

void 音频管理::暂停音乐() {
    if (engine::audio_source* 播放器 = 音乐播放器.get()) 播放器->pause();
}

void 音频管理::继续音乐() {
    if (engine::audio_source* 播放器 = 音乐播放器.get()) 播放器->resume();
}

void 音频管理::更新音乐音量() {
    if (engine::audio_source* 播放器 = 音乐播放器.get()) 播放器->set_volume(音量("背景音乐"));
}

// Two effects of one layer and name in the same clock tick would share an ID, and the first would
// drop out of both tables: a looping one could then never be stopped. The stamp never repeats.
std::string 音频管理::新音效ID(const std::string& 音效层级, const std::string& 音效名称) {
    static std::int64_t 上次 = 0;
    上次 = std::max(engine::local_clock::now_ticks(), 上次 + 1);
    return 音效层级 + "_" + 音效名称 + "_" + std::to_string(上次);
}

std::string 音频管理::播放音效(const std::string& 音效名称, bool 循环, const std::string& 音效层级,
                               std::function<void()> 播放完成回调) {
    engine::audio_source* 音频源 = 获取可用音频();
    std::string ID = 新音效ID(音效层级, 音效名称);
    音效id对应层级字典.insert_or_assign(ID, 音效层级);
    音效id对应音效播放器字典.insert_or_assign(ID, 音源引用(音频源));
    音频源->clip = 资源管理::音频(音效名称);
    音频源->set_volume(音量(音效层级));
    音频源->loop = 循环;
    音频源->play();
    if (播放完成回调 && !循环) start_routine(等待音效播放完成(ID, std::move(播放完成回调)));
    return ID;
}

engine::routine 音频管理::等待音效播放完成(std::string 音效ID, std::function<void()> 播放完成回调) {
    if (!音效id对应层级字典.contains(音效ID)) co_return;
    const auto 登记 = 音效id对应音效播放器字典.find(音效ID);
    const 音源引用 音频源 = 登记 == 音效id对应音效播放器字典.end() ? 音源引用() : 登记->second;
    co_await engine::wait_seconds{音频源 ? 音频源->clip_length() : 0.0f};
    // 停止所有音效 may have taken the source back meanwhile, and it may already play another
    // effect: only a source still registered under this ID is this effect's to return.
    const auto 现在 = 音效id对应音效播放器字典.find(音效ID);
    if (现在 == 音效id对应音效播放器字典.end() || 现在->second != 音频源) co_return;
    回收音频源(音频源.get());
    音效id对应层级字典.erase(音效ID);
    音效id对应音效播放器字典.erase(音效ID);
    if (播放完成回调) 播放完成回调();
}

void 音频管理::停止所有音效() {
    for (const auto& [ID, 音频源] : 音效id对应音效播放器字典) 回收音频源(音频源.get());
    音效id对应层级字典.clear();
    音效id对应音效播放器字典.clear();
}

void 音频管理::更新所有音效音量() {
    for (const auto& [ID, 音频源] : 音效id对应音效播放器字典) {
        const auto 层级 = 音效id对应层级字典.find(ID);
        if (层级 != 音效id对应层级字典.end() && 音频源) 音频源->set_volume(音量(层级->second));
    }
}
