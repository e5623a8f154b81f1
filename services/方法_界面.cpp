// 方法's forwards into the UI manager, and the manager's template loading through 资源管理.
#include "framework/UI管理.h"
#include "services/方法.h"
#include "services/资源管理.h"

// The loader instantiates within its call or reports its failure and never calls back, so a load
// that has not delivered when the call returns has failed: the opening and preloading routines end
// with their error instead of waiting for an object that never comes.
engine::scene_object* UI管理::加载预制体(const std::string& UI路径) {
    engine::scene_object* 新对象 = nullptr;
    资源管理::预制体(UI路径, nullptr, [&新对象](engine::scene_object* o) { 新对象 = o; });
    return 新对象;
}

void 方法::打开界面(const std::string& 路径, UI层级类型 层级类型, bool 记录历史,
                    std::function<void(engine::scene_object*)> 回调方法) {
    UI管理* 管理 = UI管理::单例();
    if (管理) 管理->start_routine(管理->加载并打开界面(路径, 层级类型, 记录历史, std::move(回调方法)));
}

void 方法::关闭界面(const std::string& 路径, bool 销毁界面) {
    if (UI管理* 管理 = UI管理::单例()) 管理->关闭界面(路径, 销毁界面);
}

void 方法::关闭所有界面(bool 销毁界面) {
    if (UI管理* 管理 = UI管理::单例()) 管理->关闭所有界面(销毁界面);
}

void 方法::返回上一个界面() {
    if (UI管理* 管理 = UI管理::单例()) 管理->返回上一个界面(true);
}

void 方法::预加载界面(const std::string& 路径, std::function<void(bool)> 回调方法) {
    UI管理* 管理 = UI管理::单例();
    if (管理) 管理->start_routine(管理->预加载UI预制体(路径, std::move(回调方法)));
}

engine::scene_object* 方法::获取界面(const std::string& 路径) {
    UI管理* 管理 = UI管理::单例();
    return 管理 ? 管理->获取界面(路径) : nullptr;
}

void 方法::清理界面缓存(const std::string& 路径) {
    if (UI管理* 管理 = UI管理::单例()) 管理->清理缓存(路径);
}
