// The local advert network and its overlay.
#include "platform/local_advert_provider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/object_template.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace engine {

// Acts as a rewarded-video network whose timers advance only through pump. load starts a timer,
// pump draws whether it fills, show opens the overlay, and the overlay's buttons lead to finish.
// Outcomes are queued in due_ and delivered at the end of pump, so the game's callbacks do not run
// inside load, show or a click. initialise must come before load, and there is room for one
// loading and one ready placement.
local_advert_provider::local_advert_provider(local_advert_settings settings, std::uint32_t seed)
    : settings_(std::move(settings)), chance_(seed) {}

void local_advert_provider::initialise(const std::string& app_id, const std::string&) {
    initialised_ = true;
    log_info("本地广告网络已初始化: " + app_id);
}

void local_advert_provider::set_events(advert_events events) { events_ = std::move(events); }

void local_advert_provider::load(const std::string& placement, const std::map<std::string, std::string>&) {
    if (!initialised_) {
        due_.push_back([this] {
            if (events_.load_failed) events_.load_failed("广告网络未初始化");
        });
        return;
    }
    // A load started while another runs takes its place and restarts the timer; only the later one
    // gets an outcome.
    loading_for_ = placement;
    // A zero or negative time settles at the next pump.
    load_left_ = std::max(settings_.load_seconds, 0.0f);
}

bool local_advert_provider::ready(const std::string& placement) const {
    return !ready_for_.empty() && ready_for_ == placement && !showing();
}

void local_advert_provider::show(const std::string& placement) {
    if (!ready(placement)) return;
    // The advert is used up even if the overlay then fails to open, so another show needs another
    // load.
    ready_for_.clear();
    open_overlay();
}

void local_advert_provider::open_overlay() {
    std::string error;
    std::shared_ptr<const object_template> tree;
    try {
        tree = load_asset<object_template>(settings_.overlay_template);
    } catch (const std::exception& e) {
        // A template that cannot be loaded ends in the same failure path as one that cannot be
        // instantiated.
        error = e.what();
    }
    scene_object* root = tree ? instantiate(*tree, nullptr, error) : nullptr;
    if (!root) {
        // Nothing to watch: the video ends at once, without a reward.
        log_error("广告画面无法显示: " + settings_.overlay_template + (error.empty() ? "" : " — " + error));
        due_.push_back([this] {
            if (events_.video_ended) events_.video_ended();
        });
        return;
    }
    overlay_ = root;
    watch_left_ = settings_.watch_seconds;
    if (scene_object* skip = root->find_descendant(skip_button))
        if (auto* b = skip->get_component<button>()) b->on_click.add([this] { finish(false); });
    if (scene_object* close = root->find_descendant(close_button)) {
        if (auto* b = close->get_component<button>()) b->on_click.add([this] { finish(true); });
        close->set_active(false);
    }
    show_countdown();
}

void local_advert_provider::show_countdown() {
    scene_object* root = overlay_.get();
    // The overlay may have been destroyed from elsewhere; the reference then reads as none.
    if (!root) return;
    const bool counting = watch_left_ > 0;
    if (scene_object* text = root->find_descendant(countdown_text))
        if (auto* label = text->get_component<text_label>())
            label->text = counting ? std::to_string(static_cast<int>(std::ceil(watch_left_))) + "秒后可领取奖励"
                                   : "奖励已到手，点击关闭";
    if (scene_object* bar = root->find_descendant(progress_bar))
        if (auto* fill = bar->get_component<image>(); fill && settings_.watch_seconds > 0)
            fill->fill_amount = 1 - std::max(watch_left_, 0.0f) / settings_.watch_seconds;
    if (scene_object* track = root->find_descendant(progress_track)) track->set_active(counting);
    if (scene_object* skip = root->find_descendant(skip_button)) skip->set_active(counting);
    if (scene_object* close = root->find_descendant(close_button)) close->set_active(!counting);
}

void local_advert_provider::finish(bool watched) {
    if (scene_object* root = overlay_.get()) world::current().destroy(root);
    // Makes showing() false at once, so ready() can hold again for the next advert.
    overlay_ = nullptr;
    due_.push_back([this, watched] {
        // The reward goes first, so a handler of video_ended can already know whether it was
        // earned.
        if (watched && events_.reward) events_.reward();
        if (events_.video_ended) events_.video_ended();
    });
}

void local_advert_provider::pump(float seconds) {
    if (!loading_for_.empty()) {
        load_left_ -= seconds;
        if (load_left_ <= 0) {
            // Taking the name out marks the load as settled, so later pumps do not draw again.
            const std::string placement = std::exchange(loading_for_, {});
            // The draw lies in [0, 1), so a rate of 0 never fills and a rate of 1 does.
            if (std::uniform_real_distribution<float>(0, 1)(chance_) < settings_.fill_rate) {
                ready_for_ = placement;
                due_.push_back([this] {
                    if (events_.loaded) events_.loaded();
                });
            } else {
                due_.push_back([this] {
                    if (events_.load_failed) events_.load_failed("暂无可播放的广告");
                });
            }
        }
    }
    // The step that crosses zero still refreshes the overlay once, which swaps the skip button for
    // the close button; after that it stays as it is.
    if (showing() && watch_left_ > 0) {
        watch_left_ -= seconds;
        show_countdown();
    }
    std::vector<std::function<void()>> now;
    // Swapped out first, because a callback may call load or show and queue more; those events
    // wait for the next pump instead of changing the list being walked.
    now.swap(due_);
    for (auto& deliver : now) deliver();
}

}  // namespace engine
