// 数据's save step: after the tables, the save "游戏存档" is read through 存档管理, or a new game
// is made when there is none or it cannot be read; the log tells which, then "加载完毕".
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "framework/行为管理.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "services/存档管理.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::log_level;

class 数据存档 : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        行为管理::重新开始();
        数据::重新开始();
        存档管理::重新开始();
        engine::set_asset_folder(assets.path());
        engine::set_data_folder(data.path());
        ASSERT_TRUE(test_workbooks::make(assets.path() / "全表.xlsx", test_workbooks::real_sheets()));
    }
    void TearDown() override {
        engine::set_asset_folder(engine::default_asset_folder());
        engine::forget_data_folder();
        world_test::TearDown();
        行为管理::重新开始();
        数据::重新开始();
        存档管理::重新开始();
    }
    数据* 启动() {
        数据* d = w.create_object("数据")->add_component<数据>();
        step(2);
        return d;
    }
    // A new run on the same files: fresh singletons and an empty log.
    数据* 重新启动() {
        w.reset();
        数据::重新开始();
        存档管理::重新开始();
        日志.clear();
        return 启动();
    }
    fs::path 存档文件() const { return data.path() / "存档" / "游戏存档" / "游戏存档.save"; }
    // The position of the first line holding the text, or the line count.
    std::size_t 第几行(std::string_view 文本) const {
        const auto& l = 日志.lines();
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].text.find(文本) != std::string::npos) return i;
        return l.size();
    }

    test_workbooks::temp_folder assets, data;
    engine::log_capture 日志;
};

TEST_F(数据存档, WithoutASaveANewGameIsMadeAndNotWritten) {
    数据* d = 启动();
    ASSERT_EQ(d->加载状态, 数据加载状态::完成);
    ASSERT_TRUE(d->存档数据);
    EXPECT_TRUE(d->存档数据->新存档);
    EXPECT_EQ(d->存档数据->钱, 1000);
    EXPECT_EQ(d->存档数据->存档ID, "游戏存档");
    EXPECT_TRUE(d->存档数据->存档名称.starts_with("游戏存档_"));
    EXPECT_TRUE(日志.contains(log_level::warning, "[存档管理] 游戏存档不存在: 游戏存档"));
    EXPECT_LT(第几行("未找到存档，创建新存档"), 第几行("加载完毕"));
    EXPECT_LT(第几行("加载完毕"), 日志.lines().size());
    EXPECT_FALSE(fs::exists(存档文件()));
}

TEST_F(数据存档, ASavedGameIsTheOneLoaded) {
    数据* d = 启动();
    d->存档数据->钱 = 4321;
    d->存档数据->新存档 = false;
    bool 已保存 = false;
    d->start_routine(存档管理::单例()->保存存档<游戏存档数据>(d->存档数据, [&](bool 成功) { 已保存 = 成功; }));
    ASSERT_TRUE(已保存);

    数据* 再次 = 重新启动();
    ASSERT_EQ(再次->加载状态, 数据加载状态::完成);
    EXPECT_EQ(再次->存档数据->钱, 4321);
    EXPECT_FALSE(再次->存档数据->新存档);
    EXPECT_LT(第几行("成功读取存档"), 第几行("加载完毕"));
    EXPECT_FALSE(日志.contains(log_level::info, "未找到存档"));
    EXPECT_FALSE(再次->游戏字典.empty());  // the tables are still read from the workbook
    EXPECT_EQ(存档管理::单例()->存档缓存.find("游戏存档")->second, 再次->存档数据);
    // Hot games stay the records of the game lists after the round trip.
    EXPECT_EQ((*再次->存档数据->本月热门游戏)[0], 再次->存档数据->游戏字典[1][0]);
}

TEST_F(数据存档, AnUnreadableSaveIsKeptAsideAndANewGameStarts) {
    fs::create_directories(存档文件().parent_path());
    std::ofstream(存档文件(), std::ios::binary) << "坏掉的存档";
    数据* d = 启动();
    ASSERT_EQ(d->加载状态, 数据加载状态::完成);
    EXPECT_TRUE(d->存档数据->新存档);
    EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 读取游戏存档缓存失败: "));
    EXPECT_LT(第几行("读不出的存档已移到"), 第几行("未找到存档，创建新存档"));
    EXPECT_FALSE(fs::exists(存档文件()));
    std::size_t 移开的 = 0;
    for (const auto& e : fs::directory_iterator(存档文件().parent_path()))
        移开的 += e.path().filename().string().starts_with("游戏存档.save.corrupt-");
    EXPECT_EQ(移开的, 1u);
}

