// The audio manager: its settings record in the save folder, the pool growing by ten, music and
// effects with their layer volumes, the completion routine and sources never recycled twice.
#include "services/音频管理.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "framework/行为管理.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "services/存档管理.h"
#include "services/资源管理.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

using engine::log_level;
using test_workbooks::temp_folder;
using test_workbooks::write_text;

// A mono 8-bit WAV at 1000 bytes a second, so its length is bytes / 1000 seconds.
std::string 波形(float 秒) {
    // Writes the low n bytes of v, lowest first, as WAV headers need: 1000 in 4 bytes becomes E8
    // 03 00 00.
    auto 小端 = [](std::uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return s;
    };
    const auto 数据长 = static_cast<std::uint32_t>(秒 * 1000);
    // The RIFF size leaves out the first 8 bytes of the 44 byte header, hence 36 plus the data.
    // Unsigned 8-bit samples have their middle at 0x80, so the clip is silent; 0.5 seconds gives
    // 500 of them.
    return "RIFF" + 小端(36 + 数据长, 4) + "WAVE" + "fmt " + 小端(16, 4) + 小端(1, 2) + 小端(1, 2) + 小端(1000, 4) +
           小端(1000, 4) + 小端(1, 2) + 小端(8, 2) + "data" + 小端(数据长, 4) + std::string(数据长, '\x80');
}

class 音频 : public world_test {
protected:
    // The folders are set before anything asks for the manager, since its first use reads or
    // creates the settings file in the data folder.
    void SetUp() override {
        world_test::SetUp();
        重新开始();
        资源管理::资源缓存.clear();
        engine::set_asset_folder(资源目录.path());
        engine::set_data_folder(数据目录.path());
        write_text(资源目录.path() / "点击.wav", 波形(0.5f));
        write_text(资源目录.path() / "配乐.wav", 波形(2.0f));
    }
    void TearDown() override {
        资源管理::资源缓存.clear();
        engine::set_asset_folder(engine::default_asset_folder());
        engine::forget_data_folder();
        world_test::TearDown();
        // The managers are reset after the world is gone, so the next test does not find a manager
        // belonging to the old world.
        重新开始();
    }
    static void 重新开始() {
        音频管理::重新开始();
        存档管理::重新开始();
        行为管理::重新开始();
    }
    // The first call in a test creates the manager and runs its initialisation, so a test that
    // prepares files must do it before calling this.
    音频管理& 管理() {
        音频管理* m = 音频管理::单例();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Counts the sources on the manager's object, in use or free, with the music source included.
    std::size_t 音源总数() { return 管理().object().get_components<engine::audio_source>().size(); }
    // True when no source is queued twice. A source queued twice could be handed to two effects at
    // once.
    bool 空闲无重复() {
        std::set<engine::audio_source*> 见过;
        for (const auto& s : 管理().空闲音频列表)
            if (!见过.insert(s.get()).second) return false;
        return true;
    }
    std::filesystem::path 设置文件() const { return 数据目录.path() / "存档" / "游戏存档" / "游戏设置.save"; }

    temp_folder 资源目录;
    temp_folder 数据目录;
    engine::log_capture 日志;
};

}  // namespace

TEST_F(音频, FirstAccessCreatesAndSavesTheSettingsAndFillsThePool) {
    音频管理& m = 管理();
    ASSERT_NE(m.设置, nullptr);
    EXPECT_EQ(m.设置->存档ID, "游戏设置");
    EXPECT_TRUE(std::filesystem::exists(设置文件()));
    EXPECT_TRUE(m.初始化完成);
    EXPECT_TRUE(日志.contains(log_level::info, "[音频管理] 开始初始化"));
    EXPECT_TRUE(日志.contains(log_level::info, "[音频管理] 初始化完成"));
    EXPECT_EQ(音源总数(), 10u);
    // Ten sources are made and one is taken for the music, which leaves nine free.
    EXPECT_EQ(m.空闲音频列表.size(), 9u);
    EXPECT_TRUE(m.音乐播放器);

    // Initialisation is run a second time on purpose: the total must stay at 10.
    m.start_routine(m.初始化());
    EXPECT_EQ(音源总数(), 10u) << "initialising again leaves the pool and the music source alone";
}

TEST_F(音频, SavedSettingsAreReadBackInTheNextRun) {
    管理().设置->修改设置("音效主音量", 0.25f);
    bool 保存了 = false;
    管理().保存设置([&](bool 成功) { 保存了 = 成功; });
    // The save reports its result before 保存设置 returns, so no step is needed.
    EXPECT_TRUE(保存了);
    // Dropping the world and resetting the managers stands for a restart of the program. What
    // survives is the file, so 0.25 has to come from there, and the new effect takes it as its
    // volume.
    w.reset();
    重新开始();
    EXPECT_FLOAT_EQ(管理().设置->获取设置<float>("音效主音量", 0), 0.25f);
    管理().播放音效("点击", false, "音效主音量");
    EXPECT_FLOAT_EQ(管理().音效id对应音效播放器字典.begin()->second->volume(), 0.25f);
}

