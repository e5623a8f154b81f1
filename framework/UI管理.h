// UI管理: screens loaded from object templates by resource path onto five layers of the main canvas,
// kept by path while open or hidden, with a history stack for "back" and loading ahead of time.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/单例基类.h"
#include "platform/ordered_map.h"
#include "platform/routine.h"
#include "platform/widgets.h"

enum class UI层级类型 : std::int32_t {
    背景层 = 0,
    普通层 = 1,
    弹窗层 = 2,
    提示层 = 3,
    最上层 = 4,
};

class UI管理 : public 单例基类<UI管理> {
public:
    static constexpr std::string_view type_name = "UI管理";
    using 界面回调 = std::function<void(engine::scene_object*)>;

    // Path of the screen most recently loaded from its template; empty before any.
    std::string 当前处于界面;

    // Finds "UI主画布" and its five layers. Opening runs it itself while it has not succeeded, or
    // when the canvas went with a scene change, so a screen never lands at the scene root because
    // nobody started it.
    engine::routine 初始化() override;

    void 打开界面(const std::string& UI路径, UI层级类型 层级类型, bool 记录历史, 界面回调 回调方法 = {});
    void 关闭界面(const std::string& UI路径, bool 销毁界面);
    void 返回上一个界面(bool 销毁当前界面);
    void 关闭所有界面(bool 销毁界面);
    engine::scene_object* 获取界面(const std::string& UI路径) const;
    void 预加载界面(const std::string& UI路径, std::function<void(bool)> 回调方法 = {});
    void 清理缓存(const std::string& UI路径);
    void 添加界面到缓存(const std::string& UI路径, engine::scene_object* UI实例);

    // The routines behind 打开界面 and 预加载界面, for callers that start them themselves.
    engine::routine 加载并打开界面(std::string UI路径, UI层级类型 层级类型, bool 记录历史, 界面回调 回调方法);
    engine::routine 预加载UI预制体(std::string UI路径, std::function<void(bool)> 回调方法);

    // Read-only views for inspection.
    bool 已缓存(const std::string& UI路径) const { return UI预制体缓存.contains(UI路径); }
    std::size_t 历史数量() const { return 界面历史.size(); }

private:
    using 对象引用 = engine::ref<engine::scene_object>;

    bool 查找画布和层级();
    // Instantiates the template "预制体/" + path at the scene root; none when it could not be loaded
    // (the loader has said why). Defined with the resource manager, which this layer cannot see.
    static engine::scene_object* 加载预制体(const std::string& UI路径);
    // Puts the object on its layer, enters it as open and, when asked, into the history.
    void 放到层级(const std::string& UI路径, engine::scene_object& 对象, UI层级类型 层级类型, bool 记录历史);
    std::string 获取界面路径(const engine::scene_object* 界面对象) const;
    engine::scene_object* 获取层级(UI层级类型 层级类型) const;

    engine::ref<engine::canvas> 主画布;
    对象引用 背景层;
    对象引用 普通层;
    对象引用 弹窗层;
    对象引用 提示层;
    对象引用 最上层;
    engine::ordered_map<std::string, 对象引用> UI预制体缓存;
    engine::ordered_map<std::string, 对象引用> 当前UI界面;
    std::vector<对象引用> 界面历史;
    // Preloaded and not opened since: their first opening puts them on a layer.
    std::set<std::string> 待放置预加载;
};
