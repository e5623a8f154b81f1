// The one input state of the process.
#include "platform/input.h"

namespace engine {

input_state& input() {
    static input_state state;
    return state;
}

}  // namespace engine
