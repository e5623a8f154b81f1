// Around the simulation: the three halls and the swipes between them, unlocking halls, the HUD
// counters, the menu buttons and the panels they open, the network-fee panel, sound and music.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/数值.h"
#include "data/游戏存档数据.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/link_opener.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/tween.h"
#include "services/方法.h"
#include "services/构建设置.h"
#include "services/资源管理.h"
#include "services/存档管理.h"
#include "simulation/存档提示.h"
#include "simulation/游戏场景.h"
#include "simulation/面板.h"


namespace {

constexpr float 大厅宽度 = 1080;
constexpr float 滑动时间 = 0.5f;
constexpr int 主机厅价格 = 100000;
constexpr int vr厅价格 = 1000000;
constexpr engine::vec2 网费面板收起位置{1080, 3000};
// A chain of follow-up tracks that keep failing to load ends after this many in a row.
constexpr int 配乐最多连续缺失 = 3;

// Every pop-up panel of the scene, in drawing order.
constexpr std::array<const char*, 12> 面板名称 = {"升级解锁设备面板", "雇佣员工面板", "购买游戏面板", "举办活动面板",
                                                 "设施面板", "顾客图鉴面板", "新闻面板", "离线收益面板",
                                                 "招财猫广告", "设置面板", "开发者面板", "确认弹窗"};

}  // namespace

游戏场景::按钮处理 游戏场景::按钮处理器(const std::string& 名称) {
    return 处理表<游戏场景>(this, 名称,
                            {
                                {"开始游戏", &游戏场景::开始游戏},
                                {"前台金币收益", &游戏场景::前台金币收益},
                                {"招募顾客", &游戏场景::招募顾客},
                                {"向左", &游戏场景::向左},
                                {"向右", &游戏场景::向右},
                                {"解锁房间按钮", &游戏场景::解锁房间按钮},
                                {"雇佣员工", &游戏场景::雇佣员工},
                                {"购买游戏", &游戏场景::购买游戏},
                                {"举办活动", &游戏场景::举办活动},
                                {"辅助设施", &游戏场景::辅助设施},
                                {"顾客图鉴", &游戏场景::顾客图鉴},
                                {"招财猫", &游戏场景::招财猫},
                                {"新闻图标", &游戏场景::新闻图标},
                                {"设置", &游戏场景::设置},
                                {"开发者", &游戏场景::开发者},
                                {"一键加群", &游戏场景::一键加群},
                                {"退出游戏", &游戏场景::退出游戏},
                                {"前台电脑", &游戏场景::前台电脑},
                                {"调整网费按钮", &游戏场景::调整网费按钮},
                                {"关闭条网费面板", &游戏场景::关闭条网费面板},
                                {"声音开关", &游戏场景::声音开关},
                            });
}

// Rooms and navigation.

void 游戏场景::检测滑动手机屏幕() {
    if (禁用滑动检测) return;
    const engine::input_state& 输入 = engine::input();
    if (!输入.touches.empty()) {
        const engine::touch& 触摸 = 输入.touches.front();
        switch (触摸.phase) {
            case engine::touch_phase::began: 滑动已处理 = false; break;
            case engine::touch_phase::moved:
                if (!滑动已处理 && std::abs(触摸.delta_position.x) > 500) {
                    滑动已处理 = true;
                    处理滑动操作(触摸.delta_position.x > 0);
                }
                break;
            case engine::touch_phase::ended:
            case engine::touch_phase::cancelled: 滑动已处理 = false; break;
            case engine::touch_phase::stationary: break;
        }
    }
    constexpr engine::pointer_button 左键 = engine::pointer_button::left;
    if (输入.went_down(左键)) 滑动已处理 = false;
    // The horizontal mouse axis counts canvas pixels, so a swipe is the same stretch of the picture
    // at every window size.
    const float 横轴 = 输入.movement_since_press(左键).x;
    if (输入.is_down(左键) && !滑动已处理 && std::abs(横轴) > 1) {
        滑动已处理 = true;
        处理滑动操作(横轴 > 0);
    }
    if (输入.went_up(左键)) 滑动已处理 = false;
}

