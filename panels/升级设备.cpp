// The machine upgrade panel: prices and captions by level, the affix buttons and their description
// box, the offer with its quality colours, taking an offer and rerolling it.
#include "panels/升级设备.h"

#include <vector>

#include "data/数值.h"
#include "data/游戏存档数据.h"
#include "data/设备类.h"
#include "data/设备词条.h"
#include "panels/面板位置.h"
#include "platform/log.h"
#include "services/方法.h"
#include "simulation/场景设备.h"
#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

namespace {

constexpr engine::vec2 词条介绍偏移{0, -50};
// Must agree with the numbered widgets and with the handlers 可选词条1 to 可选词条3.
constexpr int 可选词条数 = 3;

engine::colour 标签颜色(const char* 颜色) { return 方法::颜色转换(颜色, 1); }

}  // namespace

升级设备::按钮处理 升级设备::按钮处理器(const std::string& 名称) {
    return 处理表<升级设备>(this, 名称,
                           {
                               {"升级按钮", &升级设备::升级按钮},
                               {"刷新可选词条", &升级设备::刷新可选词条},
                               {"可选词条1", &升级设备::可选词条1},
                               {"可选词条2", &升级设备::可选词条2},
                               {"可选词条3", &升级设备::可选词条3},
                               {"设备词条介绍蒙版", &升级设备::设备词条介绍蒙版},
                               {"关闭面板", &升级设备::关闭面板},
                           });
}

// Gives null when no machine is set or it no longer exists. The returned pointer shares ownership,
// so callers can hold the record while they work on it.
std::shared_ptr<设备类> 升级设备::设备数据() const {
    const 场景设备* 机器 = 设备.get();
    return 机器 ? 机器->设备数据 : nullptr;
}

void 升级设备::onCreated() {
    设备面板::onCreated();
    // The panel is shown and hidden by moving it, not by switching its object on and off.
    移动面板(*g, 面板收起位置);
}

void 升级设备::打开面板(场景设备* 机器) {
    // Esc closes the panel beneath an open description, which belongs to the machine it was opened for.
    设备词条介绍蒙版();
    设备 = 机器;
    移动面板(*g, 面板展开位置);
    // The refresh methods below dereference the record without a check, so they may only run once
    // it is known to exist.
    if (!设备数据()) return;
    更新属性文本();
    更新词条列表();
    检测是否有而可选词条();
}

void 升级设备::更新属性文本() {
    const 设备类& 记录 = *设备数据();
    设置文本("设备属性文本", "等级：" + std::to_string(记录.主机等级) + "\n赚速：" + std::to_string(记录.赚速()) +
                                 "/ 分钟\n人气：" + std::to_string(记录.人气()));
    更新升级按钮();
}

void 升级设备::更新升级按钮() {
    const 设备类& 记录 = *设备数据();
    const bool 满级 = 记录.主机等级 >= 设备类::最高等级;
    设置文本("升级文本", 记录.主机等级 == 0 ? "解锁" : 记录.主机等级 == 设备类::最高等级 ? "已满级" : "升级");
    设置文本("升级价格文本", std::to_string(记录.主机等级 == 0 ? 记录.解锁价格 : 记录.升级价格()));
    // A waiting offer hides the button until an affix is taken, except at the top level, where it
    // stays to show "已满级". The price icon needs both no offer and a level below the top.
    设置对象显隐("升级按钮", !记录.有可选词条 || 满级);
    设置对象显隐("升级价格图标", !记录.有可选词条 && !满级);
}

// The label is expected on the first child of the object named after the affix type. A missing
// object, child or component gives null, which callers must check.
engine::text_label* 升级设备::词条标签(const std::string& 类型名) {
    engine::scene_object* 按钮对象 = 获取对象(类型名);
    engine::scene_object* 第一个子对象 = 按钮对象 ? 按钮对象->child(0) : nullptr;
    return 第一个子对象 ? 第一个子对象->get_component<engine::text_label>() : nullptr;
}

