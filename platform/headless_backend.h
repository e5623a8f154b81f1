// The headless backend: no SDL and no screen, for `arcade sim`, the loading wait and the tests. The
// input is what the game or a test writes; nothing is drawn; links, sound and captures are declined.
#pragma once
#include <memory>

#include "platform/backend.h"

namespace engine {

class headless_backend final : public backend {
public:
    explicit headless_backend(std::unique_ptr<frame_clock> clock) : backend(std::move(clock)) {}

    const char* name() const override { return "headless"; }
    bool poll_input(world&) override { return true; }
    void present(world&) override {}
};

}  // namespace engine
