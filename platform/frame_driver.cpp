// The frame loop every backend shares.
#include "platform/frame_driver.h"

namespace engine {

// Steps the world frame by frame until the budget is spent, the plan's stop holds or poll_input
// returns false. The count rises only after a whole pass, so a run closed while polling frame 3
// reports 3 frames, numbered 0 to 2.
frames_result run_frames(backend& b, world& w, const frame_plan& plan) {
    const current_backend_scope current(b);
    frames_result result;
    // A budget of 0 ends here without asking stop or polling.
    for (; !plan.frames || result.frames < *plan.frames; ++result.frames) {
        if (plan.stop && plan.stop()) {
            result.end = frames_end::stopped;
            return result;
        }
        if (!b.poll_input(w)) {
            result.end = frames_end::closed;
            return result;
        }
        if (plan.before_step) plan.before_step(result.frames);
        w.step(b.clock().next_frame());
        b.present(w);
        if (plan.after_frame) plan.after_frame(result.frames);
    }
    result.end = frames_end::budget_spent;
    return result;
}

}  // namespace engine
