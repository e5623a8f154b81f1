// The rewarded-video network as the game sees it: initialise with the application's id and key, load
// a video for a placement, ask whether one is ready, show it, and hear back through four events.
// Events are only ever delivered from pump(), which the game calls on its main thread once a frame.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct advert_events {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> load_failed;
    std::function<void()> video_ended;
    std::function<void()> reward;
};

class advert_provider {
public:
    virtual ~advert_provider() = default;

    virtual void initialise(const std::string& app_id, const std::string& app_key) = 0;
    virtual void set_events(advert_events events) = 0;
    virtual void load(const std::string& placement, const std::map<std::string, std::string>& extras) = 0;
    virtual bool ready(const std::string& placement) const = 0;
    virtual void show(const std::string& placement) = 0;
    // Advances the provider's own time and delivers the events that are due.
    virtual void pump(float seconds) = 0;
};

// The provider of this run; none until a backend installs one.
advert_provider* advert_network();
void set_advert_network(std::unique_ptr<advert_provider> provider);

// For tests and `arcade sim`: every load and show resolves on the next pump, as scripted. Without a
// script a load fills and a show is watched to the end.
class scripted_advert_provider final : public advert_provider {
public:
    enum class showing { watched, closed_early, reward_twice };

    struct request {
        std::string placement;
        std::map<std::string, std::string> extras;
    };

    // Outcomes of the next loads, in order: an empty text fills, any other text fails with it.
    std::deque<std::string> load_script;
    std::deque<showing> show_script;

    void initialise(const std::string& app_id, const std::string& app_key) override;
    void set_events(advert_events events) override;
    void load(const std::string& placement, const std::map<std::string, std::string>& extras) override;
    bool ready(const std::string& placement) const override;
    void show(const std::string& placement) override;
    void pump(float seconds) override;

    const std::string& app_id() const { return app_id_; }
    const std::string& app_key() const { return app_key_; }
    const std::vector<request>& loads() const { return loads_; }
    int shows() const { return shows_; }

private:
    advert_events events_;
    std::string app_id_, app_key_;
    std::vector<request> loads_;
    std::deque<std::function<void()>> due_;
    std::string ready_for_;
    int shows_ = 0;
};

}  // namespace engine
