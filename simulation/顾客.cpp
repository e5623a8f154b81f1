// A customer's visit: the wish, the walk to the desk and the patience there, the machine choice, the
// walk along the fixed route, playing, the payment by the formula, and the way out.
#include "simulation/顾客.h"

#include <charconv>
#include <string_view>

#include "data/数值.h"
#include "data/游戏存档数据.h"
#include "data/游戏类.h"
#include "data/设备类.h"
#include "data/顾客类.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "services/方法.h"
#include "services/资源管理.h"
#include "simulation/场景设备.h"
#include "simulation/当前场景.h"
#include "simulation/掉落金币.h"
#include "simulation/走路.h"

namespace {

// Carries one customer from the entrance to the exit through a chain of routines. 初始化 sets the
// wish and the patience, and 准备上机 starts the walk to the desk. From there a tap leads through 上机
// to 前往机器携程, which walks, plays, settles and walks out, or the patience runs out in onFrame and
// 生气离开 takes over. 等待中 and 可以上机 hold only during the wait at the desk, and the first way out
// clears both so that no second one starts.
const std::string 入口点位 = "0";
const std::string 前台点位 = "1";
constexpr float 一秒 = 1;
constexpr float 破解游玩秒数 = 15;
constexpr engine::vec2 主机座位{0, -150};
constexpr engine::vec2 vr座位{-25, 40};

// The shortest text that reads back as the same double: 2 shows as "2", 1.5 as "1.5".
std::string 倍率文本(double 值) {
    // The shortest form of a double takes at most 24 characters, so it fits; to_chars writes no
    // terminator, hence the length comes from ptr.
    char 缓冲[32];
    const auto 结果 = std::to_chars(缓冲, 缓冲 + sizeof 缓冲, 值);
    return std::string(缓冲, 结果.ptr);
}

float 帧时间() { return engine::world::current().delta_time(); }

bool 包含(const std::string& 文本, std::string_view 片段) { return 文本.find(片段) != std::string::npos; }

float 词条值(const 设备类& 设备, 词条类型 类型) {
    const auto 词条 = 设备.词条字典.find(类型);
    return 词条 == 设备.词条字典.end() ? 0.0f : 词条->second.数值;
}

// Where the coin lands beside a machine of each kind.
engine::vec2 掉落偏移(int 主机类型) {
    switch (主机类型) {
    case 1: return {125, 0};
    case 2: return {158.5f, -51.9f};
    case 3: return {200, -100};
    default: return {0, 0};
    }
}

engine::scene_object* 场景点位(游戏场景& 场景, const std::string& 名称) {
    const 点位列表 点位 = 场景.获取路径元素({名称});
    return 点位.empty() ? nullptr : 点位.front().get();
}

}  // namespace

float 游玩价格::总加成() const { return 热门游戏增益 + 1.0f + 排行榜增益 + 会员; }

float 游玩价格::沉浸感加成() const { return 1.0f + 沉浸感; }

int 游玩价格::价格() const {
    // With fee 1.5, base 10, bonuses 0.5 and 0.25, immersion 0.5 and service 3: 1.5 × 10 × 1.75 ×
    // 1.5 + 3 = 42.375, paid as 42. Service is added last, so no factor multiplies it.
    const double 价 = 网费倍率 * 单次收益 * static_cast<double>(总加成()) * static_cast<double>(沉浸感加成()) +
                     static_cast<double>(服务);
    return 截断取整(价);
}

void 顾客::初始化(std::shared_ptr<顾客类> 数据) {
    顾客数据 = std::move(数据);
    for (const char* 气泡 : {"想玩气泡", "生气气泡"}) {
        设置对象父对象(气泡, g);
        if (engine::image* 图 = 获取图片(气泡)) 图->hit_target = false;
    }
    动画器 = 组件<engine::animator>("角色");
    if (rt) rt->anchored_position = {0, 0};
    当前所在点位 = 入口点位;
    选择想玩的游戏();
    进店倒计时 = 耐心秒数;
    可以上机 = false;
    等待中 = false;
    生气 = false;
    生气离开已触发 = false;
}

