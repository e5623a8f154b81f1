// The real game entered on a new save, its news read, with helpers that reach into one panel the way its own
// component does: by the names of its children, not those inside its cards.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "platform/widgets.h"
#include "services/方法.h"
#include "simulation/游戏夹具.h"

class 面板夹具 : public 游戏夹具 {
protected:
    void SetUp() override {
        游戏夹具::SetUp();
        开始();
        关掉("新闻面板");  // what a new save's entry opens
    }

    engine::scene_object& 对象(engine::scene_object& 范围, const std::string& 名称) {
        engine::scene_object* o = 所属对象(范围, 名称);
        EXPECT_NE(o, nullptr) << 名称;
        return o ? *o : 范围;
    }
    engine::scene_object& 对象(const std::string& 名称) { return 对象(*根, 名称); }
    std::string 文本(engine::scene_object& 范围, const std::string& 名称) {
        const auto* 标签 = 对象(范围, 名称).get_component<engine::text_label>();
        return 标签 ? 标签->text : "<no label>";
    }
    bool 显示中(engine::scene_object& 范围, const std::string& 名称) { return 对象(范围, 名称).active_in_hierarchy(); }
    engine::vec2 位置(engine::scene_object& o) { return o.rect()->anchored_position; }
    // Presses a button as the player does; false when it is hidden or cannot be pressed.
    bool 点(engine::scene_object& 范围, const std::string& 名称) { return 按下按钮(范围, 名称); }
    engine::colour 颜色(const std::string& 十六进制) { return 方法::颜色转换(十六进制, 1); }
    // The clip the scene's sound-effect player played last.
    std::string 最后音效() {
        const auto* 播放器 = 对象("音效").get_component<engine::audio_source>();
        return 播放器 && 播放器->clip ? 播放器->clip->path : "";
    }
};
