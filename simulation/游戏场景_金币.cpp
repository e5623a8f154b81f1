// Coins and floating texts of the scene: a coin created at a place flies at once to the coin counter
// and pays only when it lands; the recruit tap text and the activity notice rise and vanish.
#include <functional>
#include <string>

#include "data/数值.h"
#include "data/游戏存档数据.h"
#include "platform/tween.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "services/资源管理.h"
#include "simulation/游戏场景.h"

namespace {

constexpr float 飞行秒数 = 0.5f;
constexpr const char* 浮动文本模板 = "招募顾客暴击文本";
constexpr float 浮动高度 = 200;
constexpr float 浮动秒数 = 2;

void 设置位置(engine::scene_object& 对象, engine::vec2 位置) {
    if (engine::rect_transform* 矩形 = 对象.rect()) 矩形->anchored_position = 位置;
}

void 设置文字(engine::scene_object& 对象, const std::string& 文字) {
    if (auto* 标签 = 对象.get_component<engine::text_label>()) 标签->text = 文字;
}

std::function<void()> 销毁(engine::scene_object& 对象) {
    return [目标 = engine::ref<engine::scene_object>(&对象)] {
        if (目标) engine::world::current().destroy(目标.get());
    };
}

engine::tween 上浮(engine::scene_object& 对象) {
    return engine::move_anchored_y(对象, 浮动高度, 浮动秒数).with_easing(engine::easing::out_back);
}

const char* 暴击文字(int 暴击) {
    switch (暴击) {
    case 1: return "+1";
    case 2: return "暴击×2";
    case 5: return "暴击×5";
    default: return nullptr;
    }
}

}  // namespace

void 游戏场景::创建金币(engine::scene_object* 金币父级, int 价值) {
    资源管理::预制体("掉落金币1", 金币父级, [this, 价值](engine::scene_object* 金币) {
        设置位置(*金币, {0, 0});
        // The template's label says 0: show what this coin carries, as a dropped payment does.
        if (engine::scene_object* 文本 = 金币->find_descendant("文本")) 设置文字(*文本, std::to_string(价值));
        金币飞行(金币, 价值);
    });
}

void 游戏场景::金币飞行(engine::scene_object* 金币元素, int 价值) { start_routine(金币飞行携程(金币元素, 价值)); }

engine::routine 游戏场景::金币飞行携程(engine::ref<engine::scene_object> 金币元素, int 价值) {
    if (!金币元素) co_return;
    播放音效("获得金币");
    engine::scene_object& 金币 = *金币元素;
    if (engine::scene_object* 金币UI = 获取对象("金币UI")) 金币.set_parent(金币UI, true);
    // A second flight starts the move over instead of fighting the first one (or the jump out).
    engine::kill_tweens_of(金币);
    engine::play(engine::move_anchored(金币, {0, 0}, 飞行秒数));
    co_await engine::wait_seconds{飞行秒数};
    // Whichever flight lands first pays; the coin is gone for any other.
    if (!金币元素 || 金币元素->marked_for_destroy()) co_return;
    饱和累加(cd()->钱, 价值);
    更新金币UI();
    engine::world::current().destroy(金币元素.get());
}

void 游戏场景::创建暴击文本动画(int 暴击) {
    engine::scene_object* 招募按钮 = 获取对象("招募顾客");
    if (!招募按钮) return;
    资源管理::预制体(浮动文本模板, 招募按钮, [暴击](engine::scene_object* 文本) {
        设置位置(*文本, {0, 100});
        if (const char* 文字 = 暴击文字(暴击)) 设置文字(*文本, 文字);
        if (暴击 == 1) {
            engine::play(上浮(*文本).on_complete(销毁(*文本)));
            return;
        }
        // A critical tap also pulses and fades; the text goes when the pulse is over.
        engine::play(上浮(*文本));
        engine::sequence 跳动;
        跳动.append(engine::scale_to(*文本, {2, 2, 2}, 0.2f)).append(engine::scale_to(*文本, {1, 1, 1}, 0.3f));
        跳动.append_pause(1);
        if (auto* 图 = 文本->get_component<engine::image>()) 跳动.append(engine::fade_to(*图, 0, 0.5f));
        跳动.on_complete(销毁(*文本));
        engine::play(std::move(跳动));
    });
}

void 游戏场景::创建活动提示文本(const std::string& v) {
    资源管理::预制体(浮动文本模板, g, [v](engine::scene_object* 文本) {
        设置位置(*文本, {0, 0});
        if (auto* 标签 = 文本->get_component<engine::text_label>()) {
            标签->text = v;
            标签->font_size = 42;
            标签->bold = true;
        }
        engine::play(上浮(*文本).on_complete(销毁(*文本)));
    });
}
