// The base of every scene component of the game: a cache of its named scene objects and widgets,
// buttons bound to handlers by name, named flags and timers, and object and widget operations.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ordered_map.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"

class 游戏存档数据;

enum class UI锚点 : std::int32_t {
    左上角 = 0,
    上中 = 1,
    右上角 = 2,
    左中 = 3,
    中心 = 4,
    右中 = 5,
    左下角 = 6,
    下中 = 7,
    右下角 = 8,
    拉伸 = 9,
};

class 基础组件 : public engine::component {
public:
    static constexpr std::string_view type_name = "基础组件";

    engine::scene_object* g = nullptr;
    engine::transform* t = nullptr;
    engine::rect_transform* rt = nullptr;

    // The current game save.
    游戏存档数据* cd() const;

    void onCreated() override;
    void onEnabled() override;
    virtual void 脚本启用时() {}
    void onDisabled() override;
    void onDestroyed() override;
    virtual void 按钮点击事件(const std::string& 按钮名称) { (void)按钮名称; }
    virtual void 绑定事件监听() {}
    virtual void 解绑事件监听() {}
    virtual bool 状态(const std::string& 状态名);
    virtual void 修改状态(const std::string& 状态名, bool 状态);
    virtual float 计时(const std::string& 计时名);
    virtual void 计时增加(const std::string& 计时名, float 增加时间);
    virtual void 修改计时(const std::string& 计时名, float 时间);

    bool 是UI组件() const { return 是UI对象; }

protected:
    using 按钮处理 = std::function<void()>;
    // The parameterless handler named exactly like a button, or none. Classes with handlers override
    // this with a table of their member functions (see 处理表); the base has none.
    virtual 按钮处理 按钮处理器(const std::string& 名称) { (void)名称; return {}; }

    // Looks a name up in a table of member functions of the concrete class.
    template <class T>
    static 按钮处理 处理表(T* self, const std::string& 名称,
                           std::initializer_list<std::pair<std::string_view, void (T::*)()>> 表) {
        for (const auto& [键, 函数] : 表)
            if (键 == 名称) return [self, 函数 = 函数] { (self->*函数)(); };
        return {};
    }

    // Object operations.
    engine::scene_object* 获取对象(const std::string& 对象名字);
    template <class T>
    T* 组件(const std::string& 对象名字) {
        engine::scene_object* o = 获取对象(对象名字);
        return o ? 组件于<T>(*o, 对象名字) : nullptr;
    }
    void 设置对象显隐(const std::string& 对象名字, bool 显示);
    void 销毁对象(const std::string& 对象名字);
    void 延迟销毁对象(const std::string& 对象名字, float 延迟时间);
    void 设置对象位置(const std::string& 对象名字, engine::vec3 位置);
    void 设置对象本地位置(const std::string& 对象名字, engine::vec3 位置);
    void 设置对象旋转(const std::string& 对象名字, engine::quaternion 旋转);
    void 设置对象本地旋转(const std::string& 对象名字, engine::quaternion 旋转);
    void 设置对象欧拉角旋转(const std::string& 对象名字, engine::vec3 旋转);
    void 设置对象本地欧拉角旋转(const std::string& 对象名字, engine::vec3 旋转);
    void 设置对象缩放(const std::string& 对象名字, engine::vec3 缩放);
    void 设置对象统一缩放(const std::string& 对象名字, float 缩放);
    void 设置对象父对象(const std::string& 对象名字, engine::scene_object* 父对象, bool 保持原位置 = true);
    engine::scene_object* 获取父对象(const std::string& 对象名字);
    engine::scene_object* 获取子对象(const std::string& 对象名字);
    engine::scene_object* 获取兄弟对象(const std::string& 对象名字);
    std::vector<engine::scene_object*> 获取所有子对象(const std::string& 对象名字);
    std::vector<engine::scene_object*> 获取所有兄弟对象(const std::string& 对象名字, bool 包含自己 = false);
    std::vector<engine::scene_object*> 获取所有父对象(engine::scene_object* 单击对象);

    // Widget operations; every getter gives none at once on a component that is not on a UI element.
    engine::button* 获取按钮(const std::string& 对象名字);
    engine::button* 获取按钮(const std::string& 对象名字, std::function<void()> 点击回调);
    engine::text_label* 获取文本(const std::string& 对象名字);
    void 设置文本(const std::string& 对象名字, const std::string& 内容);
    engine::image* 获取图片(const std::string& 对象名字);
    void 设置图片(const std::string& 对象名字, std::shared_ptr<const engine::sprite> 图片);
    engine::input_field* 获取输入框(const std::string& 对象名字);
    engine::input_field* 获取输入框(const std::string& 对象名字, std::function<void(const std::string&)> 值变化回调);
    engine::slider* 获取滑动条(const std::string& 对象名字);
    engine::slider* 获取滑动条(const std::string& 对象名字, std::function<void(float)> 值变化回调);
    engine::toggle* 获取开关(const std::string& 对象名字);
    engine::toggle* 获取开关(const std::string& 对象名字, std::function<void(bool)> 值变化回调);
    engine::dropdown* 获取下拉框(const std::string& 对象名字);
    engine::dropdown* 获取下拉框(const std::string& 对象名字, std::function<void(int)> 值变化回调);
    engine::scroll_view* 获取滚动视图(const std::string& 对象名字);

    void 设置UI锚点(const std::string& 对象名字, UI锚点 锚点位置, bool 保持位置);
    static void 设置UI锚点(engine::rect_transform* 矩形变换, UI锚点 锚点位置, bool 保持位置);

    engine::ordered_map<std::string, engine::ref<engine::scene_object>> 对象缓存;
    engine::ordered_map<std::string, engine::ref<engine::component>> UI组件缓存;
    engine::ordered_map<std::string, std::function<void()>> UI事件缓存;
    engine::ordered_map<std::string, bool> 状态字典;
    engine::ordered_map<std::string, float> 计时字典;
    engine::ordered_map<std::string, std::string> 按钮音效缓存;
    std::string 默认按钮音效 = "UI点击";
    bool 启用按钮音效 = true;
    bool 是UI对象 = false;

private:
    template <class T>
    static T* 组件于(engine::scene_object& o, const std::string& 对象名字) {
        if (T* c = o.get_component<T>()) return c;
        缺少组件(对象名字, T::type_name);
        return nullptr;
    }
    static void 缺少组件(const std::string& 对象名字, std::string_view 类型名);

    // A widget from the cache under its key, or from the object itself on a miss.
    template <class T>
    T* 控件(const std::string& 对象名字, const std::string& 键) {
        if (!是UI对象) return nullptr;
        if (auto it = UI组件缓存.find(键); it != UI组件缓存.end()) return engine::component_cast<T>(it->second.get());
        return 组件<T>(对象名字);
    }

    void 缓存所有子对象(engine::scene_object& 父对象);
    void 检测UI对象();
    void 初始化UI功能() { 缓存UI组件(); }
    void 缓存UI组件();
    void 缓存对象UI组件(engine::scene_object& 对象);
    void 绑定按钮(engine::button& 按钮, const std::string& 名称);
};
