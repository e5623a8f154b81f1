// Animators: state changes and the frame that shows at the current game time.
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/world.h"

namespace engine {

void animator::play(const std::string& state) {
    if (controller && !controller->find(state)) {
        log_warning("动画控制器 " + controller->path + " 没有状态 " + state);
        return;
    }
    state_ = state;
    // Playing the state that already runs restarts it. A default state that was never played
    // counts from game time 0.
    started_at_ = world::current().time();
}

const std::string& animator::state() const {
    if (state_.empty() && controller) return controller->default_state;
    return state_;
}

std::string animator::current_frame() const {
    const animation_state* s = controller ? controller->find(state()) : nullptr;
    if (!s || s->frames.empty()) return {};
    const double elapsed = world::current().time() - started_at_;
    const auto count = static_cast<long long>(s->frames.size());
    // At 4 frames per second, 1.6 seconds give floor(6.4) = 6. With 4 frames a looping state shows
    // index 2, and one that does not loop stays on index 3.
    long long index = s->frame_rate > 0 ? static_cast<long long>(std::floor(elapsed * s->frame_rate)) : 0;
    index = s->loop ? index % count : std::min(index, count - 1);
    // A clock earlier than the start gives a negative index, which shows the first frame.
    return s->frames[static_cast<std::size_t>(index < 0 ? 0 : index)];
}

}  // namespace engine
