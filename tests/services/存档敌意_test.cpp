// Crafted saves of the kinds bench_hostile_saves times near the 64 MiB cap, here at 1 MiB: each is a
// sound stream the game reads as an empty save, so the benchmark measures reading, not an early
// refusal. A reference into the filler is followed like any other.
#include <gtest/gtest.h>

#include "data/游戏存档数据.h"
#include "services/存档格式.h"
#include "support/hostile_saves.h"

namespace {

struct 敌意例 {
    const char* 名称;
    std::vector<std::uint8_t> (*制造)(std::size_t);
};

class 敌意存档 : public ::testing::TestWithParam<敌意例> {};

TEST_P(敌意存档, ReadsAsAnEmptySave) {
    const auto 字节 = GetParam().制造(std::size_t{1} << 20);
    EXPECT_GT(字节.size(), (std::size_t{1} << 20) - (std::size_t{1} << 18));
    std::string 错误;
    const auto 存档 = 存档格式::读取<游戏存档数据>(字节, 错误);
    ASSERT_NE(存档, nullptr) << 错误;
    EXPECT_EQ(存档->钱, 0);
    EXPECT_TRUE(存档->设备字典.empty());
}

INSTANTIATE_TEST_SUITE_P(种类, 敌意存档,
                         ::testing::Values(敌意例{"CollidingIds", hostile_saves::colliding_ids},
                                           敌意例{"TinyObjects", hostile_saves::tiny_objects},
                                           敌意例{"WideClasses", hostile_saves::wide_classes},
                                           敌意例{"BooleanArrays", hostile_saves::primitive_arrays},
                                           敌意例{"NullSlots", hostile_saves::null_slots}),
                         [](const auto& info) { return std::string(info.param.名称); });

// The root's name member refers to the last of a crowd of colliding string ids.
TEST(敌意存档引用, AReferenceIntoCollidingIdsIsFollowed) {
    hostile_saves::stream s;
    s.u8(0).i32(1).i32(-1).i32(1).i32(0);
    s.u8(12).i32(2).str("库");
    s.u8(5).i32(1).str("游戏存档数据").i32(1).str("存档名称").u8(1).i32(2);
    const std::int32_t last = 63 << 25;
    s.u8(9).i32(last);
    for (std::int32_t k = 1; k <= 63; ++k) s.u8(6).i32(k << 25).str(k == 63 ? "最后一个" : "");
    const auto 字节 = std::move(s).done();
    std::string 错误;
    const auto 存档 = 存档格式::读取<游戏存档数据>(字节, 错误);
    ASSERT_NE(存档, nullptr) << 错误;
    EXPECT_EQ(存档->存档名称, "最后一个");
}

}  // namespace