TEST_F(音频, MusicReadsTheBackgroundMusicSettingAndEffectsTheirLayer) {
    音频管理& m = 管理();
    // Cleared so that the warning found below comes from starting the music and not from the
    // setup.
    日志.clear();
    m.播放音乐("配乐", true);
    EXPECT_TRUE(m.音乐播放器->playing());
    EXPECT_TRUE(m.音乐播放器->loop);
    EXPECT_EQ(m.音乐播放器->volume(), 0) << "a fresh record has no 背景音乐 setting";
    EXPECT_TRUE(日志.contains(log_level::warning, "未找到设置项：背景音乐，或类型不匹配，返回默认值"));
    m.设置->修改设置("背景音乐", 0.5f);
    // Applies the stored 0.5 to the music already playing.
    m.更新音乐音量();
    EXPECT_FLOAT_EQ(m.音乐播放器->volume(), 0.5f);
    m.暂停音乐();
    EXPECT_FALSE(m.音乐播放器->playing());
    m.继续音乐();
    EXPECT_TRUE(m.音乐播放器->playing());
    m.停止音乐();
    EXPECT_FALSE(m.音乐播放器->playing());

    const std::string ID = m.播放音效("点击", false, "音效主音量");
    // The id starts with the layer and the clip name; what follows sets apart repeats of the same
    // sound.
    EXPECT_EQ(ID.rfind("音效主音量_点击_", 0), 0u) << ID;
    engine::audio_source* 源 = m.音效id对应音效播放器字典.find(ID)->second.get();
    EXPECT_FLOAT_EQ(源->volume(), 1.0f);
    EXPECT_TRUE(源->playing());
    EXPECT_EQ(m.音效id对应层级字典.find(ID)->second, "音效主音量");
}

TEST_F(音频, ThePoolGrowsByTenWhenItRunsDry) {
    音频管理& m = 管理();
    // Looping effects do not finish by themselves, so the nine free sources stay taken and the
    // pool is empty without having grown.
    for (int i = 0; i < 9; ++i) m.播放音效("点击", true, "音效主音量");
    EXPECT_EQ(音源总数(), 10u);
    EXPECT_TRUE(m.空闲音频列表.empty());
    // With nothing free, ten more are made and one is used at once: 20 in total, 9 free.
    m.播放音效("点击", true, "音效主音量");  // the eleventh source in use, with the music's
    EXPECT_EQ(音源总数(), 20u);
    EXPECT_EQ(m.空闲音频列表.size(), 9u);
    m.停止所有音效();
    // The ten effects return their sources to the nine already free, 9 + 10 = 19. The twentieth
    // belongs to the music.
    EXPECT_EQ(m.空闲音频列表.size(), 19u);
    EXPECT_EQ(音源总数(), 20u) << "sources are recycled, never destroyed";
    EXPECT_TRUE(m.音效id对应音效播放器字典.empty());
    EXPECT_TRUE(m.音效id对应层级字典.empty());
}

TEST_F(音频, EffectsOfOneTickKeepTheirOwnIds) {
    // The clock stands still, so both effects start at the same time and an id built from the time
    // alone would repeat.
    engine::local_clock::fake_scope 时钟(*engine::date_time::from_civil({2024, 5, 1, 12, 0, 0, 0}));
    音频管理& m = 管理();
    const std::string 一 = m.播放音效("点击", true, "音效主音量");
    const std::string 二 = m.播放音效("点击", true, "音效主音量");
    EXPECT_NE(一, 二);
    EXPECT_EQ(m.音效id对应音效播放器字典.size(), 2u);
    m.停止所有音效();
    // With equal ids the second entry would have displaced the first, and one source would never
    // have come back.
    EXPECT_EQ(m.空闲音频列表.size(), 9u) << "both looping effects were stopped and returned";
}