// A panel closed above another clears the lock while the one below stays open (the month's news over a
// shop or the fee panel): the halls behind what shows stay still, as they do for the arrow keys.
void 游戏场景::处理滑动操作(bool 向右滑动) {
    if (换厅被遮挡()) return;
    if (向右滑动)
        向左();
    else
        向右();
}

void 游戏场景::向左() {
    播放音效("按钮点击");
    engine::scene_object* 大厅 = 获取对象("大厅");
    if (所在场景 == 3) {
        if (大厅) engine::play(engine::move_anchored(*大厅, {0, 0}, 滑动时间));
        进入街机厅();
    } else if (所在场景 == 1) {
        if (大厅) engine::play(engine::move_anchored(*大厅, {大厅宽度, 0}, 滑动时间));
        进入vr厅();
    }
}

void 游戏场景::向右() {
    播放音效("按钮点击");
    engine::scene_object* 大厅 = 获取对象("大厅");
    if (所在场景 == 2) {
        if (大厅) engine::play(engine::move_anchored(*大厅, {0, 0}, 滑动时间));
        进入街机厅();
    } else if (所在场景 == 1) {
        if (大厅) engine::play(engine::move_anchored(*大厅, {-大厅宽度, 0}, 滑动时间));
        进入主机厅();
    }
}

void 游戏场景::进入街机厅() {
    所在场景 = 1;
    设置对象显隐("向左", true);
    设置对象显隐("向右", true);
    播放房间音乐();
    设置对象显隐("待解锁蒙版", false);
}

void 游戏场景::进入vr厅() {
    所在场景 = 2;
    设置对象显隐("向左", false);
    设置对象显隐("向右", true);
    播放房间音乐();
    if (!cd()->vr房已解锁) {
        设置对象显隐("待解锁蒙版", true);
        设置文本("解锁房间金币文本", "100万解锁VR厅");
    }
}

void 游戏场景::进入主机厅() {
    所在场景 = 3;
    设置对象显隐("向左", true);
    设置对象显隐("向右", false);
    播放房间音乐();
    if (!cd()->主机房已解锁) {
        设置对象显隐("待解锁蒙版", true);
        设置文本("解锁房间金币文本", "10万解锁主机厅");
    }
}

void 游戏场景::解锁房间按钮() {
    播放音效("按钮点击");
    游戏存档数据& 存档 = *cd();
    if (所在场景 == 3 && 存档.钱 > 主机厅价格) {
        存档.主机房已解锁 = true;
        存档.钱 -= 主机厅价格;
        设置对象显隐("待解锁蒙版", false);
    } else if (所在场景 == 2 && 存档.钱 > vr厅价格) {
        存档.vr房已解锁 = true;
        存档.钱 -= vr厅价格;
        设置对象显隐("待解锁蒙版", false);
    }
}

void 游戏场景::禁用滑动(bool b) { 禁用滑动检测 = b; }

// HUD.

void 游戏场景::更新UI() {
    更新金币UI();
    更新人气UI();
    更新赚钱速度UI();
    更新前台收益UI();
    更新贩卖机UI();
}

void 游戏场景::更新金币UI() { 设置文本("金币文本", std::to_string(cd()->钱)); }

void 游戏场景::更新人气UI() { 设置文本("人气文本", std::to_string(cd()->人气())); }

void 游戏场景::更新赚钱速度UI() { 设置文本("赚钱速度文本", std::to_string(cd()->赚钱速度())); }

void 游戏场景::更新前台收益UI() { 设置文本("前台收益文本", std::to_string(cd()->前台待领取收益)); }

void 游戏场景::更新贩卖机UI() {
    const auto& 设施 = cd()->设施列表;
    设置对象显隐("贩卖机", !设施.empty() && 设施.front()->已解锁);
}

