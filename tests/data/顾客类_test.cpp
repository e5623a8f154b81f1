// A customer kind comes once the current save's popularity reaches its threshold, read afresh
// each time.
#include "data/顾客类.h"

#include <gtest/gtest.h>

#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "framework/行为管理.h"
#include "platform/folders.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

class 顾客解锁 : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        行为管理::重新开始();
        数据::重新开始();
        engine::set_asset_folder(empty.path());  // no workbook: only the save matters here
        engine::set_data_folder(empty.path());
        d = w.create_object("数据")->add_component<数据>();
    }
    void TearDown() override {
        engine::set_asset_folder(engine::default_asset_folder());
        engine::forget_data_folder();
        world_test::TearDown();
        行为管理::重新开始();
        数据::重新开始();
    }
    test_workbooks::temp_folder empty;
    数据* d = nullptr;
};

TEST_F(顾客解锁, FollowsPopularityWithoutAnyWrite) {
    顾客类 大学生;
    大学生.解锁人气 = 400;
    EXPECT_FALSE(大学生.已解锁());  // no save yet
    d->存档数据 = std::make_shared<游戏存档数据>();
    d->存档数据->基础人气 = 399;
    EXPECT_FALSE(大学生.已解锁());
    d->存档数据->基础人气 = 400;
    EXPECT_TRUE(大学生.已解锁());
    d->存档数据->基础人气 = 0;
    EXPECT_FALSE(大学生.已解锁());
    顾客类 小学生;
    EXPECT_TRUE(小学生.已解锁());  // threshold 0
}

}  // namespace