void 顾客::选择想玩的游戏() {
    const auto 可选 = 符合游戏需求值(顾客数据->游戏需求值);
    if (可选.empty()) {
        // Nothing to play: the customer has no wish and leaves angrily when it is served.
        engine::log_warning("顾客" + 顾客数据->顾客名称 + "没有符合游戏需求值" +
                            std::to_string(顾客数据->游戏需求值) + "的游戏，将生气离开");
        return;
    }
    // The list is not empty here, so the upper bound is at least 0; three candidates give an index
    // from 0 to 2.
    想玩的游戏 = 可选[static_cast<std::size_t>(方法::随机数(0, static_cast<int>(可选.size()) - 1))];
    设置文本("想玩游戏文本", 想玩的游戏->游戏名称);
    设置对象显隐("想玩气泡", true);
}

std::vector<std::shared_ptr<游戏类>> 顾客::符合游戏需求值(int 游戏需求值) const {
    std::vector<std::shared_ptr<游戏类>> 结果;
    for (const auto& [类型, 列表] : cd()->游戏字典)
        for (const auto& 游戏 : 列表)
            if (游戏->人气值 <= 游戏需求值) 结果.push_back(游戏);
    return 结果;
}

void 顾客::准备上机() {
    游戏场景* 场景 = 当前场景();
    engine::scene_object* 前台 = 场景 ? 场景点位(*场景, 前台点位) : nullptr;
    if (!前台) return;
    当前所在点位 = 前台点位;
    g->set_parent(前台, true);
    start_routine(前往前台());
}

engine::routine 顾客::前往前台() {
    播放动画("走路");
    engine::play(engine::move_anchored(*g, {0, 0}, 一秒));
    // The tween runs on its own, so the routine waits the same second; only then may the customer
    // be served and does its patience start.
    co_await engine::wait_seconds{一秒};
    播放动画("待机");
    可以上机 = true;
    等待中 = true;
}

void 顾客::onFrame() {
    // Queueing and walking up cost no patience: the 15 seconds start to run at the desk.
    if (!等待中) return;
    进店倒计时 -= 帧时间();
    if (进店倒计时 <= 0 && !生气离开已触发) {
        生气离开已触发 = true;
        可以上机 = false;
        等待中 = false;
        生气离开();
    }
}

void 顾客::按钮点击事件(const std::string& 按钮名称) {
    (void)按钮名称;
    if (游戏场景* 场景 = 当前场景()) 场景->播放音效("按钮点击");
    上机();
}

// Serves the waiting customer with the first machine in 设备字典 that is whole, of the wished game's
// type, above level 0 and free; without one it leaves angrily. Outside the wait at the desk a call
// does nothing, so a second tap cannot take a second machine.
void 顾客::上机() {
    if (!等待中 || !可以上机) return;
    游戏场景* 场景 = 当前场景();
    if (!场景) return;
    不再接受点击();
    // The wish is drawn from locked games too, so a locked wish ends in the angry exit, as does
    // having no wish.
    if (想玩的游戏 && 想玩的游戏->已解锁) {
        for (const auto& [主机ID, 引用] : 场景->设备字典) {
            场景设备* 设备 = 引用.get();
            if (!设备 || 设备->损坏中 || !设备->设备数据 || 设备->设备数据->主机类型 != 想玩的游戏->游戏类型 ||
                设备->设备数据->主机等级 <= 0 || !设备->空闲)
                continue;
            // Must be set before 前往机器, which reads it to reserve the machine and find the route.
            上机设备 = 设备;
            前往机器();
            场景->顾客上机();
            return;
        }
    }
    // Off the desk for good: neither the patience nor a second call may start another exit.
    可以上机 = false;
    等待中 = false;
    生气状态();
    生气离开();
}

void 顾客::生气状态() {
    生气 = true;
    设置对象显隐("想玩气泡", false);
    设置对象显隐("生气气泡", true);
}

void 顾客::生气离开() {
    // The exit by lost patience does not pass through 上机, so taps are switched off here as well.
    不再接受点击();
    生气状态();
    start_routine(生气离开携程());
}

engine::routine 顾客::生气离开携程() {
    游戏场景* 场景 = 当前场景();
    engine::scene_object* 入口 = 场景 ? 场景点位(*场景, 入口点位) : nullptr;
    当前所在点位 = 入口点位;
    设置对象本地欧拉角旋转("角色", {0, 180, 0});
    // Without an entrance the customer stays in place for the second and still goes out.
    if (入口) 一秒走上(*入口);
    co_await engine::wait_seconds{一秒};
    出门();
}

