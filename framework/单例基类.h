// Process-wide singletons that live on a scene object of their own, survive scene changes and are
// found or created on first access.
#pragma once
#include <mutex>
#include <string>

#include "framework/基础组件.h"
#include "platform/log.h"
#include "platform/world.h"

template <class T>
class 单例基类 : public 基础组件 {
public:
    bool 初始化完成 = false;

    static T* 单例() {
        if (_应用正在退出) {
            engine::log_warning("[单例] 应用正在退出，不再创建新实例");
            return nullptr;
        }
        // The instance is asked for many times a frame; only finding or making it needs the lock.
        if (T* 现有 = _单例.get()) return 现有;
        std::lock_guard 锁(_锁);
        if (!_单例) _单例 = engine::world::current().find_active_component<T>();
        if (!_单例) {
            auto* 对象 = engine::world::current().create_object(std::string(T::type_name) + "_单例");
            对象->set_survives_scene_change(true);
            _单例 = 对象->template add_component<T>();
        }
        return _单例.get();
    }

    virtual engine::routine 初始化() { co_return; }

    // Restores the state of a process that never quit (a test starting a new run).
    static void 重新开始() {
        _应用正在退出 = false;
        _单例 = nullptr;
    }

    // Singletons cache nothing and are no UI: their creation step takes the place of the base's.
    void onCreated() override {
        if (!_单例) {
            _单例 = static_cast<T*>(this);
            object().set_survives_scene_change(true);
        } else if (_单例.get() != this) {
            engine::log_warning("[单例] 检测到重复实例，销毁: " + object().name());
            engine::world::current().destroy(&object());
        }
    }

    void onQuitting() override {
        _应用正在退出 = true;
        _单例 = nullptr;
        engine::world::current().destroy(&object());
    }

private:
    static inline engine::ref<T> _单例;
    static inline std::mutex _锁;
    static inline bool _应用正在退出 = false;
};
