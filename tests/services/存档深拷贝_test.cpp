// 深拷贝 through the save format first: records the format maps are copied as a save and a load
// would copy them, and a copy the format cannot make falls back to the JSON form with a warning.
#include <gtest/gtest.h>

#include "data/设备类.h"
#include "platform/log.h"
#include "services/方法.h"

namespace {

using engine::log_level;

struct 部件 {
    static constexpr std::string_view type_name = "部件";
    std::int32_t 值 = 0;
    static constexpr auto fields = std::tuple{engine::field("值", &部件::值)};
};

struct 整机 {
    static constexpr std::string_view type_name = "整机";
    std::shared_ptr<部件> 左;
    std::shared_ptr<部件> 右;
    engine::ordered_map<std::string, std::int32_t> 标签;
    static constexpr auto fields = std::tuple{engine::field("左", &整机::左), engine::field("右", &整机::右),
                                              engine::field("标签", &整机::标签)};
};

TEST(存档深拷贝, ARecordSharedTwiceStaysOneRecordInTheCopy) {
    auto 源 = std::make_shared<整机>();
    源->左 = 源->右 = std::make_shared<部件>(部件{3});
    engine::log_capture 日志;
    const auto 副本 = 方法::深拷贝(源);
    ASSERT_TRUE(副本);
    EXPECT_EQ(副本->左, 副本->右);  // the JSON form would make two
    EXPECT_NE(副本->左, 源->左);
    EXPECT_EQ(副本->左->值, 3);
    EXPECT_EQ(日志.count(log_level::warning), 0u);
}

TEST(存档深拷贝, AMachineCopyHasItsOwnOfferAndAffixes) {
    auto 源 = std::make_shared<设备类>();
    源->主机ID = 5;
    源->刷新可选词条();
    const auto 副本 = 方法::深拷贝(源);
    ASSERT_TRUE(副本);
    ASSERT_TRUE(副本->当前可选词条数组);
    EXPECT_NE(副本->当前可选词条数组, 源->当前可选词条数组);
    EXPECT_EQ(*副本->当前可选词条数组, *源->当前可选词条数组);
    副本->词条字典.begin()->second.等级 = 9;
    EXPECT_EQ(源->词条字典.begin()->second.等级, 0);
}

TEST(存档深拷贝, TextTheFormatCannotCarryFallsBackToTheJsonForm) {
    // Two keys that are not UTF-8 both read back as U+FFFD: the same key twice, which the format
    // refuses; the JSON form keeps the bytes.
    auto 源 = std::make_shared<整机>();
    源->标签.insert_or_assign("\xff", 1);
    源->标签.insert_or_assign("\xfe", 2);
    engine::log_capture 日志;
    const auto 副本 = 方法::深拷贝(源);
    ASSERT_TRUE(副本);
    EXPECT_EQ(副本->标签.size(), 2u);
    EXPECT_TRUE(日志.contains(log_level::warning, "二进制序列化深拷贝失败，尝试使用其他方法: "));
    EXPECT_TRUE(日志.contains(log_level::warning, "the same key twice"));
}

}  // namespace
