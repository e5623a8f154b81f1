// Audio sources: playing state that follows game time, and the backend notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "support/world_fixture.h"

namespace {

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
        auto clip = std::make_shared<engine::audio_clip>();
        clip->path = "音效/按钮点击";
        clip->length = 1;
        source->clip = clip;
    }
    void TearDown() override {
        engine::set_audio_backend(nullptr);
        world_test::TearDown();
    }
};

}  // namespace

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