void 升级设备::更新词条列表() {
    const std::shared_ptr<设备类> 记录 = 设备数据();
    for (const auto& [类型, 词条] : 记录->词条字典) {
        const std::string 类型名 = 词条类型名称(类型);
        engine::text_label* 标签 = 词条标签(类型名);
        if (标签) {
            标签->text = 词条.词条等级文本();
            标签->tint = 标签颜色(普通词条颜色);
        }
        engine::button* 按钮 = 获取按钮(类型名);
        if (!按钮) continue;
        按钮->interactable = true;
        // The list is rebuilt each time the panel opens, so without clearing, one tap would run
        // the handlers of earlier openings too.
        按钮->on_click.clear();
        // The click can come long after this method returns, so the handler holds checked
        // references instead of raw pointers.
        const engine::ref<升级设备> 自己(this);
        const engine::ref<engine::button> 按钮引用(按钮);
        const engine::ref<engine::text_label> 标签引用(标签);
        按钮->on_click.add([自己, 类型, 按钮引用, 标签引用] {
            if (自己 && 按钮引用) 自己->显示词条介绍(类型, *按钮引用, 标签引用.get());
        });
    }
}

// Leaves 当前点击词条按钮 set; the callers overwrite or clear it afterwards.
void 升级设备::还原当前词条按钮() {
    if (engine::button* 按钮 = 当前点击词条按钮.get()) {
        按钮->interactable = true;
        if (engine::text_label* 标签 = 当前点击词条文本.get()) 标签->tint = 标签颜色(普通词条颜色);
    }
}

void 升级设备::显示词条介绍(词条类型 类型, engine::button& 按钮, engine::text_label* 标签) {
    if (当前点击词条按钮.get() == &按钮) return;
    // Has to run before the two references below are overwritten, or the previous button would
    // stay disabled and highlighted.
    还原当前词条按钮();
    当前点击词条按钮 = &按钮;
    按钮.interactable = false;
    当前点击词条文本 = 标签;
    设置对象显隐("设备词条介绍蒙版", true);
    const std::shared_ptr<设备类> 记录 = 设备数据();
    if (记录)
        if (auto 词条 = 记录->词条字典.find(类型); 词条 != 记录->词条字典.end())
            设置文本("词条介绍文本", 词条->second.可选展示文本());
    // Placed 50 below the tapped affix, then back under the mask so it draws above everything there.
    engine::scene_object* 介绍 = 获取对象("词条介绍");
    engine::scene_object* 蒙版 = 获取对象("设备词条介绍蒙版");
    if (介绍 && 蒙版) {
        // The offset is measured from the button, so the box is its child while being placed; the
        // second call keeps that place under the mask.
        介绍->set_parent(&按钮.object(), false);
        移动面板(*介绍, 词条介绍偏移);
        介绍->set_parent(蒙版, true);
    }
    设置对象显隐("设备词条介绍蒙版", true);
    设置对象显隐("词条介绍", true);
    if (标签) 标签->tint = 标签颜色(选中词条颜色);
}

// Serves both as the mask's click handler and as the reset in 打开面板, so it must work with no
// description open.
void 升级设备::设备词条介绍蒙版() {
    if (当前点击词条按钮) {
        还原当前词条按钮();
        当前点击词条按钮 = nullptr;
    }
    设置对象显隐("词条介绍", false);
    设置对象显隐("设备词条介绍蒙版", false);
}

void 升级设备::检测是否有而可选词条() {
    const bool 有可选词条 = 设备数据()->有可选词条;
    设置对象显隐("可选词条列表", 有可选词条);
    // The upgrade button's visibility depends on the same flag, so the two are refreshed together.
    更新升级按钮();
    if (有可选词条) 更新可选词条UI();
}

