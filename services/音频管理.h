// 音频管理: one music track and any number of sound effects on pooled audio sources (the pool grows
// by 10 and never shrinks), each effect on a named layer whose volume is a setting of the settings
// record "游戏设置", read from and saved to the save folder.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "framework/单例基类.h"
#include "platform/audio.h"
#include "platform/ordered_map.h"
#include "platform/routine.h"
#include "services/游戏设置数据.h"

class 音频管理 : public 单例基类<音频管理> {
public:
    static constexpr std::string_view type_name = "音频管理";
    using 音源引用 = engine::ref<engine::audio_source>;

    std::shared_ptr<游戏设置数据> 设置;
    音源引用 音乐播放器;
    std::deque<音源引用> 空闲音频列表;
    engine::ordered_map<std::string, std::string> 音效id对应层级字典;
    engine::ordered_map<std::string, 音源引用> 音效id对应音效播放器字典;

    // Reads the settings from the save folder (or creates and saves the defaults), then starts
    // 初始化, so the manager is ready on first access.
    void onCreated() override;
    // Creates the pool and takes the music source from it; once: a second run would leave the
    // playing music on a source nobody can reach.
    engine::routine 初始化() override;

    void 创建音频源();
    void 创建音频源(int v);
    engine::audio_source* 获取可用音频();
    void 回收音频源(engine::audio_source* 音频源);

    void 播放音乐(const std::string& 音乐名称, bool 循环);
    void 停止音乐();
    void 暂停音乐();
    void 继续音乐();
    void 更新音乐音量();

    // The effect's ID: layer, name and a clock stamp that never repeats.
    std::string 播放音效(const std::string& 音效名称, bool 循环, const std::string& 音效层级,
                         std::function<void()> 播放完成回调 = {});
    engine::routine 等待音效播放完成(std::string 音效ID, std::function<void()> 播放完成回调);
    void 停止所有音效();
    void 更新所有音效音量();

    // Writes 设置 to the save folder under "游戏设置".
    void 保存设置(std::function<void(bool)> 回调方法 = {});

private:
    void 载入设置();
    float 音量(const std::string& 设置名) const;
    static std::string 新音效ID(const std::string& 音效层级, const std::string& 音效名称);
};
