// The resource cache: loads by kind, one object per path, releases and snapshots, loads that
// finish on a later frame, object templates under "预制体/", and the messages.
#include <gtest/gtest.h>

#include "framework/行为管理.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "services/资源管理.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

using engine::log_level;
using test_workbooks::temp_folder;
using test_workbooks::write_text;

// Width and height differ, and the width of 64 is what the sprite's size is checked against.
constexpr const char* 图片 = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"/>)";

// The cache is a static member that outlives each test, so it is emptied in SetUp and again in
// TearDown; otherwise an object loaded from a deleted temporary folder would answer the next test.
class 资源缓存 : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        行为管理::重新开始();
        资源管理::资源缓存.clear();
        engine::set_asset_folder(folder.path());
        put("图标/金币.svg", 图片);
        put("图标/钻石.svg", 图片);
        put("说明.txt", "欢迎光临");
        put("CSV/价格.csv", "id,价格\n1,500\n");
    }
    void TearDown() override {
        资源管理::资源缓存.clear();
        engine::set_asset_folder(engine::default_asset_folder());
        world_test::TearDown();
        行为管理::重新开始();
    }
    void put(const std::string& name, const std::string& bytes) { write_text(folder.path() / name, bytes); }
    temp_folder folder;
};

TEST_F(资源缓存, SecondLoadOfAPathIsServedFromMemory) {
    const auto first = 资源管理::精灵("图标/金币");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size().x, 64);
    // With the file gone, the next load can succeed only from memory, and it must return the very
    // same object.
    std::filesystem::remove(folder.path() / "图标/金币.svg");
    EXPECT_EQ(资源管理::精灵("图标/金币"), first);
    EXPECT_EQ(资源管理::资源<engine::sprite>("图标/金币"), first);
    EXPECT_EQ(资源管理::资源缓存.size(), 1u);
}

TEST_F(资源缓存, OnePathHoldsOneKindAndAnotherKindGetsNothingSilently) {
    ASSERT_TRUE(资源管理::精灵("图标/金币"));
    engine::log_capture 日志;
    // The cache is keyed by path alone. The entry holds a sprite, so asking for a texture gives
    // null without a message and leaves the entry in place; 图标/钻石, not loaded yet, can still
    // become a texture.
    EXPECT_EQ(资源管理::纹理("图标/金币"), nullptr);
    EXPECT_TRUE(日志.lines().empty());
    EXPECT_TRUE(资源管理::资源缓存.contains("图标/金币"));
    EXPECT_TRUE(资源管理::纹理("图标/钻石"));
}

TEST_F(资源缓存, EmptyMissingAndBrokenPathsSayWhyAndCacheNothing) {
    // The file exists, but its root element is html, not svg. It is found and then fails to
    // decode, which gives the 资源加载异常 message instead of 资源加载失败.
    put("图标/坏.svg", "<html/>");
    engine::log_capture 日志;
    EXPECT_EQ(资源管理::精灵(""), nullptr);
    EXPECT_TRUE(日志.contains(log_level::error, "资源路径不能为空"));
    EXPECT_EQ(资源管理::音频("音效/没有"), nullptr);
    EXPECT_TRUE(日志.contains(log_level::error, "资源加载失败: 音效/没有"));
    EXPECT_EQ(资源管理::精灵("图标/坏"), nullptr);
    ASSERT_EQ(日志.count(log_level::error), 3u);
    EXPECT_EQ(日志.lines().back().text.rfind("资源加载异常: 图标/坏\n", 0), 0u) << 日志.lines().back().text;
    EXPECT_TRUE(资源管理::资源缓存.empty());
}