void 游戏场景::更新新闻图标() {
    static const std::array<const char*, 12> 月份新闻 = {"一月新闻", "二月新闻", "三月新闻", "四月新闻",
                                                        "五月新闻", "六月新闻", "七月新闻", "八月新闻",
                                                        "九月新闻", "十月新闻", "十一月新闻", "十二月新闻"};
    const int 月份 = cd()->当前月份;
    设置文本("新闻图标文本", 月份 >= 1 && 月份 <= 12 ? 月份新闻[static_cast<std::size_t>(月份 - 1)] : 月份新闻[0]);
}

// Panels. Swipes are locked only when a panel really opens, so a missing one cannot lock them.

bool 游戏场景::打开菜单面板(const std::string& 对象名字, bool 禁用滑动) {
    菜单面板* 面板 = 组件<菜单面板>(对象名字);
    if (!面板) return false;
    if (禁用滑动) 禁用滑动检测 = true;
    面板->打开面板();
    return true;
}

std::span<const char* const> 游戏场景::面板对象() { return 面板名称; }

bool 游戏场景::有面板打开() {
    for (const char* 名 : 面板名称)
        if (engine::scene_object* 对象 = 获取对象(名))
            if (const auto* 面板 = 对象->get_component<::面板>(); 面板 && 面板->已打开()) return true;
    return false;
}

namespace {

// Sibling indexes from the root: the larger, the later it is drawn (the nearer the player).
std::vector<int> 绘制位置(const engine::scene_object& 对象) {
    std::vector<int> 位置;
    for (const engine::scene_object* o = &对象; o; o = o->parent()) 位置.insert(位置.begin(), o->sibling_index());
    return 位置;
}

bool 网费面板已打开(const engine::scene_object& 面板) {
    const engine::rect_transform* 矩形 = 面板.rect();
    return 面板.active_in_hierarchy() && 矩形 && 矩形->anchored_position != 网费面板收起位置;
}

}  // namespace

// Looked at only when a swipe or a key would act, so other frames pay nothing for it.
bool 游戏场景::换厅被遮挡() {
    if (有面板打开()) return true;
    const engine::scene_object* 网费面板 = 获取对象("调整网费面板");
    return 网费面板 && 网费面板已打开(*网费面板);
}

void 游戏场景::检测按键() {
    const engine::input_state& 输入 = engine::input();
    if (输入.key_pressed(engine::key::escape)) 关闭最上层面板();
    const bool 左键 = 输入.key_pressed(engine::key::left), 右键 = 输入.key_pressed(engine::key::right);
    // Looking through the panels is the costly part, and most frames have no arrow key to check.
    if (!左键 && !右键) return;
    if (所在场景 == 0 || 禁用滑动检测 || 换厅被遮挡()) return;
    const auto 显示中 = [this](const char* 名) {
        const engine::scene_object* 对象 = 获取对象(名);
        return 对象 && 对象->active_in_hierarchy();
    };
    if (左键 && 显示中("向左")) 向左();
    if (右键 && 显示中("向右")) 向右();
}

void 游戏场景::关闭最上层面板() {
    engine::scene_object* 最上层 = nullptr;
    std::vector<int> 最上层位置;
    const auto 比较 = [&](engine::scene_object* 对象) {
        std::vector<int> 位置 = 绘制位置(*对象);
        if (!最上层 || 位置 > 最上层位置) {
            最上层 = 对象;
            最上层位置 = std::move(位置);
        }
    };
    for (const char* 名 : 面板名称)
        if (engine::scene_object* 对象 = 获取对象(名))
            if (const auto* 面板 = 对象->get_component<::面板>(); 面板 && 面板->已打开()) 比较(对象);
    engine::scene_object* 网费面板 = 获取对象("调整网费面板");
    if (网费面板 && 网费面板已打开(*网费面板)) 比较(网费面板);
    if (!最上层) return;
    if (最上层 == 网费面板)
        关闭条网费面板();
    else
        最上层->get_component<::面板>()->关闭面板();
}

void 游戏场景::打开新闻面板() { 打开菜单面板("新闻面板", false); }

void 游戏场景::打开离线收益面板() { 打开菜单面板("离线收益面板", false); }