TEST_F(音频, ACompletionCallbackRunsOnceAClipLengthLaterAndReturnsTheSource) {
    音频管理& m = 管理();
    int 完成 = 0;
    const double 开始 = w.time();
    double 完成时刻 = 0;
    m.播放音效("点击", false, "音效主音量", [&] {
        ++完成;
        完成时刻 = w.time();
    });
    EXPECT_EQ(m.空闲音频列表.size(), 8u);
    // The clip lasts 0.5 seconds: at 0.4 nothing has happened, and at 0.7 the callback has run.
    run_seconds(0.4f);
    EXPECT_EQ(完成, 0);
    run_seconds(0.3f);
    EXPECT_EQ(完成, 1);
    // Completion is noticed on a frame, not between frames, so one and a half frames of difference
    // are allowed.
    EXPECT_NEAR(完成时刻 - 开始, 0.5, 1.5 * frame);
    EXPECT_EQ(m.空闲音频列表.size(), 9u);
    EXPECT_TRUE(m.音效id对应音效播放器字典.empty());
    run_seconds(1);
    EXPECT_EQ(完成, 1);

    int 循环完成 = 0;
    m.播放音效("点击", true, "音效主音量", [&] { ++循环完成; });
    // Two seconds are four lengths of the clip, and the looping effect still has not completed.
    run_seconds(2);
    EXPECT_EQ(循环完成, 0) << "a looping effect stays until everything is stopped";
    EXPECT_EQ(m.音效id对应音效播放器字典.size(), 1u);
}

TEST_F(音频, AMissingClipStillGetsItsIdAndCompletion) {
    音频管理& m = 管理();
    int 完成 = 0;
    // Without a clip there is no length to wait for: completion follows within two steps, and the
    // source goes back to the pool as usual.
    const std::string ID = m.播放音效("没有", false, "音效主音量", [&] { ++完成; });
    EXPECT_TRUE(日志.contains(log_level::error, "资源加载失败: 没有"));
    EXPECT_FALSE(ID.empty());
    step(2);
    EXPECT_EQ(完成, 1);
    EXPECT_EQ(m.空闲音频列表.size(), 9u);
}

TEST_F(音频, AStoppedEffectsSourceIsNeverRecycledAgainByItsCompletion) {
    音频管理& m = 管理();
    int 完成 = 0;
    m.播放音效("点击", false, "音效主音量", [&] { ++完成; });
    // Stopped while its completion is still pending, so the source is free again before that
    // moment comes.
    m.停止所有音效();
    EXPECT_EQ(m.空闲音频列表.size(), 9u);
    // The source goes to the back of the queue: take the others first so the next effect reuses it.
    for (int i = 0; i < 8; ++i) m.播放音效("点击", true, "音效主音量");
    // Eight of the nine free sources are taken, so this effect gets the one at the back, the
    // source that was just stopped.
    const std::string 新 = m.播放音效("点击", true, "音效主音量");
    engine::audio_source* 复用 = m.音效id对应音效播放器字典.find(新)->second.get();
    // One second passes the moment at which the stopped effect would have ended. If its completion
    // still acted, it would call back and put a source that is now playing into the free queue.
    run_seconds(1);
    EXPECT_EQ(完成, 0) << "a stopped effect did not finish";
    EXPECT_TRUE(复用->playing()) << "the effect now on that source plays on";
    EXPECT_TRUE(m.空闲音频列表.empty());
    m.停止所有音效();
    EXPECT_EQ(m.空闲音频列表.size(), 9u);
    // The count of nine alone could hide one source queued twice and another lost, so duplicates
    // are checked as well.
    EXPECT_TRUE(空闲无重复());
}

TEST_F(音频, StoppingEverythingThenUpdatingVolumesChangesNothing) {
    音频管理& m = 管理();
    const std::string ID = m.播放音效("点击", true, "音效主音量");
    // Kept as a raw pointer because stopping empties the dictionary; the source itself is recycled
    // and stays valid.
    engine::audio_source* 源 = m.音效id对应音效播放器字典.find(ID)->second.get();
    m.设置->修改设置("音效主音量", 0.3f);
    m.更新所有音效音量();
    EXPECT_FLOAT_EQ(源->volume(), 0.3f);
    m.停止所有音效();
    // Stopping sets the volume to 0 and drops the clip. The later update goes over effects in use,
    // so 0.8 must not reach this idle source.
    EXPECT_EQ(源->volume(), 0);
    m.设置->修改设置("音效主音量", 0.8f);
    m.更新所有音效音量();
    EXPECT_EQ(源->volume(), 0);
    EXPECT_FALSE(源->playing());
    EXPECT_EQ(源->clip, nullptr);
}

TEST_F(音频, ADamagedSettingsFileGivesTheDefaults) {
    // Written before the first call to 管理(), because that call is what reads the file.
    write_text(设置文件(), "不是存档");
    音频管理& m = 管理();
    ASSERT_NE(m.设置, nullptr);
    EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 读取游戏存档缓存失败: "));
    // The unreadable file is logged and initialisation goes on with a default record, so callers
    // still find 设置 in place.
    EXPECT_FLOAT_EQ(m.设置->获取设置<float>("音效主音量", 0), 1.0f);
    EXPECT_EQ(m.设置->获取设置<std::int32_t>("目标帧率", 0), 60);
}
