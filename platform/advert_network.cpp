// The run's advert provider and the scripted one.
#include "platform/advert_network.h"

namespace engine {
namespace {

// The function-local static is built on first use, so installing a provider does not depend on the
// initialisation order of other globals.
std::unique_ptr<advert_provider>& installed() {
    static std::unique_ptr<advert_provider> provider;
    return provider;
}

}  // namespace

advert_provider* advert_network() { return installed().get(); }

// The move destroys the previous provider, so a pointer taken earlier from advert_network() must
// not be kept across this call.
void set_advert_network(std::unique_ptr<advert_provider> provider) { installed() = std::move(provider); }

void scripted_advert_provider::initialise(const std::string& app_id, const std::string& app_key) {
    app_id_ = app_id;
    app_key_ = app_key;
}

void scripted_advert_provider::set_events(advert_events events) { events_ = std::move(events); }

void scripted_advert_provider::load(const std::string& placement, const std::map<std::string, std::string>& extras) {
    loads_.push_back({placement, extras});
    std::string outcome;
    if (!load_script.empty()) {
        outcome = std::move(load_script.front());
        load_script.pop_front();
    }
    // The outcome is fixed now but takes effect in pump(); until then ready() keeps its earlier
    // answer.
    due_.push_back([this, placement, outcome] {
        if (outcome.empty()) {
            // One placement is remembered at a time, so a later fill replaces an earlier one.
            ready_for_ = placement;
            if (events_.loaded) events_.loaded();
        } else if (events_.load_failed) {
            events_.load_failed(outcome);
        }
    });
}

bool scripted_advert_provider::ready(const std::string& placement) const {
    return !ready_for_.empty() && ready_for_ == placement;
}

void scripted_advert_provider::show(const std::string& placement) {
    if (!ready(placement)) return;
    // A fill is spent by one show; the next show needs another load.
    ready_for_.clear();
    ++shows_;
    showing outcome = showing::watched;
    if (!show_script.empty()) {
        outcome = show_script.front();
        show_script.pop_front();
    }
    due_.push_back([this, outcome] {
        // watched gives one reward, reward_twice two and closed_early none; the end of the video
        // follows in each case.
        if (outcome != showing::closed_early && events_.reward) events_.reward();
        if (outcome == showing::reward_twice && events_.reward) events_.reward();
        if (events_.video_ended) events_.video_ended();
    });
}

void scripted_advert_provider::pump(float) {
    // Events raised while delivering wait for the next pump, as a network's would.
    std::deque<std::function<void()>> now;
    // Swapping first lets a handler call load() or show() safely for the loop: their events go
    // into the emptied due_, not the deque being iterated.
    now.swap(due_);
    for (auto& deliver : now) deliver();
}

}  // namespace engine
