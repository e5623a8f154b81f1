// The desktop's own rewarded-video network: a load fills after a set delay with a set chance, and a
// show puts a full-screen advert over the game — a countdown, then a close button. Closing after the
// countdown earns the reward; skipping before it only ends the video.
#pragma once
#include <cstdint>
#include <random>

#include "platform/advert_network.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace engine {

struct local_advert_settings {
    float fill_rate = 1;       // chance that a load fills, 0 … 1
    float load_seconds = 2;    // how long a load takes
    float watch_seconds = 5;   // the countdown before the close button
    std::string overlay_template;  // resource path of the advert's object tree
};

class local_advert_provider final : public advert_provider {
public:
    // Names the overlay's template must carry.
    static constexpr const char* countdown_text = "广告倒计时文本";
    static constexpr const char* skip_button = "跳过广告";
    static constexpr const char* close_button = "关闭广告";
    static constexpr const char* progress_track = "广告进度";
    static constexpr const char* progress_bar = "广告进度条";

    explicit local_advert_provider(local_advert_settings settings, std::uint32_t seed = std::random_device{}());

    void initialise(const std::string& app_id, const std::string& app_key) override;
    void set_events(advert_events events) override;
    void load(const std::string& placement, const std::map<std::string, std::string>& extras) override;
    bool ready(const std::string& placement) const override;
    void show(const std::string& placement) override;
    void pump(float seconds) override;

    bool showing() const { return overlay_.get() != nullptr; }

private:
    void open_overlay();
    void finish(bool watched);
    void show_countdown();

    local_advert_settings settings_;
    std::mt19937 chance_;
    advert_events events_;
    bool initialised_ = false;
    std::string loading_for_, ready_for_;
    float load_left_ = 0;
    float watch_left_ = 0;
    ref<scene_object> overlay_;
    // Events raised by a button press wait for the next pump, so they reach the game like the rest.
    std::vector<std::function<void()>> due_;
};

}  // namespace engine
