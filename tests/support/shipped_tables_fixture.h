// The game data loaded from the built workbook, with no save, in a fresh world.
#pragma once
#include "data/数据.h"
#include "framework/行为管理.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

// Points the engine at the built workbook and at an empty temporary data folder, then adds the
// loading component and steps the world. A failed load ends SetUp through the assertion, so the
// test body never runs and can use 表 without checking it.
class shipped_tables_test : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        行为管理::重新开始();
        数据::重新开始();
        engine::set_asset_folder(test_workbooks::shipped_workbook().parent_path());
        engine::set_data_folder(data_folder.path());
        const engine::log_capture 静音;
        表 = w.create_object("数据")->add_component<数据>();
        // The load must be complete within these two frames.
        step(2);
        ASSERT_EQ(表->加载状态, 数据加载状态::完成) << 表->加载错误;
    }
    void TearDown() override {
        engine::set_asset_folder(engine::default_asset_folder());
        engine::forget_data_folder();
        world_test::TearDown();
        行为管理::重新开始();
        数据::重新开始();
    }
    test_workbooks::temp_folder data_folder;
    数据* 表 = nullptr;
};
