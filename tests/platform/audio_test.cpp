// Audio sources: clip lengths from WAV headers, and playing state that follows game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "support/world_fixture.h"

namespace {

void put_u32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
void put_u16(std::string& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}

// A mono 16-bit PCM file of the given number of samples at 8000 Hz, with an extra chunk in front.
std::string wav(std::uint32_t samples, std::uint16_t format = 1) {
    std::string b = "RIFF";
    put_u32(b, 0);
    b += "WAVE";
    b += "LIST";
    put_u32(b, 3);
    b += "abc";
    b.push_back('\0');  // pad byte of the odd-sized chunk
    b += "fmt ";
    put_u32(b, 16);
    put_u16(b, format);
    put_u16(b, 1);
    put_u32(b, 8000);
    put_u32(b, 16000);
    put_u16(b, 2);
    put_u16(b, 16);
    b += "data";
    put_u32(b, samples * 2);
    b.append(samples * 2, '\0');
    return b;
}

struct recording_backend : engine::audio_backend {
    std::vector<std::string>* events;
    explicit recording_backend(std::vector<std::string>* e) : events(e) {}
    void started(engine::audio_source&) override { events->push_back("started"); }
    void paused(engine::audio_source&) override { events->push_back("paused"); }
    void resumed(engine::audio_source&) override { events->push_back("resumed"); }
    void stopped(engine::audio_source&) override { events->push_back("stopped"); }
    void volume_changed(engine::audio_source&) override { events->push_back("volume"); }
};

class audio_sources : public world_test {
protected:
    engine::audio_source* source = nullptr;
    void SetUp() override {
        world_test::SetUp();
        source = w.create_object("音效")->add_component<engine::audio_source>();
        std::string error;
        source->clip = engine::audio_clip_from_wav("音效/按钮点击", wav(8000), error);  // one second
        ASSERT_TRUE(source->clip) << error;
    }
    void TearDown() override {
        engine::set_audio_backend(nullptr);
        world_test::TearDown();
    }
};

}  // namespace

TEST(audio_clips, LengthComesFromTheDataChunkAndTheByteRate) {
    std::string error;
    auto clip = engine::audio_clip_from_wav("a", wav(12000), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length, 1.5f);
    EXPECT_EQ(clip->path, "a");
}

TEST(audio_clips, BadFilesAreRefusedWithAReason) {
    struct bad_case {
        std::string bytes;
        std::string reason;
    };
    std::string no_data = wav(10).substr(0, 48);  // cut before the data chunk header
    const std::vector<bad_case> cases = {
        {"", "not a WAV file"},
        {"RIFF0000AVI LIST", "not a WAV file"},
        {wav(10, 3), "only PCM"},
        {no_data, "needs a PCM format chunk and a data chunk"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::audio_clip_from_wav("x", c.bytes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(audio_clips, ADataSizePastTheEndIsCutAtTheEnd) {
    std::string b = wav(8000);
    b.resize(b.size() - 8000);  // half the samples missing
    std::string error;
    auto clip = engine::audio_clip_from_wav("a", b, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
}

TEST_F(audio_sources, AClipPlaysForItsLengthOfGameTime) {
    EXPECT_FALSE(source->playing());
    source->play();
    EXPECT_TRUE(source->playing());
    run_seconds(0.9f);
    EXPECT_TRUE(source->playing());
    run_seconds(0.2f);
    EXPECT_FALSE(source->playing());
    EXPECT_FLOAT_EQ(source->clip_length(), 1.0f);
}

TEST_F(audio_sources, ALoopingClipKeepsPlayingUntilStopped) {
    source->loop = true;
    source->play();
    run_seconds(5);
    EXPECT_TRUE(source->playing());
    source->stop();
    EXPECT_FALSE(source->playing());
}

TEST_F(audio_sources, PauseKeepsThePositionAndResumeContinuesFromIt) {
    source->play();
    run_seconds(0.5f);
    source->pause();
    EXPECT_FALSE(source->playing());
    run_seconds(10);
    source->resume();
    EXPECT_TRUE(source->playing());
    run_seconds(0.4f);
    EXPECT_TRUE(source->playing());
    run_seconds(0.2f);
    EXPECT_FALSE(source->playing());
}

TEST_F(audio_sources, NothingPlaysWithoutAClipAndResumeNeedsAPause) {
    source->resume();
    EXPECT_FALSE(source->playing());
    source->clip = nullptr;
    source->play();
    EXPECT_FALSE(source->playing());
    EXPECT_FLOAT_EQ(source->clip_length(), 0.0f);
}

TEST_F(audio_sources, TheBackendHearsEveryChange) {
    std::vector<std::string> events;
    engine::set_audio_backend(std::make_unique<recording_backend>(&events));
    source->play();
    source->pause();
    source->resume();
    source->set_volume(2);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    w.destroy_now(&source->object());
    EXPECT_EQ(events, (std::vector<std::string>{"started", "paused", "resumed", "volume", "stopped"}));
}
