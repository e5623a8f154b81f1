// The UI manager's operations and its opening and preloading routines.
#include "framework/UI管理.h"

#include <array>

#include "platform/log.h"
#include "platform/world.h"

namespace {

// Depth-first, each parent before its children. An inactive object ends the search of its whole
// subtree, so a canvas below a hidden parent is not found.
engine::scene_object* 找活动对象(engine::scene_object& 对象, std::string_view 名称) {
    if (!对象.active_in_hierarchy()) return nullptr;
    if (对象.name() == 名称) return &对象;
    for (auto* 子 : 对象.children())
        if (auto* 找到 = 找活动对象(*子, 名称)) return 找到;
    return nullptr;
}

// Looks one level down only and ignores the active state, so a hidden layer still counts.
engine::scene_object* 直接子对象(const engine::scene_object& 父, std::string_view 名称) {
    for (auto* 子 : 父.children())
        if (子->name() == 名称) return 子;
    return nullptr;
}

}  // namespace

// Finishes without waiting, and drops the lookup's result: a failure here is made good by 加载并打开界面,
// which looks again.
engine::routine UI管理::初始化() {
    查找画布和层级();
    co_return;
}

bool UI管理::查找画布和层级() {
    engine::log_info("[UI管理] 开始初始化");
    engine::scene_object* 画布对象 = nullptr;
    for (auto* 根 : engine::world::current().roots())
        if ((画布对象 = 找活动对象(*根, "UI主画布"))) break;
    auto* 画布 = 画布对象 ? 画布对象->get_component<engine::canvas>() : nullptr;
    if (!画布) {
        engine::log_error("[UI管理] 无法找到主画布");
        return false;
    }
    主画布 = 画布;
    // Pairs each member with its child's name, so that one loop fills all five, going on past a
    // missing one.
    const std::array<std::pair<对象引用*, std::string_view>, 5> 层级表{{
        {&背景层, "背景层"}, {&普通层, "普通层"}, {&弹窗层, "弹窗层"}, {&提示层, "提示层"}, {&最上层, "最上层"},
    }};
    bool 齐全 = true;
    for (auto [字段, 名称] : 层级表) {
        *字段 = 直接子对象(*画布对象, 名称);
        齐全 = 齐全 && *字段;
    }
    if (!齐全) {
        engine::log_error("[UI管理] 无法找到所有层级");
        return false;
    }
    engine::log_info("[UI管理] 初始化完成");
    初始化完成 = true;
    return true;
}

void UI管理::打开界面(const std::string& UI路径, UI层级类型 层级类型, bool 记录历史, 界面回调 回调方法) {
    start_routine(加载并打开界面(UI路径, 层级类型, 记录历史, std::move(回调方法)));
}

// Takes its strings and callback by value, since a routine may outlive the caller's arguments. A
// path is served from the first source that has it: an unplaced preload, a registered screen, then
// a fresh load.
engine::routine UI管理::加载并打开界面(std::string UI路径, UI层级类型 层级类型, bool 记录历史, 界面回调 回调方法) {
    // A scene change takes the canvas with it: the next scene's is looked up again.
    if (!初始化完成 || !主画布) 查找画布和层级();
    // Must come before the 获取界面 test: preloading also registers the object in 当前UI界面, so it would
    // pass for an open screen and never be put into its layer.
    if (待放置预加载.contains(UI路径)) {
        待放置预加载.erase(UI路径);
        if (auto 缓存 = UI预制体缓存.find(UI路径); 缓存 != UI预制体缓存.end() && 缓存->second) {
            engine::scene_object& 对象 = *缓存->second;
            engine::log_info("[UI管理] 从缓存加载UI: " + UI路径);
            对象.set_active(true);
            放到层级(UI路径, 对象, 层级类型, 记录历史);
            if (回调方法) 回调方法(&对象);
            co_return;
        }
    }
    // Only shows the screen again; the layer and history arguments have no effect on this path.
    if (engine::scene_object* 已打开 = 获取界面(UI路径)) {
        已打开->set_active(true);
        if (回调方法) 回调方法(已打开);
        co_return;
    }
    // A screen destroyed behind the manager's back (a scene change) is loaded anew.
    当前UI界面.erase(UI路径);
    // A dead entry left here would make 添加界面到缓存 return early, with the new object unregistered.
    UI预制体缓存.erase(UI路径);
    engine::scene_object* 对象 = 加载预制体(UI路径);
    if (!对象) {
        engine::log_error("[UI管理] 无法加载UI预制体: " + UI路径);
        co_return;
    }
    当前处于界面 = UI路径;
    添加界面到缓存(UI路径, 对象);
    放到层级(UI路径, *对象, 层级类型, 记录历史);
    if (回调方法) 回调方法(对象);
}

void UI管理::放到层级(const std::string& UI路径, engine::scene_object& 对象, UI层级类型 层级类型, bool 记录历史) {
    对象.set_name(UI路径);
    对象.set_parent(获取层级(层级类型), false);
    if (auto* 矩形 = 对象.rect()) {
        矩形->anchored_position = {0, 0};
        矩形->set_local_scale({1, 1, 1});
    }
    当前UI界面.insert_or_assign(UI路径, 对象引用(&对象));
    if (记录历史) 界面历史.emplace_back(&对象);
    engine::log_info("[UI管理] 打开界面: " + UI路径);
}