void 游戏场景::初始化广告() {
    if (广告初始化)
        广告初始化();
    else
        engine::log_info("广告未接入游戏，不初始化");
}

void 游戏场景::雇佣员工() {
    播放音效("按钮点击");
    打开菜单面板("雇佣员工面板", true);
}

void 游戏场景::购买游戏() {
    播放音效("按钮点击");
    打开菜单面板("购买游戏面板", true);
}

void 游戏场景::举办活动() {
    播放音效("按钮点击");
    打开菜单面板("举办活动面板", true);
}

void 游戏场景::辅助设施() {
    播放音效("按钮点击");
    打开菜单面板("设施面板", true);
}

void 游戏场景::顾客图鉴() {
    播放音效("按钮点击");
    打开菜单面板("顾客图鉴面板", true);
}

void 游戏场景::招财猫() {
    播放音效("按钮点击");
    打开菜单面板("招财猫广告", true);
}

void 游戏场景::新闻图标() {
    播放音效("按钮点击");
    打开菜单面板("新闻面板", true);
}

void 游戏场景::设置() {
    播放音效("按钮点击");
    打开菜单面板("设置面板", false);
}

void 游戏场景::开发者() {
    播放音效("按钮点击");
    打开菜单面板("开发者面板", false);
}

void 游戏场景::一键加群() {
    播放音效("按钮点击");
    const 构建设置& 设置 = 构建设置::当前();
    if (!设置.加群可用) {
        engine::log_info("一键加群: 没有设置加群链接");
        return;
    }
    engine::open_link(设置.加群链接);
}

void 游戏场景::退出游戏() {
    播放音效("按钮点击");
    方法::退出应用程序();
}

void 游戏场景::显示确认弹窗(std::function<void()> 确定, std::function<void()> 取消, const std::string& 标题,
                            const std::string& 内容) {
    if (auto* 弹窗 = 组件<确认面板>("确认弹窗")) {
        禁用滑动检测 = true;
        弹窗->显示(std::move(确定), std::move(取消), 标题, 内容);
    }
}

// A failed save. The save manager has logged why; the player hears it once, in plain words.

void 游戏场景::存档完成(bool 成功) {
    if (成功) {
        engine::log_info("存档成功");
        return;
    }
    if (已提示存档失败 || !g) return;
    已提示存档失败 = true;
    const std::string 原因 = 存档失败原因(存档管理::单例()->游戏存档路径());
    显示存档提示(*g, "游戏进度没有保存：" + 原因 + "\n请检查存档文件夹后重新启动游戏");
}

// Network fee.

void 游戏场景::网费条变化(float 值) { 设置文本("当前网费倍率", 百分比文本(值)); }

void 游戏场景::前台电脑() {
    禁用滑动检测 = true;
    播放音效("按钮点击");
    if (engine::scene_object* 面板 = 获取对象("调整网费面板"))
        if (面板->rect()) 面板->rect()->anchored_position = {0, 0};
    const float 倍率 = static_cast<float>(cd()->当前网费倍率);
    设置文本("当前网费倍率", 百分比文本(倍率));
    if (engine::slider* 网费条 = 获取滑动条("网费条")) 网费条->set_value(倍率);
    engine::preferences().set("网费提示", 1);
    设置对象显隐("调整网费提示", false);
}

void 游戏场景::调整网费按钮() {
    播放音效("按钮点击");
    if (engine::slider* 网费条 = 获取滑动条("网费条")) cd()->当前网费倍率 = 网费条->value();
    收起网费面板();
}

void 游戏场景::关闭条网费面板() {
    播放音效("按钮关闭后退");
    收起网费面板();
}

void 游戏场景::收起网费面板() {
    if (engine::scene_object* 面板 = 获取对象("调整网费面板"))
        if (面板->rect()) 面板->rect()->anchored_position = 网费面板收起位置;
    禁用滑动检测 = false;
}

// Sound and music.

