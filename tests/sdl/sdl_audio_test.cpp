// The mixer backend, heard through SDL's disk driver: what it writes is the PCM the mixer produced.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "support/world_fixture.h"

namespace {

// Appends the low bytes of the value, least significant first, as RIFF fields need: 22050 (0x5622)
// in 4 bytes becomes 22 56 00 00. At most 4 bytes, since a wider shift of a 32-bit value is
// undefined.
void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

// A mono 16-bit 440 Hz tone at half scale.
std::shared_ptr<const engine::audio_clip> tone(double seconds) {
    constexpr int rate = 22050;
    // A fraction of a frame is dropped: 0.05 s is 1102.5 frames, so 1102 are written.
    const auto frames = std::uint32_t(seconds * rate);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 2 bytes a frame.
    put_le(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put_le(wav, 16, 4);
    put_le(wav, 1, 2);  // PCM
    put_le(wav, 1, 2);
    put_le(wav, rate, 4);
    put_le(wav, rate * 2, 4);
    put_le(wav, 2, 2);
    put_le(wav, 16, 2);
    wav += "data";
    put_le(wav, frames * 2, 4);
    // The casts keep the two's complement bits of negative samples: -16000 becomes 49536 and is
    // stored as 80 C1.
    for (std::uint32_t i = 0; i < frames; ++i)
        put_le(wav, std::uint16_t(std::int16_t(std::lround(16000 * std::sin(2 * M_PI * 440 * i / rate)))), 2);
    return engine::asset_kind<engine::audio_clip>::decode("音效/测试音", std::move(wav));
}

void set_env(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

// SetUp only chooses the driver through the environment; a test may still change it before open()
// starts the device. After that a test plays the source, pumps, and measures last, because
// measuring closes the backend.
class mixer_backend : public world_test {
protected:
    // The process id keeps test processes running side by side from writing to the same file.
    std::filesystem::path pcm_file =
        std::filesystem::temp_directory_path() / ("arcade_mixer_" + std::to_string(getpid()) + ".raw");
    engine::audio_source* source = nullptr;

    void SetUp() override {
        world_test::SetUp();
        set_env("SDL_AUDIODRIVER", "disk");
        set_env("SDL_DISKAUDIOFILE", pcm_file.string());
        source = w.create_object("音效")->add_component<engine::audio_source>();
    }
    void TearDown() override {
        // The backend goes before the world and the file it uses; after loudest_at_the_end() it is
        // already null.
        engine::set_audio_backend(nullptr);
        world_test::TearDown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(pcm_file);
    }

    // False when SDL audio cannot start on this machine at all.
    bool open() {
        auto backend = engine::sdl::open_mixer_backend();
        if (!backend) return false;
        engine::set_audio_backend(std::move(backend));
        return true;
    }

    // Steps the world in real time, so the device consumes what the mixer makes.
    void pump(double seconds) {
        // Sixty steps count as a second, so pump(0.15) makes 9 steps and sleeps at least 144 ms.
        for (int i = 0; i < int(seconds * 60); ++i) {
            step();
            SDL_Delay(16);
        }
    }

    // Closes the device (flushing the file) and returns the loudest sample in the last quarter.
    int loudest_at_the_end() {
        // The file is complete only once the device is closed, so this can be called once per
        // test, after the last pump.
        engine::set_audio_backend(nullptr);
        std::ifstream in(pcm_file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_GT(bytes.size(), 4096u) << "the disk driver wrote almost nothing";
        int loudest = 0;
        // The start is rounded down to an even offset so bytes pair up as whole samples: for 10002
        // bytes, 7501 becomes 7500.
        for (std::size_t at = bytes.size() * 3 / 4 & ~std::size_t(1); at + 1 < bytes.size(); at += 2) {
            // Going through uint8_t stops a negative char from sign-extending over the other byte.
            const auto sample = std::int16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
            loudest = std::max(loudest, std::abs(int(sample)));
        }
        return loudest;
    }
};

// A macro, because GTEST_SKIP returns from the function it stands in, which has to be the test
// body.
#define OPEN_OR_SKIP() \
    if (!open()) GTEST_SKIP() << "SDL audio cannot start on this machine: " << SDL_GetError()

// A peak between the two limits passes neither check.
constexpr int heard = 2000;  // the tone peaks near 16000 before mixing
constexpr int silent = 16;

struct midway_case {
    const char* name;
    bool loop;
    double clip_seconds;
    std::function<void(engine::audio_source&)> at_a_third;
    bool heard_at_the_end;
};
// Found by GoogleTest through the argument's namespace, so a failure shows the case's name instead
// of raw bytes.
void PrintTo(const midway_case& c, std::ostream* os) { *os << c.name; }

class mixer_backend_midway : public mixer_backend, public ::testing::WithParamInterface<midway_case> {};

TEST_P(mixer_backend_midway, TheDeviceMirrorsTheSource) {
    OPEN_OR_SKIP();
    const midway_case& c = GetParam();
    source->clip = tone(c.clip_seconds);
    source->loop = c.loop;
    source->play();
    pump(0.15);
    // This comes after 9 of 27 steps, and the measured last quarter begins near step 20, which
    // leaves time for sound already buffered to drain.
    c.at_a_third(*source);
    pump(0.3);
    if (c.heard_at_the_end)
        EXPECT_GT(loudest_at_the_end(), heard);
    else
        EXPECT_LT(loudest_at_the_end(), silent);
}

INSTANTIATE_TEST_SUITE_P(
    sources, mixer_backend_midway,
    ::testing::Values(
        midway_case{"a_long_clip_keeps_sounding", false, 2.0, [](engine::audio_source&) {}, true},
        midway_case{"a_short_clip_runs_out", false, 0.05, [](engine::audio_source&) {}, false},
        midway_case{"a_loop_keeps_sounding", true, 0.05, [](engine::audio_source&) {}, true},
        midway_case{"stop_silences_a_loop", true, 0.05, [](engine::audio_source& s) { s.stop(); }, false},
        midway_case{"pause_silences_a_loop", true, 0.05, [](engine::audio_source& s) { s.pause(); }, false},
        midway_case{"resume_continues_a_loop", true, 0.05,
                    [](engine::audio_source& s) { s.pause(); s.resume(); }, true},
        midway_case{"volume_zero_silences_a_loop", true, 0.05, [](engine::audio_source& s) { s.set_volume(0); },
                    false},
        midway_case{"play_again_restarts_a_finished_clip", false, 0.05, [](engine::audio_source& s) {
                        // The 0.05 s clip has ended long before this point; without the loop its
                        // second run would also be over before the measured quarter.
                        s.loop = true;
                        s.play();
                    }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(mixer_backend, AQuietSourceStartsAtItsVolume) {
    OPEN_OR_SKIP();
    // Far longer than the pump, so silence cannot come from the clip running out.
    source->clip = tone(2.0);
    source->set_volume(0);
    source->play();
    pump(0.3);
    EXPECT_LT(loudest_at_the_end(), silent);
}

TEST_F(mixer_backend, NoSoundDeviceFallsBackToTheDummyDriverWithOneInfoLine) {
    set_env("SDL_AUDIODRIVER", "no-such-driver");
    // Must exist before open(), whose log lines are the ones checked.
    engine::log_capture log;
    if (!open()) GTEST_SKIP() << "SDL audio cannot start on this machine: " << SDL_GetError();
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_TRUE(log.contains(engine::log_level::info, "no sound device; playing silently"));
    EXPECT_EQ(log.count(engine::log_level::warning), 0u);
    source->clip = tone(0.2);
    source->play();
    pump(0.1);
    EXPECT_TRUE(source->playing());
}

// alsa-lib writes its own lines to stderr while it looks for a card that is not there.
TEST_F(mixer_backend, AMissingSoundCardPrintsNothingOfItsOwn) {
    set_env("SDL_AUDIODRIVER", "alsa");
    const std::filesystem::path caught = pcm_file.string() + ".err";
    // Text already buffered goes to the real stderr, not into the capture.
    std::fflush(stderr);
    // The redirection is made on the descriptor, so it also catches what a C library prints. Only
    // open() runs under it, and the saved copy restores stderr before any check reports.
    const int kept = ::dup(STDERR_FILENO);
    std::FILE* file = std::fopen(caught.c_str(), "w");
    ::dup2(::fileno(file), STDERR_FILENO);
    const bool opened = open();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    std::fclose(file);
    std::ifstream in(caught);
    const std::string printed(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(caught);
    // With a working card the missing-card path was not taken, so there is nothing to check; a
    // failed open() still is.
    if (opened && std::string_view(SDL_GetCurrentAudioDriver()) == "alsa") GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace
