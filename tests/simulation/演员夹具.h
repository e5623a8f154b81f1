// A small arcade for the actors' tests: the scene controller on a canvas with the 81 waypoints on a
// grid, the sixteen machine objects, the coin counter, the recruit button and the four staff; a save
// with a game of each kind and machine records the test chooses; templates for customers, garbage,
// coins and floating texts held in the resource cache. The scene loop itself stays on the home screen
// (所在场景 0), so only what a test drives moves.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "data/游戏厅排名.h"
#include "data/游戏类.h"
#include "data/设备类.h"
#include "data/顾客类.h"
#include "framework/行为管理.h"
#include "platform/animator.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/object_template.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/widgets.h"
#include "services/资源管理.h"
#include "simulation/员工.h"
#include "simulation/场景设备.h"
#include "simulation/注册组件.h"
#include "simulation/游戏场景.h"
#include "simulation/顾客.h"
#include "support/world_fixture.h"

namespace 演员测试 {

inline const char* const 顾客模板 = R"({
  "name": "顾客", "tag": "顾客", "rect": { "size": [100, 160] },
  "components": [ { "type": "AudioSource" } ],
  "children": [
    { "name": "角色", "rect": { "size": [100, 160] }, "components": [ { "type": "Image" }, { "type": "Animator" } ] },
    { "name": "想玩气泡", "active": false, "rect": { "pos": [0, 120] }, "components": [ { "type": "Image" } ],
      "children": [ { "name": "想玩游戏文本", "rect": {}, "components": [ { "type": "Text" } ] },
                    { "name": "Text", "rect": {}, "components": [ { "type": "Text" } ] } ] },
    { "name": "生气气泡", "active": false, "rect": { "pos": [0, 120] }, "components": [ { "type": "Image" } ] },
    { "name": "点击区域", "rect": {}, "components": [ { "type": "Image" }, { "type": "Button" } ] }
  ] })";

inline const char* const 垃圾模板 = R"({
  "name": "垃圾", "rect": { "size": [60, 60] },
  "components": [ { "type": "Image" }, { "type": "Button" }, { "type": "垃圾" } ] })";

inline const char* const 金币模板 = R"({
  "name": "掉落金币1", "rect": { "size": [80, 80] },
  "components": [ { "type": "Image" }, { "type": "Button" } ],
  "children": [ { "name": "文本", "rect": {}, "components": [ { "type": "Text" } ] } ] })";

inline const char* const 浮动文本模板 = R"({
  "name": "招募顾客暴击文本", "rect": { "size": [300, 80] },
  "components": [ { "type": "Image" }, { "type": "Text", "text": "模板文字" } ] })";

inline const std::vector<std::string> 街机名 = {"街机1", "街机2", "街机3", "街机4", "街机5", "街机6"};
inline const std::vector<std::string> 主机名 = {"主机1", "主机2", "主机3", "主机4", "主机5", "主机6"};
inline const std::vector<std::string> vr名 = {"vr1", "vr2", "vr3", "vr4"};

}  // namespace 演员测试

class 演员夹具 : public world_test {
protected:
    engine::local_clock::fake_scope 时钟{*engine::date_time::from_civil({2024, 3, 1, 10, 0, 0, 0}, engine::date_kind::local)};
    engine::log_capture 日志;
    std::filesystem::path 目录;
    数据* 表 = nullptr;
    std::shared_ptr<游戏存档数据> 存档;
    engine::scene_object* 根 = nullptr;
    游戏场景* 场景 = nullptr;

    void SetUp() override {
        world_test::SetUp();
        const auto* 测试 = ::testing::UnitTest::GetInstance()->current_test_info();
        目录 = std::filesystem::temp_directory_path() /
               ("arcade_actor_" + std::to_string(::getpid()) + "_" + 测试->test_suite_name() + "_" + 测试->name());
        std::filesystem::remove_all(目录);
        std::filesystem::create_directories(目录 / "assets");
        engine::set_data_folder(目录);
        // No workbook and no clips here: the tables and the save are the test's own, and sound is off.
        engine::set_asset_folder(目录 / "assets");
        engine::preferences().set("音效", 0);
        engine::preferences().set("音乐", 0);
        engine::seed_random(7);
        注册游戏组件();
        放入模板();
        单例基类<数据>::重新开始();
        单例基类<行为管理>::重新开始();
        表 = 数据::单例();
        存档 = 新存档();
        表->存档数据 = 存档;
        搭建场景();
    }

    void TearDown() override {
        world_test::TearDown();
        资源管理::资源缓存.clear();
        engine::preferences().clear();
        std::filesystem::remove_all(目录);
    }

    // ---- records ----

