// The real game for a test: the authored scene and the real workbook in a fresh data folder, a fixed
// seed and the fake clock, loaded up to the home screen; helpers press buttons and step game time.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ads/gg.h"
#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "framework/行为管理.h"
#include "panels/注册面板.h"
#include "platform/advert_network.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/random.h"
#include "simulation/游戏启动.h"
#include "simulation/游戏场景.h"
#include "simulation/自动游玩.h"
#include "simulation/面板.h"
#include "support/world_fixture.h"

inline std::filesystem::path 测试资源目录() {
    if (const char* 环境 = std::getenv("ARCADE_ASSETS")) return 环境;
    return std::filesystem::path(ARCADE_BINARY_DIR) / "assets";
}

inline engine::date_time 测试起点() {
    return *engine::date_time::from_civil({2024, 3, 1, 10, 0, 0, 0}, engine::date_kind::local);
}

class 游戏夹具 : public world_test {
protected:
    engine::local_clock::fake_scope 时钟{测试起点()};
    engine::log_capture 日志;
    std::filesystem::path 数据目录;
    engine::scene_object* 根 = nullptr;
    游戏场景* 场景 = nullptr;
    // The adverts a test scripts; every load fills and every video is watched unless it says otherwise.
    engine::scripted_advert_provider* 广告网络 = nullptr;

    void SetUp() override {
        world_test::SetUp();
        单例基类<数据>::重新开始();
        单例基类<行为管理>::重新开始();
        单例基类<gg>::重新开始();
        auto 网络 = std::make_unique<engine::scripted_advert_provider>();
        广告网络 = 网络.get();
        engine::set_advert_network(std::move(网络));
        const auto* 测试 = ::testing::UnitTest::GetInstance()->current_test_info();
        数据目录 = std::filesystem::temp_directory_path() /
                   ("arcade_" + std::to_string(::getpid()) + "_" + 测试->test_suite_name() + "_" + 测试->name());
        std::filesystem::remove_all(数据目录);
        std::filesystem::create_directories(数据目录);
        engine::set_data_folder(数据目录);
        engine::set_asset_folder(测试资源目录());
        engine::seed_random(7);
        载入();
    }

    void TearDown() override {
        world_test::TearDown();
        engine::set_advert_network(nullptr);
        std::filesystem::remove_all(数据目录);
    }

    // Loads the scene and waits for the home screen, as the game does at start.
    void 载入() {
        std::string 错误;
        根 = 载入游戏场景(注册面板组件, 错误);
        ASSERT_NE(根, nullptr) << 错误;
        ASSERT_TRUE(等待加载完成(frame, 600, 错误)) << 错误;
        场景 = 根->get_component<游戏场景>();
        ASSERT_NE(场景, nullptr);
    }

    游戏存档数据& 存档() { return *场景->cd(); }

    // Closes the panel on the named object as its close button does.
    void 关掉(const std::string& 名称) {
        engine::scene_object* 对象 = 所属对象(*根, 名称);
        auto* 面板 = 对象 ? 对象->get_component<::面板>() : nullptr;
        ASSERT_NE(面板, nullptr) << 名称;
        面板->关闭面板();
    }

    // Whether the panel on the named object is showing.
    bool 面板打开(const std::string& 名称) {
        engine::scene_object* 对象 = 所属对象(*根, 名称);
        const auto* 面板 = 对象 ? 对象->get_component<::面板>() : nullptr;
        return 面板 && 面板->已打开();
    }

    void 按(const std::string& 名称) { ASSERT_TRUE(按下按钮(*根, 名称)) << 名称; }

    // The player presses start: the arcade opens.
    void 开始() { 按("开始游戏"); }

    // Game time passes with the fake clock moving along, as in the sim.
    void 过(float 秒数) {
        const int 帧数 = static_cast<int>(秒数 * 60.0f + 0.5f);
        for (int i = 0; i < 帧数; ++i) {
            engine::local_clock::advance(frame);
            w.step(frame);
        }
    }

    // Objects anywhere in the world with this tag.
    std::size_t 标签数量(const std::string& 标签) const {
        std::size_t 数量 = 0;
        auto 数 = [&](auto&& 自己, const engine::scene_object& 对象) -> void {
            if (对象.tag() == 标签) ++数量;
            for (const engine::scene_object* 子 : 对象.children()) 自己(自己, *子);
        };
        for (const engine::scene_object* 顶 : w.roots()) 数(数, *顶);
        return 数量;
    }

    std::size_t 日志次数(engine::log_level 级别, const std::string& 文本) const {
        std::size_t 次数 = 0;
        for (const auto& 行 : 日志.lines())
            if (行.level == 级别 && 行.text.find(文本) != std::string::npos) ++次数;
        return 次数;
    }
};
