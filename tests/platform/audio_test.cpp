// Audio sources: playing state that follows game time, and the backend notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "support/world_fixture.h"

namespace {

// Plays a one-second clip on a single source in a test world, with game time moved by run_seconds
// instead of waiting. The recording backend turns each notification into a word in a list, so
// tests can compare the order of events as well as their kind. The backend is shared by the whole
// process, while the source is made anew for each test.
struct recording_backend : engine::audio_backend {
    // Borrowed: the list belongs to the test that installs the backend.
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
        // Removed before the world is torn down, so that the end of the sources is not reported to
        // a list that went away with the test body.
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
    // Paused time does not count: 0.5 s before the pause plus 0.4 s after it is still inside the
    // clip, and another 0.2 s makes 1.1 s and ends it.
    run_seconds(10);
    source->resume();
    EXPECT_TRUE(source->playing());
    run_seconds(0.4f);
    EXPECT_TRUE(source->playing());
    run_seconds(0.2f);
    EXPECT_FALSE(source->playing());
}

TEST_F(audio_sources, NothingPlaysWithoutAClipAndResumeNeedsAPause) {
    // The source has a clip here but was never paused, so resume must not act like play.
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
    // The volume is limited to 1, and the backend still hears of the change.
    source->set_volume(2);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    // Destroying a source that is sounding reports it as stopped, which gives the last word in the
    // list.
    w.destroy_now(&source->object());
    EXPECT_EQ(events, (std::vector<std::string>{"started", "paused", "resumed", "volume", "stopped"}));
}

// A sound output that opens late (the window opens it after its first frame) hears what is still
// sounding then, and nothing that has ended.
TEST_F(audio_sources, ABackendThatArrivesLateTakesOverWhatIsStillSounding) {
    struct late_case {
        const char* what;
        bool loop;
        float played_for;  // seconds since play, the clip being one second long
        bool pause, stop;
        std::vector<std::string> heard;
    };
    const late_case cases[] = {
        {"looping music", true, 5, false, false, {"started"}},
        {"an effect still sounding", false, 0.5f, false, false, {"started"}},
        {"an effect that has ended", false, 1.5f, false, false, {}},
        {"a paused source, for its resume", false, 0.5f, true, false, {"started", "paused"}},
        {"a stopped source", true, 0.5f, false, true, {}},
        {"a source never played", false, -1, false, false, {}},
    };
    for (const late_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Detached before the stop below, which would otherwise be reported to the previous
        // round's backend, whose list has gone out of scope.
        engine::set_audio_backend(nullptr);
        source->stop();
        source->loop = c.loop;
        // A negative time marks the source that is never played; 0 would still play it.
        if (c.played_for >= 0) {
            source->play();
            run_seconds(c.played_for);
        }
        if (c.pause) source->pause();
        if (c.stop) source->stop();
        std::vector<std::string> events;
        // Nothing happens to the source after this, so the words heard come from the installation
        // itself. A paused source is announced as started and then paused, which lets a later
        // resume find it.
        engine::set_audio_backend(std::make_unique<recording_backend>(&events));
        EXPECT_EQ(events, c.heard);
    }
    // The destroyed are forgotten.
    w.destroy_now(&source->object());
    std::vector<std::string> events;
    engine::set_audio_backend(std::make_unique<recording_backend>(&events));
    EXPECT_TRUE(events.empty());
}