void 升级设备::更新可选词条UI() {
    const 设备类& 记录 = *设备数据();
    设置文本("刷新词条价格文本", std::to_string(记录.刷新词条价格()) + "金币刷新");
    const auto& 可选 = 记录.当前可选词条数组;
    for (int i = 0; i < 可选词条数; ++i) {
        // Widget names count from 1 and the array from 0: i = 0 fills "可选词条文本1".
        const std::string 序号 = std::to_string(i + 1);
        // A save may carry a waiting offer without its rolls; those slots stay blank.
        const bool 有 = 可选 && i < static_cast<int>(可选->size());
        const 设备词条 词条 = 有 ? (*可选)[static_cast<std::size_t>(i)] : 设备词条{};
        设置文本("可选词条文本" + 序号, 有 ? 词条.词条展示文本() : "");
        if (engine::image* 颜色 = 获取图片("词条颜色" + 序号)) 颜色->tint = 方法::颜色转换(词条.词条颜色, 1);
    }
}

void 升级设备::刷新可选词条() {
    const std::shared_ptr<设备类> 记录 = 设备数据();
    游戏存档数据& 存档 = *cd();
    // A balance equal to the price is enough.
    if (!记录 || 存档.钱 < 记录->刷新词条价格()) return;
    // Charged before the reroll, so the amount taken is the one just checked.
    存档.钱 -= 记录->刷新词条价格();
    记录->刷新可选词条();
    更新可选词条UI();
}

void 升级设备::可选词条1() { 选择词条(0); }
void 升级设备::可选词条2() { 选择词条(1); }
void 升级设备::可选词条3() { 选择词条(2); }

void 升级设备::选择词条(int v) {
    const std::shared_ptr<设备类> 记录 = 设备数据();
    // The offer may be absent or shorter than three, so the slot is checked against its real size.
    if (!记录 || !记录->当前可选词条数组 || v < 0 || v >= static_cast<int>(记录->当前可选词条数组->size())) return;
    const 设备词条 选中 = (*记录->当前可选词条数组)[static_cast<std::size_t>(v)];
    auto 已装 = 记录->词条字典.find(选中.类型);
    // An offer only strengthens an affix the machine already has. For any other type nothing
    // changes and the offer stays open.
    if (已装 == 记录->词条字典.end()) return;
    设备词条& 词条 = 已装->second;
    饱和累加(词条.等级, 1);
    // The offered value is added, not substituted: 5 with an offer of 3 becomes 8.
    词条.数值 += 选中.数值;
    // Cleared before the refresh below, which reads it to hide the offer list and bring back the
    // upgrade button.
    记录->有可选词条 = false;
    更新词条按钮UI(词条);
    检测是否有而可选词条();
}

void 升级设备::更新词条按钮UI(const 设备词条& r) {
    // Changes only the text, leaving the tint and click handler set by 更新词条列表 alone.
    if (engine::text_label* 标签 = 词条标签(词条类型名称(r.类型))) 标签->text = r.词条等级文本();
}

void 升级设备::升级按钮() {
    const std::shared_ptr<设备类> 记录 = 设备数据();
    if (!记录 || 记录->主机等级 >= 设备类::最高等级) return;
    游戏场景* 场景 = 当前场景();
    // Played before the money check, so a tap that is too expensive still sounds, while one at the
    // top level is silent.
    if (场景) 场景->播放音效("按钮点击");
    // Read before 升级, while the level still tells unlocking (0) from upgrading. With 100 in hand
    // and a price of 100 the purchase goes through and leaves 0.
    const int 价格 = 记录->主机等级 == 0 ? 记录->解锁价格 : 记录->升级价格();
    游戏存档数据& 存档 = *cd();
    if (存档.钱 < 价格) {
        engine::log_info("你的钱不够");
        return;
    }
    存档.钱 -= 价格;
    记录->升级();
    更新属性文本();
    if (场景) 场景->更新UI();
    if (场景设备* 机器 = 设备.get()) 机器->更新(记录);
    // Upgrading may have changed the offer flag, so the offer list and button are brought in line
    // last.
    检测是否有而可选词条();
}

void 升级设备::关闭面板() {
    if (游戏场景* 场景 = 当前场景()) {
        场景->禁用滑动(false);
        场景->播放音效("按钮关闭后退");
    }
    // Runs even without a scene. 设备 and an open description are left as they are; the next 打开面板
    // replaces the one and closes the other.
    移动面板(*g, 面板收起位置);
}