TEST_F(资源缓存, ReleasingForgetsSoTheNextLoadReadsAgain) {
    // Both ways of releasing must forget the path. The first pass loads 欢迎光临 and rewrites the file
    // to 欢迎回来; the second starts from that text and rewrites it to 再次光临.
    for (const bool 立即卸载 : {false, true}) {
        const auto first = 资源管理::文本("说明");
        ASSERT_TRUE(first);
        资源管理::释放资源("说明", 立即卸载);
        EXPECT_FALSE(资源管理::资源缓存.contains("说明"));
        put("说明.txt", 立即卸载 ? "再次光临" : "欢迎回来");
        const auto again = 资源管理::文本("说明");
        ASSERT_TRUE(again);
        EXPECT_NE(again, first);
        EXPECT_EQ(again->text, 立即卸载 ? "再次光临" : "欢迎回来");
        EXPECT_EQ(first->text, 立即卸载 ? "欢迎回来" : "欢迎光临");  // a holder keeps what it has
        // Released again so that the next pass starts from the file and not from the cache.
        资源管理::释放资源("说明", true);
    }
    // Releasing a path that was never loaded does nothing.
    资源管理::释放资源("从未加载", true);
    EXPECT_TRUE(资源管理::资源缓存.empty());
}

TEST_F(资源缓存, ReleaseByConditionAndSnapshots) {
    资源管理::精灵("图标/金币");
    资源管理::纹理("图标/钻石");
    资源管理::文本("说明");
    const auto 快照 = 资源管理::获取所有已加载资源();
    ASSERT_EQ(快照.size(), 3u);
    // The snapshot lists entries in the order they were loaded.
    EXPECT_EQ(快照[0].first, "图标/金币");
    EXPECT_EQ(快照[2].first, "说明");

    std::vector<std::string> 问过;
    // The condition is asked once per entry, in load order, and true releases it. 图标/金币 goes as a
    // sprite and 说明 by its path; 图标/钻石 was loaded as a texture and stays.
    资源管理::按条件释放资源([&](const std::string& 路径, const 已加载资源& 资源) {
        问过.push_back(路径);
        return std::holds_alternative<std::shared_ptr<const engine::sprite>>(资源) || 路径 == "说明";
    });
    EXPECT_EQ(问过, (std::vector<std::string>{"图标/金币", "图标/钻石", "说明"}));
    ASSERT_EQ(资源管理::资源缓存.size(), 1u);
    EXPECT_TRUE(资源管理::资源缓存.contains("图标/钻石"));
    EXPECT_EQ(快照.size(), 3u);  // the snapshot is a copy
}

TEST_F(资源缓存, BatchKeepsOrderAndEmptyEntries) {
    engine::log_capture 日志;
    const auto 列表 = 资源管理::批量同步加载资源<engine::sprite>({"图标/金币", "图标/没有", "图标/钻石"});
    ASSERT_EQ(列表.size(), 3u);
    EXPECT_EQ(列表[0]->path, "图标/金币");
    // A failed load leaves null in its slot, so results still line up with the requested paths:
    // 图标/钻石 keeps index 2.
    EXPECT_EQ(列表[1], nullptr);
    EXPECT_EQ(列表[2]->path, "图标/钻石");
    EXPECT_TRUE(日志.contains(log_level::error, "资源加载失败: 图标/没有"));
}

TEST_F(资源缓存, CsvLooksUnderItsFolder) {
    const auto 表 = 资源管理::CSV("价格");
    ASSERT_TRUE(表);
    EXPECT_EQ(表->text, "id,价格\n1,500\n");
    // The cache key carries the folder prefix, so the same file has to be released or looked up as
    // CSV/价格, not 价格.
    EXPECT_TRUE(资源管理::资源缓存.contains("CSV/价格"));
    std::shared_ptr<const engine::text_asset> 后来;
    资源管理::异步CSV("价格", [&](auto t) { 后来 = t; });
    // The table is already cached, so the callback has run before 异步CSV returns and no step is
    // needed.
    EXPECT_EQ(后来, 表);
}

TEST_F(资源缓存, LaterLoadsFinishOnTheNextFrame) {
    std::shared_ptr<const engine::sprite> 收到;
    int 次数 = 0;
    资源管理::异步精灵("图标/金币", [&](auto s) {
        收到 = s;
        ++次数;
    });
    EXPECT_EQ(次数, 0);
    step();
    ASSERT_EQ(次数, 1);
    ASSERT_TRUE(收到);
    // The object delivered later is also the one put in the cache, so an immediate load now
    // returns it.
    EXPECT_EQ(资源管理::精灵("图标/金币"), 收到);

    // Cached: at once; another kind: nothing.
    std::shared_ptr<const engine::sprite> 再次;
    资源管理::异步资源<engine::sprite>("图标/金币", [&](auto s) { 再次 = s; });
    EXPECT_EQ(再次, 收到);
    bool 纹理回调 = false;
    // When the path holds another kind, the callback is still called, at once and with null, so a
    // caller waiting for it is not left hanging.
    资源管理::异步纹理("图标/金币", [&](auto t) {
        纹理回调 = true;
        EXPECT_EQ(t, nullptr);
    });
    EXPECT_TRUE(纹理回调);
}

