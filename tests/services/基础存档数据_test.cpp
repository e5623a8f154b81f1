// 基础存档数据: the constructor's ID, times, name and kind, and the field table a derived record extends.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "services/基础存档数据.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

TEST(基础存档数据, ConstructorStampsNowAndNamesWithTheCreationTime) {
    // The 250 milliseconds must survive in both times, while the name shows whole seconds,
    // 21:05:09.
    const auto 开始 = *engine::date_time::from_civil({2025, 3, 7, 21, 5, 9, 250}, engine::date_kind::local);
    // Has to be in place before the record is built, because the constructor reads the clock.
    engine::local_clock::fake_scope 时钟(开始);
    const 基础存档数据 存档(3, "游戏存档");
    EXPECT_EQ(存档.存档类型, 3);
    EXPECT_EQ(存档.创建时间, 开始);
    EXPECT_EQ(存档.最后保存时间, 开始);
    EXPECT_EQ(存档.创建时间.kind(), engine::date_kind::local);
    EXPECT_EQ(存档.存档名称, "游戏存档_2025-03-07 21:05:09");
}

TEST(基础存档数据, IdsAreFreshVersionFourUuids) {
    // The fixed 4 is the UUID version and [89ab] its variant; the whole ID must match, in lower
    // case.
    const std::regex 形式("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> 见过;
    for (int i = 0; i < 200; ++i) {
        const std::string id = 基础存档数据(1, "x").存档ID;
        ASSERT_TRUE(std::regex_match(id, 形式)) << id;
        见过.insert(id);
    }
    // A set drops duplicates, so a size of 200 means that no ID came up twice.
    EXPECT_EQ(见过.size(), 200u);
}

// Creating a record must not shift the game's seeded draws.
TEST(基础存档数据, IdsDoNotDrawFromTheGameGenerator) {
    // This first draw after seeding is the reference; had the constructor used the generator, the
    // draw after reseeding would be the second number of the sequence.
    engine::seed_random(9);
    const auto 期望 = engine::random_int(0, 1'000'000);
    engine::seed_random(9);
    const 基础存档数据 存档(1, "x");
    EXPECT_EQ(engine::random_int(0, 1'000'000), 期望);
}

TEST(基础存档数据, EmptyRecordAndFieldTable) {
    const 基础存档数据 空;
    EXPECT_TRUE(空.存档ID.empty());
    EXPECT_EQ(空.存档类型, 1);
    std::vector<std::string> 名称;
    engine::for_each_field<基础存档数据>([&](const auto& f) { 名称.emplace_back(f.name); });
    // Comparing vectors pins the order of the fields as well as their names.
    EXPECT_EQ(名称, (std::vector<std::string>{"存档ID", "存档名称", "创建时间", "最后保存时间", "存档类型"}));
}

}  // namespace
