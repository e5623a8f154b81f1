// Frames without any display: the offscreen backend for `arcade shot`, and one frame of the scene
// rendered by a software renderer on a memory surface, written as a PNG of the reference canvas
// (1080x1920).
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/world.h"

namespace engine::sdl {

// False with the reason in error when the frame cannot be made or the file cannot be written.
bool save_frame_png(const world& w, const std::filesystem::path& file, std::string& error);

// No input and nothing shown: a frame is drawn only when it is captured, since drawing every frame
// that nobody sees would cost a software render each.
class offscreen_backend final : public backend {
public:
    explicit offscreen_backend(std::unique_ptr<frame_clock> clock) : backend(std::move(clock)) {}

    const char* name() const override { return "offscreen"; }
    bool poll_input(world&) override { return true; }
    void present(world&) override {}
    bool capture_frame(const world& w, const std::filesystem::path& file, std::string& error) override {
        return save_frame_png(w, file, error);
    }
};

}  // namespace engine::sdl