TEST_F(资源缓存, LaterLoadsOfNothingAreQuiet) {
    engine::log_capture 日志;
    bool 空路径 = false, 缺失 = false;
    // An empty path calls back at once with null. The immediate load logs an error for the same
    // input; this one stays quiet.
    资源管理::异步音频("", [&](auto a) { 空路径 = !a; });
    EXPECT_TRUE(空路径);
    资源管理::异步音频("音效/没有", [&](auto a) { 缺失 = !a; });
    step(2);
    EXPECT_TRUE(缺失);
    EXPECT_EQ(日志.count(log_level::warning), 0u);
    EXPECT_EQ(日志.count(log_level::error), 0u);
    EXPECT_TRUE(资源管理::资源缓存.empty());
    资源管理::异步字体("字体/没有", nullptr);  // no callback is fine
    step(2);
}

TEST_F(资源缓存, TwoLaterLoadsOfOnePathBothLoadAndTheLaterStays) {
    std::shared_ptr<const engine::text_asset> a, b;
    // The second request starts before the first has finished, so neither finds a cached object
    // and each reads the file. The one finishing last replaces the entry, which is why 文本 then
    // returns b and not a.
    资源管理::异步文本("说明", [&](auto t) { a = t; });
    资源管理::异步文本("说明", [&](auto t) { b = t; });
    step();
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_EQ(资源管理::文本("说明"), b);
}

TEST_F(资源缓存, TemplatesUnderTheirPrefixLandUnderTheParentUpright) {
    // The template asks for a 45 degree turn and a scale of 2, so the checks can tell that both
    // are reset when it is placed under the parent.
    put("预制体/提示框.json", R"({"name": "提示框", "rotation": [0, 0, 45], "scale": [2, 2, 2],
                                  "children": [{"name": "文字"}]})");
    auto* 画布 = w.create_object("画布");
    engine::scene_object* 新对象 = nullptr;
    资源管理::预制体("提示框", 画布, [&](engine::scene_object* o) { 新对象 = o; });
    // The callback has already run when 预制体 returns, with the object attached to its parent.
    ASSERT_NE(新对象, nullptr);
    EXPECT_EQ(新对象->parent(), 画布);
    EXPECT_EQ(新对象->name(), "提示框");
    EXPECT_EQ(新对象->child_count(), 1u);
    EXPECT_EQ(新对象->get_transform().rotation(), engine::quaternion{});
    EXPECT_EQ(新对象->get_transform().local_scale().x, 1);
    EXPECT_EQ(新对象->get_transform().local_scale().z, 1);
    EXPECT_TRUE(资源管理::资源缓存.contains("预制体/提示框"));

    engine::log_capture 日志;
    bool 调用 = false;
    资源管理::预制体("没有", 画布, [&](engine::scene_object*) { 调用 = true; });
    // A missing template does not call back at all, unlike the later loads, which pass null. The
    // canvas keeps its one child.
    EXPECT_FALSE(调用);
    EXPECT_TRUE(日志.contains(log_level::error, "资源加载失败: 预制体/没有"));
    EXPECT_EQ(画布->child_count(), 1u);
}

TEST_F(资源缓存, TemplateImagesFindSpritesThroughTheCache) {
    // From here on engine::find_sprite is answered by the resource cache, so both calls below give
    // the same object.
    资源管理::接管精灵来源();
    const auto 找到 = engine::find_sprite("图标/金币");
    ASSERT_TRUE(找到);
    EXPECT_EQ(找到, 资源管理::精灵("图标/金币"));
    // The sprite source is global, so it is taken out again before the next test.
    engine::set_sprite_source(nullptr);
}

}  // namespace