void UI管理::关闭界面(const std::string& UI路径, bool 销毁界面) {
    const auto 项 = 当前UI界面.find(UI路径);
    if (项 == 当前UI界面.end()) return;
    // Fetched before the erases below, which invalidate 项.
    engine::scene_object* 对象 = 项->second.get();
    if (销毁界面) {
        当前UI界面.erase(UI路径);
        UI预制体缓存.erase(UI路径);
        待放置预加载.erase(UI路径);
        if (对象) engine::world::current().destroy(对象);
        engine::log_info("[UI管理] 销毁界面: " + UI路径);
    } else {
        // The entries stay, so the next opening shows this same object instead of loading one.
        if (对象) 对象->set_active(false);
        engine::log_info("[UI管理] 隐藏界面: " + UI路径);
    }
}

// With history A, B, one call closes B and shows A, which stays on the stack; the next call closes
// A and shows nothing. A top entry no longer registered is popped without closing anything.
void UI管理::返回上一个界面(bool 销毁当前界面) {
    if (界面历史.empty()) return;
    const 对象引用 顶部 = 界面历史.back();
    界面历史.pop_back();
    if (const std::string 路径 = 获取界面路径(顶部.get()); !路径.empty()) 关闭界面(路径, 销毁当前界面);
    if (!界面历史.empty())
        if (engine::scene_object* 上一个 = 界面历史.back().get()) 上一个->set_active(true);
}

void UI管理::关闭所有界面(bool 销毁界面) {
    // Paths are copied first because 关闭界面 may erase from the map being walked.
    std::vector<std::string> 路径表;
    for (const auto& [路径, 对象] : 当前UI界面) 路径表.push_back(路径);
    for (const auto& 路径 : 路径表) 关闭界面(路径, 销毁界面);
    界面历史.clear();
    engine::log_info("[UI管理] 已关闭所有界面");
}

// Null for an unknown path and for a destroyed object alike; hidden and preloaded screens are
// returned too.
engine::scene_object* UI管理::获取界面(const std::string& UI路径) const {
    const auto 项 = 当前UI界面.find(UI路径);
    return 项 == 当前UI界面.end() ? nullptr : 项->second.get();
}

void UI管理::预加载界面(const std::string& UI路径, std::function<void(bool)> 回调方法) {
    start_routine(预加载UI预制体(UI路径, std::move(回调方法)));
}

// A path whose cached object is still alive reports success without loading again.
engine::routine UI管理::预加载UI预制体(std::string UI路径, std::function<void(bool)> 回调方法) {
    bool 结果 = true;
    const auto 缓存 = UI预制体缓存.find(UI路径);
    if (缓存 == UI预制体缓存.end() || !缓存->second) {
        UI预制体缓存.erase(UI路径);
        if (engine::scene_object* 对象 = 加载预制体(UI路径)) {
            添加界面到缓存(UI路径, 对象);
            // Marks the object as not yet in a layer; the first opening places it and removes the
            // mark.
            待放置预加载.insert(UI路径);
            engine::log_info("[UI管理] 预加载UI完成: " + UI路径);
        } else {
            engine::log_error("[UI管理] 预加载UI失败: " + UI路径);
            结果 = false;
        }
    }
    if (回调方法) 回调方法(结果);
    co_return;
}

// Drops references only: the objects are not destroyed, and 当前UI界面 still finds them.
void UI管理::清理缓存(const std::string& UI路径) {
    if (UI路径.empty()) {
        UI预制体缓存.clear();
        待放置预加载.clear();
        engine::log_info("[UI管理] 已清理所有UI缓存");
    } else if (UI预制体缓存.erase(UI路径)) {
        待放置预加载.erase(UI路径);
        engine::log_info("[UI管理] 已清理UI缓存: " + UI路径);
    }
}

void UI管理::添加界面到缓存(const std::string& UI路径, engine::scene_object* UI实例) {
    if (!UI实例) {
        engine::log_error("[UI管理] 无法添加界面到缓存，因为实例为空: " + UI路径);
        return;
    }
    UI实例->set_name(UI路径);
    if (UI预制体缓存.contains(UI路径)) {
        engine::log_warning("[UI管理] 界面已存在于缓存中: " + UI路径);
        return;
    }
    UI预制体缓存.insert_or_assign(UI路径, 对象引用(UI实例));
    // Registered here as well, so that 关闭界面 can reach a screen that was preloaded but never
    // opened.
    当前UI界面.insert_or_assign(UI路径, 对象引用(UI实例));
    engine::log_info("[UI管理] 已添加界面到缓存: " + UI路径);
}

std::string UI管理::获取界面路径(const engine::scene_object* 界面对象) const {
    // Without this test, null would match the first entry whose object is gone.
    if (!界面对象) return {};
    for (const auto& [路径, 对象] : 当前UI界面)
        if (对象.get() == 界面对象) return 路径;
    return {};
}

engine::scene_object* UI管理::获取层级(UI层级类型 层级类型) const {
    switch (层级类型) {
        case UI层级类型::背景层: return 背景层.get();
        case UI层级类型::弹窗层: return 弹窗层.get();
        case UI层级类型::提示层: return 提示层.get();
        case UI层级类型::最上层: return 最上层.get();
        // Takes 普通层 and also any value outside the enumeration.
        default: return 普通层.get();
    }
}