    static std::shared_ptr<游戏类> 游戏(int id, int 类型, int 人气值, bool 已解锁 = true) {
        auto 记录 = std::make_shared<游戏类>();
        记录->游戏ID = id;
        记录->游戏名称 = "游戏" + std::to_string(id);
        记录->游戏类型 = 类型;
        记录->人气值 = 人气值;
        记录->已解锁 = 已解锁;
        return 记录;
    }

    static std::shared_ptr<设备类> 设备记录(int id, const std::string& 名称, int 类型, int 等级) {
        auto 记录 = std::make_shared<设备类>();
        记录->主机ID = id;
        记录->主机名称 = 名称;
        记录->主机类型 = 类型;
        记录->主机等级 = 等级;
        return 记录;
    }

    static std::shared_ptr<顾客类> 顾客种类(int id, int 单次收益, int 游戏需求值) {
        auto 记录 = std::make_shared<顾客类>();
        记录->顾客id = id;
        记录->顾客名称 = "顾客" + std::to_string(id);
        记录->单次收益 = 单次收益;
        记录->游戏需求值 = 游戏需求值;
        return 记录;
    }

    static std::shared_ptr<员工类> 员工记录(int id, const char* 名称) {
        auto 记录 = std::make_shared<员工类>();
        记录->员工ID = id;
        记录->员工名称 = 名称;
        return 记录;
    }

    // One game of each kind (11 arcade, 21 console, 31 VR), all owned, of which only the arcade game is
    // within the one customer kind's demand; no machines; four staff not hired; the hot games are
    // others than these.
    std::shared_ptr<游戏存档数据> 新存档() {
        auto s = std::make_shared<游戏存档数据>();
        s->钱 = 1000;
        for (int 类型 : {1, 2, 3}) {
            s->设备字典.insert_or_assign(类型, std::vector<std::shared_ptr<设备类>>{});
            s->游戏字典.insert_or_assign(类型, std::vector<std::shared_ptr<游戏类>>{游戏(类型 * 10 + 1, 类型, 类型 == 1 ? 5 : 100)});
        }
        s->顾客列表 = {顾客种类(1, 10, 50)};
        s->员工列表 = {员工记录(1, "前台"), 员工记录(2, "清洁工"), 员工记录(3, "网管"), 员工记录(4, "保安")};
        s->本月热门游戏 = std::make_shared<std::vector<std::shared_ptr<游戏类>>>(
            std::vector<std::shared_ptr<游戏类>>{游戏(91, 1, 1), 游戏(92, 1, 1), 游戏(93, 1, 1)});
        return s;
    }

    std::shared_ptr<游戏类> 存档游戏(int 类型) const { return 存档->游戏字典.find(类型)->second.front(); }

    // Adds a machine record to the save (after those already there).
    std::shared_ptr<设备类> 加设备(int id, const std::string& 名称, int 类型, int 等级) {
        auto 记录 = 设备记录(id, 名称, 类型, 等级);
        存档->设备字典.find(类型)->second.push_back(记录);
        return 记录;
    }

    void 加排名(int id, int 人气值, float 加成) {
        auto 行 = std::make_shared<游戏厅排名>();
        行->排名ID = id;
        行->排名人气值 = 人气值;
        行->顾客收益加成 = 加成;
        表->游戏厅排名字典.insert_or_assign(id, 行);
    }

    // ---- the scene ----

    void 放入模板() {
        auto 放 = [](const std::string& 路径, const char* 文本) {
            std::string 错误;
            auto 模板 = engine::parse_template(文本, 路径, 错误);
            ASSERT_TRUE(模板) << 错误;
            资源管理::资源缓存.insert_or_assign("预制体/" + 路径, 已加载资源(模板));
        };
        放("人物/顾客1", 演员测试::顾客模板);
        放("垃圾/垃圾1", 演员测试::垃圾模板);
        放("垃圾/垃圾2", 演员测试::垃圾模板);
        放("掉落金币1", 演员测试::金币模板);
        放("招募顾客暴击文本", 演员测试::浮动文本模板);
    }

    engine::scene_object* 建(const std::string& 名称, engine::scene_object* 父, engine::vec2 位置 = {}) {
        engine::scene_object* 对象 = w.create_object(名称, 父, true);
        对象->rect()->anchored_position = 位置;
        return 对象;
    }

    template <class T>
    static T* 挂(engine::scene_object* 对象) {
        对象->attach_quietly(std::make_unique<T>());
        return 对象->get_component<T>();
    }