void 游戏场景::播放音效(const std::string& 路径) {
    if (engine::preferences().get("音效", 1) == 0) return;
    auto 音效 = 资源管理::音频("音效/" + 路径);
    if (!音效) {
        engine::log_error("找不到音效: 音效/" + 路径);
        return;
    }
    engine::scene_object* 播放器对象 = 获取对象("音效");
    auto* 播放器 = 播放器对象 ? 播放器对象->get_component<engine::audio_source>() : nullptr;
    if (!播放器) return;
    播放器->clip = 音效;
    播放器->loop = false;
    播放器->play();
}

void 游戏场景::播放音乐() {
    switch (所在场景) {
        case 1: 播放音乐("街机厅" + std::to_string(方法::随机数(1, 3)), false, [this] { 播放音乐(); }); break;
        case 2: 播放音乐("vr厅1", true, {}); break;
        case 3: 播放音乐("主机厅1", true, {}); break;
        default: break;
    }
}

void 游戏场景::播放房间音乐() {
    配乐连续缺失次数 = 0;
    播放音乐();
}

void 游戏场景::播放音乐(const std::string& 路径, bool 循环播放, std::function<void()> 播放完以后) {
    if (engine::preferences().get("音乐", 1) == 0) return;
    if (当前音乐协程) {
        stop_routine(当前音乐协程);
        当前音乐协程 = {};
    }
    engine::audio_source* 播放器 = 音乐播放器.get();
    if (播放器 && 播放器->playing()) 播放器->stop();
    auto 配乐 = 资源管理::音频("配乐/" + 路径);
    if (!配乐) {
        engine::log_error("找不到音乐: 配乐/" + 路径);
        // Follow-ups of missing tracks would ask for one another without end.
        if (播放完以后 && ++配乐连续缺失次数 <= 配乐最多连续缺失) 播放完以后();
        return;
    }
    配乐连续缺失次数 = 0;
    if (!播放器) return;
    播放器->clip = 配乐;
    播放器->loop = 循环播放;
    播放器->play();
    if (播放完以后 && !循环播放) 当前音乐协程 = start_routine(等待音乐播放完成(配乐->length, std::move(播放完以后)));
}

engine::routine 游戏场景::等待音乐播放完成(float 等待时间, std::function<void()> 播放完以后) {
    co_await engine::wait_seconds{等待时间};
    // Cleared before the follow-up runs, so the follow-up's own wait keeps its handle.
    当前音乐协程 = {};
    engine::audio_source* 播放器 = 音乐播放器.get();
    if (播放器 && !播放器->playing()) 播放完以后();
}

void 游戏场景::停止音乐() {
    if (engine::audio_source* 播放器 = 音乐播放器.get(); 播放器 && 播放器->playing()) 播放器->stop();
}

void 游戏场景::暂停音乐() {
    if (engine::audio_source* 播放器 = 音乐播放器.get(); 播放器 && 播放器->playing()) 播放器->pause();
}

void 游戏场景::继续音乐() {
    if (engine::audio_source* 播放器 = 音乐播放器.get(); 播放器 && !播放器->playing() && 播放器->clip) 播放器->resume();
}

void 游戏场景::声音开关() {
    播放音效("按钮点击");
    auto& 偏好 = engine::preferences();
    if (偏好.get("音乐", 1) != 0 || 偏好.get("音效", 1) != 0) {
        偏好.set("音乐", 0);
        偏好.set("音效", 0);
        停止音乐();
    } else {
        偏好.set("音乐", 1);
        偏好.set("音效", 1);
        继续音乐();
        // Turning off stopped the music instead of pausing it, so there is nothing left to resume:
        // the hall's music starts again.
        if (engine::audio_source* 播放器 = 音乐播放器.get(); !播放器 || !播放器->playing()) 播放房间音乐();
    }
    更新声音状态();
}

void 游戏场景::更新声音状态() {
    // Any switch but 0 is on, as the music and the effects take it.
    const auto& 偏好 = engine::preferences();
    const bool 音乐 = 偏好.get("音乐", 1) != 0;
    const bool 音效 = 偏好.get("音效", 1) != 0;
    设置对象显隐("声音开", 音乐 || 音效);
    设置对象显隐("声音关", !音乐 && !音效);
}