void 顾客::出门() {
    if (游戏场景* 场景 = 当前场景()) 场景->顾客出门();
    销毁对象("");
}

void 顾客::前往机器() {
    // Reserved before the walk begins, so a customer served meanwhile passes this machine by.
    上机设备->空闲 = false;
    可以上机 = false;
    等待中 = false;
    设置对象显隐("想玩气泡", false);
    设置对象显隐("生气气泡", false);
    if (游戏场景* 场景 = 当前场景()) 上机路径 = 场景->计算上机路径(上机设备->g->name());
    start_routine(前往机器携程());
}

engine::routine 顾客::前往机器携程() {
    播放动画("走路");
    for (const auto& 引用 : 上机路径) {
        engine::scene_object* 点位 = 引用.get();
        if (!点位) continue;
        当前所在点位 = 点位->name();
        const engine::vec2 目标 = 踏上(*点位);
        while (!站在(目标)) {
            走一步(目标);
            co_await engine::wait_frame{};
        }
    }
    场景设备& 设备 = *上机设备;
    播放动画("背面");
    设备.顾客已上机 = true;
    if (游戏场景* 场景 = 当前场景()) 下机路径 = 场景->计算下机路径(设备.g->name());
    // The machine may have broken during the walk; the customer then leaves without playing or
    // paying.
    if (设备.损坏中) {
        说("退钱！", "退钱！退钱！");
        co_await engine::wait_frame{};
    } else {
        // Remembered because 破解中 can change during play. Payment depends on the state at the end:
        // a machine no longer cracked by then is paid for, one still or newly cracked is not.
        const bool 开始时被破解 = 设备.破解中;
        播放上机音效();
        float 游玩时间;
        if (开始时被破解) {
            游玩时间 = 破解游玩秒数;
            说("嘿嘿!", "破解免费玩!");
            设置对象显隐("想玩气泡", true);
            设备.被破解();
        } else {
            游玩时间 = 方法::随机数(3.0f, 6.0f);
        }
        while (游玩时间 >= 0) {
            if (开始时被破解 && !设备.破解中) 设置文本("想玩游戏文本", "不嘿嘿!");
            if (设备.损坏中) break;
            游玩时间 -= 帧时间();
            co_await engine::wait_frame{};
        }
        if (设备.损坏中) {
            说("什么情况？", "啊！");
        } else if (设备.破解中) {
            说("曼波！", "曼波！曼波！");
        } else {
            if (开始时被破解)
                说("保安！", "坏！");
            else
                说("好玩！", "爱玩！");
            下机结算金币();
        }
        设置对象显隐("想玩气泡", true);
        co_await engine::wait_frame{};
    }
    播放动画("走路");
    设备.顾客已上机 = false;
    // Reached after each outcome and before the walk out, so the next customer can be sent while
    // this one is still leaving. A broken machine is freed too, but 上机 tests 损坏中 separately.
    设备.空闲 = true;
    for (const auto& 引用 : 下机路径) {
        engine::scene_object* 点位 = 引用.get();
        if (!点位) continue;
        当前所在点位 = 点位->name();
        const engine::vec2 目标 = 踏上(*点位);
        while (!站在(目标)) {
            走一步(目标);
            co_await engine::wait_frame{};
        }
    }
    出门();
}

engine::vec2 顾客::踏上(engine::scene_object& 点位) {
    g->set_parent(&点位, true);
    engine::vec2 目标{0, 0};
    if (包含(点位.name(), "主机")) {
        g->set_as_first_sibling();
        目标 = 主机座位;
    } else if (包含(点位.name(), "vr")) {
        // When the screen is found it becomes the parent, so vr座位 is measured from the screen and
        // not from the waypoint.
        if (engine::scene_object* 屏幕 = 上机设备 ? 上机设备->获取对象元素("vr屏幕") : nullptr)
            g->set_parent(屏幕, true);
        目标 = vr座位;
    }
    // Turning comes after the re-parenting, because both x values must be relative to the same
    // parent.
    if (engine::scene_object* 角色 = 获取对象("角色")) 转向(*角色, rt->anchored_position.x, 目标.x);
    return 目标;
}