    // A machine object with its tap target, its own animation and the damage overlay.
    template <class T>
    void 建设备(const std::string& 名称, engine::scene_object* 大厅, engine::vec2 位置) {
        engine::scene_object* 机 = 建(名称, 大厅, 位置);
        挂<engine::image>(机);
        挂<engine::button>(机);
        挂<engine::animator>(机);
        挂<engine::animator>(建("设备损坏", 机));
        if constexpr (std::is_same_v<T, 场景设备_vr>) {
            挂<engine::animator>(建("设备", 机));
            建("vr屏幕", 机, {0, 60});
        }
        挂<T>(机);
    }

    engine::scene_object* 建员工(const std::string& 名称, bool 有角色) {
        engine::scene_object* 人 = 建(名称, 根);
        if (有角色) 挂<engine::animator>(建("角色", 人));
        人->set_active(false);
        return 人;
    }

    void 搭建场景() {
        根 = 建("游戏场景", nullptr);
        根->rect()->size_delta = {1080, 1920};
        挂<engine::canvas>(根);
        建("金币UI", 根, {-400, 900});
        挂<engine::button>(建("招募顾客", 根, {300, -800}));
        engine::scene_object* 大厅 = 建("大厅", 根);
        // The numbered waypoints on a grid, 100 units apart; each machine beside its waypoint.
        for (int i = 0; i <= 64; ++i) 建(std::to_string(i), 大厅, {(i % 10) * 100.0f - 450, (i / 10) * 100.0f - 300});
        for (std::size_t i = 0; i < 6; ++i) 建设备<场景设备_街机>(演员测试::街机名[i], 大厅, {-500, i * 100.0f});
        for (std::size_t i = 0; i < 6; ++i) 建设备<场景设备_主机>(演员测试::主机名[i], 大厅, {500, i * 100.0f});
        for (std::size_t i = 0; i < 4; ++i) 建设备<场景设备_vr>(演员测试::vr名[i], 大厅, {i * 100.0f, 600});
        建员工("前台", false)->attach_quietly(std::make_unique<员工_前台>());
        建员工("保洁", true)->attach_quietly(std::make_unique<员工_保洁>());
        建员工("网管", true)->attach_quietly(std::make_unique<员工_网管>());
        engine::scene_object* 保安 = 建员工("保安", true);
        建("冒火", 保安)->set_active(false);
        建("生气", 保安)->set_active(false);
        保安->attach_quietly(std::make_unique<员工_保安>());
        场景 = 挂<游戏场景>(根);
        w.wake(*根);
        // Spawning is the test's business: the scene's own rolls never come.
        场景->刷出顾客速度 = 1e9f;
    }

    // The entry steps that concern the actors: machines bound, the graph built, staff placed.
    void 进入() {
        场景->初始化设备();
        场景->初始化路径();
        场景->更新员工();
    }

    场景设备* 设备(const std::string& 名称) const {
        return 根->find_descendant(名称)->get_component<场景设备>();
    }
    engine::scene_object* 点位(const std::string& 名称) const { return 根->find_descendant(名称); }

    template <class T>
    T* 员工组件(const std::string& 名称) const {
        return 根->find_descendant(名称)->get_component<T>();
    }

    // A customer of the save's first kind created at the entrance and queued, as the scene spawns one.
    顾客* 来一位顾客() {
        场景->刷新顾客();
        return 场景->待上机顾客列表.empty() ? nullptr : 场景->待上机顾客列表.back().get();
    }

    // The desk call of the scene's per-frame step, every frame, while time passes.
    void 过(float 秒数) {
        const int 帧数 = static_cast<int>(秒数 * 60.0f + 0.5f);
        for (int i = 0; i < 帧数; ++i) {
            场景->刷新顾客判断();
            w.step(frame);
        }
    }

    // Frames pass until the condition holds (true) or the time runs out (false).
    template <class F>
    bool 等到(F&& 条件, float 最长秒数) {
        for (int i = 0; i < static_cast<int>(最长秒数 * 60.0f); ++i) {
            if (条件()) return true;
            过(frame);
        }
        return 条件();
    }

    std::size_t 日志次数(engine::log_level 级别, const std::string& 文本) const {
        std::size_t 次数 = 0;
        for (const auto& 行 : 日志.lines())
            if (行.level == 级别 && 行.text == 文本) ++次数;
        return 次数;
    }

    static std::string 动画状态(engine::scene_object* 对象) {
        auto* 动画 = 对象 ? 对象->get_component<engine::animator>() : nullptr;
        return 动画 ? 动画->state() : "<none>";
    }

    // Coins anywhere under an object, by their value label.
    static std::vector<engine::scene_object*> 金币(engine::scene_object* 父) {
        std::vector<engine::scene_object*> 结果;
        for (engine::scene_object* 子 : 父->children())
            if (子->name() == "掉落金币1" && !子->marked_for_destroy()) 结果.push_back(子);
        return 结果;
    }
};