TEST_F(数据存档, ASaveThatExistsButCannotBeReadStopsTheStartAndIsLeftAlone) {
    // A folder where the file should be: it exists, and nothing can read it as a file.
    fs::create_directories(存档文件() / "里面");
    数据* d = 启动();
    EXPECT_EQ(d->加载状态, 数据加载状态::失败);
    EXPECT_FALSE(d->存档数据);
    EXPECT_NE(d->加载错误.find("无法读取 " + 存档文件().string()), std::string::npos) << d->加载错误;
    EXPECT_TRUE(日志.contains(log_level::error, "游戏无法开始: 无法读取 " + 存档文件().string()));
    EXPECT_FALSE(日志.contains(log_level::info, "未找到存档，创建新存档"));
    EXPECT_TRUE(fs::is_directory(存档文件() / "里面"));
    EXPECT_EQ(std::distance(fs::directory_iterator(存档文件().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(数据存档, ASaveMissingARecordStopsTheStartAndIsLeftAlone) {
    数据* d = 启动();
    d->存档数据->设备字典[1][2] = nullptr;
    bool 已保存 = false;
    d->start_routine(存档管理::单例()->保存存档<游戏存档数据>(d->存档数据, [&](bool 成功) { 已保存 = 成功; }));
    ASSERT_TRUE(已保存);
    const std::string 原样 = test_workbooks::read_text(存档文件());

    数据* 再次 = 重新启动();
    EXPECT_EQ(再次->加载状态, 数据加载状态::失败);
    EXPECT_EQ(再次->加载错误, "存档 " + 存档文件().string() + " 的 设备字典[1][2] 没有记录，无法使用");
    EXPECT_FALSE(再次->存档数据);
    EXPECT_FALSE(日志.contains(log_level::info, "加载完毕"));
    step(5);
    EXPECT_EQ(test_workbooks::read_text(存档文件()), 原样);
}

// A machine holds one installed affix per type; an offer is taken into the one of its type, so a save
// edited elsewhere that lost a type would keep such an offer waiting for ever and lock the machine.
TEST_F(数据存档, AMachineReadWithoutSomeAffixTypesGetsThemBackAtLevelZero) {
    数据* d = 启动();
    std::shared_ptr<设备类> 机器 = d->存档数据->设备字典[1][0];
    机器->词条字典.erase(词条类型::会员);
    机器->词条字典.erase(词条类型::外设);
    机器->词条字典[词条类型::配置].等级 = 2;
    机器->词条字典[词条类型::配置].数值 = 0.25f;
    bool 已保存 = false;
    d->start_routine(存档管理::单例()->保存存档<游戏存档数据>(d->存档数据, [&](bool 成功) { 已保存 = 成功; }));
    ASSERT_TRUE(已保存);

    数据* 再次 = 重新启动();
    ASSERT_EQ(再次->加载状态, 数据加载状态::完成);
    const 设备类& 读回 = *再次->存档数据->设备字典[1][0];
    std::vector<词条类型> 类型;
    for (const auto& [键, 词条] : 读回.词条字典) {
        类型.push_back(键);
        EXPECT_EQ(词条.类型, 键);
    }
    std::vector<词条类型> 全部;
    for (int i = 0; i < 词条类型数量; ++i) 全部.push_back(static_cast<词条类型>(i));
    ASSERT_EQ(类型, 全部) << "one per type, in type order";
    EXPECT_EQ(读回.词条字典.find(词条类型::会员)->second, 设备词条(词条类型::会员, 0));
    EXPECT_EQ(读回.词条字典.find(词条类型::外设)->second, 设备词条(词条类型::外设, 0));
    EXPECT_EQ(读回.词条字典.find(词条类型::配置)->second.等级, 2) << "what the save holds is kept";
    EXPECT_EQ(读回.词条字典.find(词条类型::配置)->second.数值, 0.25f);
    EXPECT_TRUE(日志.contains(log_level::warning, "存档中的设备 " + 读回.主机名称 + "（主机ID " +
                                                     std::to_string(读回.主机ID) + "）缺少词条 外设、会员，已补为 0 级"));
}

// The fee multiplier comes from the file as it stands: one outside the slider's range would stop every
// customer (NaN, a negative), make them pay nothing extra (0) or pay beyond the slider (9).
TEST_F(数据存档, AFeeMultiplierOutsideTheSlidersRangeIsBroughtBackIntoIt) {
    struct 例 {
        double 存的;
        double 读回;
        const char* 文字;
    };
    const 例 例子[] = {
        {std::nan(""), 1, "nan"}, {-2, 1, "-2"}, {0, 1, "0"}, {0.5, 1, "0.5"},
        {9, 5, "9"}, {HUGE_VAL, 1, "inf"}, {3.25, 3.25, nullptr}, {1, 1, nullptr}, {5, 5, nullptr},
    };
    for (const 例& c : 例子) {
        SCOPED_TRACE(c.存的);
        数据* d = 重新启动();
        d->存档数据->当前网费倍率 = c.存的;
        bool 已保存 = false;
        d->start_routine(存档管理::单例()->保存存档<游戏存档数据>(d->存档数据, [&](bool 成功) { 已保存 = 成功; }));
        ASSERT_TRUE(已保存);

        数据* 再次 = 重新启动();
        ASSERT_EQ(再次->加载状态, 数据加载状态::完成);
        EXPECT_EQ(再次->存档数据->当前网费倍率, c.读回);
        const bool 警告 = 日志.contains(log_level::warning, "存档中的当前网费倍率");
        EXPECT_EQ(警告, c.文字 != nullptr);
        if (c.文字) {
            std::ostringstream 读回文字;
            读回文字 << c.读回;
            EXPECT_TRUE(日志.contains(log_level::warning, std::string("存档中的当前网费倍率 ") + c.文字 +
                                                             " 不在 1 到 5 之间，已改为 " + 读回文字.str()));
        }
    }
}

}  // namespace
