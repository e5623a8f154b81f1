// 游戏设置数据: the default settings, one dictionary per kind, refused kinds and names, lookups
// that fall back to the caller's default, and the record through the save format.
#include "services/游戏设置数据.h"

#include <gtest/gtest.h>

#include "platform/json_form.h"
#include "platform/log.h"
#include "services/存档格式.h"

namespace {

using engine::log_level;

// GoogleTest builds a new fixture for each test, so changed settings do not leak into the next
// one. 设置 is declared before 日志 and so is built first; the log checks cover what the tests do, not
// the construction.
class 设置测试 : public ::testing::Test {
protected:
    游戏设置数据 设置{1, "设置"};
    engine::log_capture 日志;
};

TEST_F(设置测试, ANewRecordHoldsTheDefaults) {
    EXPECT_EQ(设置.存档ID, "游戏设置");
    EXPECT_TRUE(设置.存档名称.starts_with("设置_"));
    // The fallback passed in differs from the expected value, here 0 against 1.0f, so a missing
    // entry cannot pass as a stored default. For the same reason 显示FPS is asked with true and must
    // give false.
    EXPECT_EQ(设置.获取设置<float>("主音量", 0), 1.0f);
    EXPECT_EQ(设置.获取设置<float>("自动保存间隔", 0), 5.0f);
    EXPECT_EQ(设置.获取设置<std::int32_t>("目标帧率", 0), 60);
    EXPECT_EQ(设置.获取设置<std::int32_t>("分辨率宽度", 0), 游戏设置数据::默认屏幕宽度);
    EXPECT_EQ(设置.获取设置<std::int32_t>("分辨率高度", 0), 游戏设置数据::默认屏幕高度);
    EXPECT_TRUE(设置.获取设置<bool>("全屏模式", false));
    EXPECT_FALSE(设置.获取设置<bool>("显示FPS", true));
    EXPECT_EQ(设置.获取设置<std::string>("字幕语言", ""), "简体中文");
    EXPECT_EQ(设置.获取设置<engine::date_time>("自动保存时间", {}).kind(), engine::date_kind::local);
    std::vector<std::string> 浮点;
    for (const auto& [名, 值] : 设置.设置字典_float) 浮点.push_back(名);
    // Comparing the names as a list also fixes their order: the dictionary is walked in the order
    // 主音量 first, 自动保存间隔 last.
    EXPECT_EQ(浮点, (std::vector<std::string>{"主音量", "音乐主音量", "音效主音量", "自动保存间隔"}));
    EXPECT_EQ(设置.设置字典_int.size(), 3u);
    EXPECT_EQ(设置.设置字典_bool.size(), 3u);
    EXPECT_EQ(设置.设置字典_string.size(), 2u);
    EXPECT_EQ(设置.设置字典_DateTime.size(), 1u);
    EXPECT_EQ(日志.lines().size(), 0u);
}

TEST_F(设置测试, TheScreenSizeGivenIsTheResolutionDefault) {
    const 游戏设置数据 大屏(1, "设置", 1080, 1920);
    EXPECT_EQ(大屏.获取设置<std::int32_t>("分辨率宽度", 0), 1080);
    EXPECT_EQ(大屏.获取设置<std::int32_t>("分辨率高度", 0), 1920);
}

TEST_F(设置测试, EachKindIsLookedUpOnItsOwn) {
    // 主音量 is stored as a float. Asked for as an int32 it counts as not found, so the caller's 7
    // comes back with a warning and no conversion is tried.
    EXPECT_EQ(设置.获取设置<std::int32_t>("主音量", 7), 7);
    EXPECT_TRUE(日志.contains(log_level::warning, "未找到设置项：主音量，或类型不匹配，返回默认值"));
    // The type of the value picks the dictionary. 30.0f goes in beside the integer 60 under the
    // same name, and each lookup then finds the one of its own type.
    设置.修改设置("目标帧率", 30.0f);
    EXPECT_EQ(设置.获取设置<std::int32_t>("目标帧率", 0), 60);
    EXPECT_EQ(设置.获取设置<float>("目标帧率", 0), 30.0f);
    EXPECT_EQ(设置.获取设置<float>("背景音乐", 0), 0.0f);
    EXPECT_TRUE(日志.contains(log_level::warning, "未找到设置项：背景音乐"));
    EXPECT_EQ(设置.获取设置<double>("主音量", 2.5), 2.5);  // no dictionary of doubles
}

TEST_F(设置测试, AChangeReplacesTheValueInItsPlace) {
    设置.修改设置("主音量", 0.5f);
    EXPECT_EQ(设置.获取设置<float>("主音量", 0), 0.5f);
    // Overwriting keeps the entry where it was: 主音量 is still first, not moved to the end.
    EXPECT_EQ(设置.设置字典_float.begin()->first, "主音量");
    设置.修改设置("昵称", std::string("玩家"));
    // A string_view lands in the string dictionary too and is read back as std::string.
    设置.修改设置("标语", std::string_view("开业大吉"));
    EXPECT_EQ(设置.获取设置<std::string>("昵称", ""), "玩家");
    EXPECT_EQ(设置.获取设置<std::string>("标语", ""), "开业大吉");
}

TEST_F(设置测试, KindsWithoutADictionaryAreRefusedByName) {
    // The length of the JSON dump before and after shows that none of the three refused calls
    // added an entry.
    const std::size_t 之前 = engine::to_json_form(设置).dump().size();
    设置.修改设置("长整数", std::int64_t{5});
    设置.修改设置("双精度", 0.5);
    设置.修改设置("无值", nullptr);
    EXPECT_TRUE(日志.contains(log_level::error, "配置项更新失败：长整数\n错误信息：不支持的类型: System.Int64"));
    EXPECT_TRUE(日志.contains(log_level::error, "配置项更新失败：双精度\n错误信息：不支持的类型: System.Double"));
    // A null value has no type name, so the message ends right after the colon.
    EXPECT_TRUE(日志.contains(log_level::error, "配置项更新失败：无值\n错误信息：不支持的类型: "));
    EXPECT_EQ(engine::to_json_form(设置).dump().size(), 之前);
}

TEST_F(设置测试, EmptyNamesAreRefused) {
    // The value 1 is of a supported kind, so the refusal comes from the empty name alone and the
    // integer dictionary keeps its 3 entries.
    设置.修改设置("", 1);
    EXPECT_TRUE(日志.contains(log_level::error, "配置项名称不能为空"));
    EXPECT_EQ(设置.获取设置<std::int32_t>("", 3), 3);
    EXPECT_TRUE(日志.contains(log_level::warning, "获取设置时键名为空"));
    EXPECT_EQ(设置.设置字典_int.size(), 3u);
}

TEST_F(设置测试, TheRecordComesBackEqualFromTheSaveFormat) {
    // A UTC time joins the local 自动保存时间, so both kinds of time go through the save format.
    设置.修改设置("上次签到", engine::date_time(638529120000000000, engine::date_kind::utc));
    const auto 写 = 存档格式::写入(设置);
    ASSERT_TRUE(写.成功()) << 写.错误;
    std::string 错误;
    const auto 读 = 存档格式::读取<游戏设置数据>(写.字节, 错误);
    ASSERT_TRUE(读) << 错误;
    // The records are compared through their JSON form, which covers the dictionaries in one check
    // and fails if a time kind is lost in a way that form shows.
    EXPECT_EQ(engine::to_json_form(*读), engine::to_json_form(设置));
}

}  // namespace