void 顾客::走一步(engine::vec2 目标) {
    // At 60 frames a second a step is 200 / 60, about 3.3 units; a shorter rest is covered in one
    // step that lands on the target.
    rt->anchored_position = 移向(rt->anchored_position, 目标, 走路速度 * 帧时间());
}

bool 顾客::站在(engine::vec2 目标) const { return 已到达(rt->anchored_position, 目标); }

void 顾客::一秒走上(engine::scene_object& 点位) {
    g->set_parent(&点位, true);
    播放动画("走路");
    engine::play(engine::move_anchored(*g, {0, 0}, 一秒));
}

void 顾客::下机结算金币() {
    // Computed once for the log and the coin: 本次价格 also rolls a chance, so a second call would
    // shift later draws.
    const 游玩价格 价 = 本次价格();
    const int 价格 = 价.价格();
    engine::log_info("顾客单次收益=" + std::to_string(价.单次收益));
    engine::log_info("前台网费倍率=" + 倍率文本(价.网费倍率));
    engine::log_info("本次游玩游戏=" + 想玩的游戏->游戏名称 + ",热门游戏增益=" + 常规文本(价.热门游戏增益) +
                     ",游戏店排行榜增益=" + 常规文本(价.排行榜增益) + ",会员词条加成=" + 常规文本(价.会员) +
                     ",总加成=" + 常规文本(价.总加成()));
    engine::log_info("沉浸感加成=" + 常规文本(价.沉浸感) + ",总加成=" + 常规文本(价.沉浸感加成()));
    engine::log_info("服务加成=" + 常规文本(价.服务));
    engine::log_info("总价格为=" + std::to_string(价格));
    场景设备* 设备 = 上机设备.get();
    const int 主机类型 = 设备->设备数据->主机类型;
    // Price and type are captured by value, so the callback needs nothing from the customer, who
    // is about to leave.
    资源管理::预制体("掉落金币1", 设备->g, [价格, 主机类型](engine::scene_object* 对象) {
        对象->add_component<掉落金币>()->更新(价格, 掉落偏移(主机类型));
    });
}

游玩价格 顾客::本次价格() const {
    const 游戏存档数据& 存档 = *cd();
    const 设备类& 设备 = *上机设备->设备数据;
    游玩价格 价;
    价.网费倍率 = 存档.当前网费倍率;
    价.单次收益 = 顾客数据->单次收益;
    价.热门游戏增益 = 存档.热门游戏收益加成(想玩的游戏->游戏ID);
    价.排行榜增益 = 存档.我的游戏厅排名()->顾客收益加成;
    价.会员 = 词条值(设备, 词条类型::会员);
    价.沉浸感 = 词条值(设备, 词条类型::沉浸感);
    价.服务 = 词条值(设备, 词条类型::服务);
    // The critical chance is rolled and not applied, so the draws stay as the game has always made them.
    方法::触发结果(词条值(设备, 词条类型::上头率));
    return 价;
}

void 顾客::播放上机音效() {
    switch (上机设备->设备数据->主机类型) {
    case 3: 播放音效("vr游戏" + std::to_string(方法::随机数(1, 3))); break;
    case 2: 播放音效("主机游戏" + std::to_string(方法::随机数(1, 3))); break;
    case 1: 播放音效("街机音效" + std::to_string(方法::随机数(1, 11))); break;
    default: break;
    }
}

void 顾客::播放音效(const std::string& 路径) {
    // Sound counts as on until the preference is stored as 0.
    if (engine::preferences().get("音效", 1) == 0) return;
    const auto 音效 = 资源管理::音频("音效/" + 路径);
    if (!音效) {
        engine::log_error("找不到音效: 音效/" + 路径);
        return;
    }
    auto* 音源 = g->get_component<engine::audio_source>();
    if (!音源) return;
    音源->clip = 音效;
    音源->loop = false;
    音源->play();
}

void 顾客::播放动画(const std::string& 状态) {
    if (engine::animator* 动画 = 动画器.get()) 动画->play(状态);
}

void 顾客::不再接受点击() {
    设置对象显隐("点击区域", false);
    if (engine::image* 角色 = 获取图片("角色")) 角色->hit_target = false;
}

void 顾客::说(const std::string& 上句, const std::string& 下句) {
    设置文本("Text", 上句);
    设置文本("想玩游戏文本", 下句);
}
