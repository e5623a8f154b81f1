// For the tests of one panel: the helpers of 面板夹具 aimed at the panel named in 所在面板, and time
// for flying coins to land.
#pragma once
#include <string>

#include "面板夹具.h"

class 单个面板夹具 : public 面板夹具 {
protected:
    using 面板夹具::点;
    using 面板夹具::文本;
    using 面板夹具::显示中;

    // The panel object the helpers below look into.
    std::string 所在面板;

    engine::scene_object* 找(const std::string& 名称) {
        engine::scene_object* 面板 = 所属对象(*根, 所在面板);
        return 面板 ? 所属对象(*面板, 名称) : nullptr;
    }
    void 点(const std::string& 名称) {
        engine::scene_object* 对象 = 找(名称);
        ASSERT_NE(对象, nullptr) << 名称;
        ASSERT_TRUE(点击(*对象)) << 名称;
    }
    std::string 文本(const std::string& 名称) {
        engine::scene_object* 对象 = 找(名称);
        auto* 标签 = 对象 ? 对象->get_component<engine::text_label>() : nullptr;
        return 标签 ? 标签->text : "<none>";
    }
    // A label below a named object: the rows of the ranking have children of equal names.
    std::string 子文本(const std::string& 对象名, const std::string& 子名) {
        engine::scene_object* 对象 = 找(对象名);
        engine::scene_object* 子 = 对象 ? 对象->find_descendant(子名) : nullptr;
        auto* 标签 = 子 ? 子->get_component<engine::text_label>() : nullptr;
        return 标签 ? 标签->text : "<none>";
    }
    bool 显示中(const std::string& 名称) {
        engine::scene_object* 对象 = 找(名称);
        return 对象 && 对象->active_in_hierarchy();
    }
    bool 可按(const std::string& 名称) {
        engine::scene_object* 对象 = 找(名称);
        auto* 按钮 = 对象 ? 对象->get_component<engine::button>() : nullptr;
        return 按钮 && 按钮->interactable && 对象->active_in_hierarchy();
    }
    template <class T>
    T* 面板组件() {
        engine::scene_object* 对象 = 所属对象(*根, 所在面板);
        return 对象 ? 对象->get_component<T>() : nullptr;
    }
    // Long enough for every flying coin to land on the counter.
    void 等金币落袋() { 过(3); }
};
