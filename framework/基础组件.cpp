// The component base: the cache walk at creation, widget keys, button binding and the operations
// that address scene objects by name.
#include "framework/基础组件.h"

#include "framework/行为管理.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

// Gives a component access by name to the objects below it and to their widgets. Creation stores
// the object and its descendants in 对象缓存, then checks whether it belongs to a UI. The widget cache
// is filled from that object cache, with a suffix per widget kind in the key, and buttons are
// wired up on the way. The operations on named objects look the name up through 获取对象 and do
// nothing, or return null or an empty list, when it yields no object.
const std::string 文本键 = "_Text";
const std::string 图片键 = "_Image";
const std::string 输入框键 = "_InputField";
const std::string 滑动条键 = "_Slider";
const std::string 开关键 = "_Toggle";
const std::string 下拉框键 = "_Dropdown";
const std::string 滚动视图键 = "_ScrollRect";

// Anchors run from (0, 0) at the lower left to (1, 1) at the upper right. 拉伸 gives the centre
// here, but 设置UI锚点 handles that case before asking.
engine::vec2 锚点坐标(UI锚点 锚点) {
    switch (锚点) {
        case UI锚点::左上角: return {0, 1};
        case UI锚点::上中: return {0.5f, 1};
        case UI锚点::右上角: return {1, 1};
        case UI锚点::左中: return {0, 0.5f};
        case UI锚点::中心: return {0.5f, 0.5f};
        case UI锚点::右中: return {1, 0.5f};
        case UI锚点::左下角: return {0, 0};
        case UI锚点::下中: return {0.5f, 0};
        case UI锚点::右下角: return {1, 0};
        case UI锚点::拉伸: return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

}  // namespace

// g, t and rt come first since the later steps read them; rt is null on an object without a
// rectangle transform. The cache walk comes before 检测UI对象, because 缓存UI组件 goes through 对象缓存.
void 基础组件::onCreated() {
    g = &object();
    t = &g->get_transform();
    rt = t->as_rect();
    对象缓存.insert_or_assign(g->name(), engine::ref<engine::scene_object>(g));
    缓存所有子对象(*g);
    检测UI对象();
}

void 基础组件::onEnabled() {
    绑定事件监听();
    脚本启用时();
}

void 基础组件::onDisabled() { 解绑事件监听(); }

// 解绑事件监听 is called here as well as on disabling, so it has to bear a second call.
void 基础组件::onDestroyed() {
    解绑事件监听();
    对象缓存.clear();
    if (是UI对象) {
        UI组件缓存.clear();
        UI事件缓存.clear();
    }
}

// Works depth first, and a repeated name replaces the earlier entry: of two childless siblings
// called Icon, the later one in child order is found.
void 基础组件::缓存所有子对象(engine::scene_object& 父对象) {
    for (engine::scene_object* 子 : 父对象.children()) {
        对象缓存.insert_or_assign(子->name(), engine::ref<engine::scene_object>(子));
        // A child with a component of its own keeps its descendants to itself.
        auto* 子组件 = 子->get_component<基础组件>();
        if (!子组件 || 子组件 == this) 缓存所有子对象(*子);
    }
}

void 基础组件::检测UI对象() {
    if (!rt && !g->get_component_in_parent<engine::canvas>()) return;
    是UI对象 = true;
    初始化UI功能();
}

// The component's own object is done first and skipped in the loop; going through it twice would
// add a second click handler to its button. Cached references can have gone null, hence the test.
void 基础组件::缓存UI组件() {
    缓存对象UI组件(*g);
    for (auto& [名, 引用] : 对象缓存) {
        engine::scene_object* 对象 = 引用.get();
        if (对象 && 对象 != g) 缓存对象UI组件(*对象);
    }
}

// A button is stored under the plain name, the rest under name and suffix: an object Start with a
// button and an image gives the keys Start and Start_Image. Kinds the object lacks get no entry.
void 基础组件::缓存对象UI组件(engine::scene_object& 对象) {
    const std::string& N = 对象.name();
    auto 存 = [&](const std::string& 键, engine::component* c) {
        if (c) UI组件缓存.insert_or_assign(键, engine::ref<engine::component>(c));
    };
    if (auto* 按钮 = 对象.get_component<engine::button>()) {
        存(N, 按钮);
        绑定按钮(*按钮, N);
    }
    存(N + 文本键, 对象.get_component<engine::text_label>());
    存(N + 图片键, 对象.get_component<engine::image>());
    存(N + 输入框键, 对象.get_component<engine::input_field>());
    存(N + 滑动条键, 对象.get_component<engine::slider>());
    存(N + 开关键, 对象.get_component<engine::toggle>());
    存(N + 下拉框键, 对象.get_component<engine::dropdown>());
    存(N + 滚动视图键, 对象.get_component<engine::scroll_view>());
}

// The handler is looked up once, at binding; without one the click goes to 按钮点击事件 with the name.
// Both closures test a reference to the component first, because the button can outlive it.
void 基础组件::绑定按钮(engine::button& 按钮, const std::string& 名称) {
    const engine::ref<基础组件> 自己(this);
    if (按钮处理 处理 = 按钮处理器(名称)) {
        按钮.on_click.add([自己, 处理] {
            if (自己) 处理();
        });
    } else {
        按钮.on_click.add([自己, 名称] {
            if (自己) 自己->按钮点击事件(名称);
        });
    }
}

void 基础组件::缺少组件(const std::string& 对象名字, std::string_view 类型名) {
    engine::log_warning("对象 " + 对象名字 + " 上未找到 " + std::string(类型名) + " 组件");
}

// Asking for an unknown name stores it as false, so a read can grow the map; 计时 does the same with
// zero.
bool 基础组件::状态(const std::string& 状态名) { return 状态字典.try_emplace(状态名, false).first->second; }

void 基础组件::修改状态(const std::string& 状态名, bool 状态值) { 状态字典.insert_or_assign(状态名, 状态值); }

float 基础组件::计时(const std::string& 计时名) { return 计时字典.try_emplace(计时名, 0.0f).first->second; }

void 基础组件::计时增加(const std::string& 计时名, float 增加时间) {
    float& 值 = 计时字典.try_emplace(计时名, 0.0f).first->second;
    值 = 值 + 增加时间;
}

void 基础组件::修改计时(const std::string& 计时名, float 时间) { 计时字典.insert_or_assign(计时名, 时间); }

// A name absent from the cache gives a warning and null; an entry whose object has gone gives null
// without a warning.
engine::scene_object* 基础组件::获取对象(const std::string& 对象名字) {
    if (auto it = 对象缓存.find(对象名字); it != 对象缓存.end()) return it->second.get();
    engine::log_warning("未找到名为 " + 对象名字 + " 的对象");
    return nullptr;
}

void 基础组件::设置对象显隐(const std::string& 对象名字, bool 显示) {
    if (auto* o = 获取对象(对象名字)) o->set_active(显示);
}

void 基础组件::销毁对象(const std::string& 对象名字) {
    if (对象名字.empty()) {
        engine::world::current().destroy(g);
        return;
    }
    if (auto* o = 获取对象(对象名字)) {
        engine::world::current().destroy(o);
        对象缓存.erase(对象名字);
    }
}

void 基础组件::延迟销毁对象(const std::string& 对象名字, float 延迟时间) {
    auto* o = 获取对象(对象名字);
    if (!o) return;
    engine::world::current().destroy(o, 延迟时间);
    // While the application quits there is no scheduler, and the cache goes with everything else.
    行为管理* 调度 = 行为管理::单例();
    if (!调度) return;
    // The component may be destroyed before the delay is over, so the callback tests a reference
    // instead of using this directly.
    const engine::ref<基础组件> 自己(this);
    调度->延时调用(
        [自己, 对象名字] {
            if (自己) 自己->对象缓存.erase(对象名字);
        },
        延迟时间);
}

void 基础组件::设置对象位置(const std::string& 对象名字, engine::vec3 位置) {
    if (auto* o = 获取对象(对象名字)) o->get_transform().set_position(位置);
}

void 基础组件::设置对象本地位置(const std::string& 对象名字, engine::vec3 位置) {
    if (auto* o = 获取对象(对象名字)) o->get_transform().set_local_position(位置);
}

void 基础组件::设置对象旋转(const std::string& 对象名字, engine::quaternion 旋转) {
    if (auto* o = 获取对象(对象名字)) o->get_transform().set_rotation(旋转);
}

void 基础组件::设置对象本地旋转(const std::string& 对象名字, engine::quaternion 旋转) {
    if (auto* o = 获取对象(对象名字)) o->get_transform().set_local_rotation(旋转);
}

void 基础组件::设置对象欧拉角旋转(const std::string& 对象名字, engine::vec3 旋转) {
    if (auto* o = 获取对象(对象名字)) o->get_transform().set_euler_angles(旋转);
}

void 基础组件::设置对象本地欧拉角旋转(const std::string& 对象名字, engine::vec3 旋转) {
    if (auto* o = 获取对象(对象名字)) o->get_transform().set_local_euler_angles(旋转);
}

void 基础组件::设置对象缩放(const std::string& 对象名字, engine::vec3 缩放) {
    if (auto* o = 获取对象(对象名字)) o->get_transform().set_local_scale(缩放);
}

void 基础组件::设置对象统一缩放(const std::string& 对象名字, float 缩放) { 设置对象缩放(对象名字, {缩放, 缩放, 缩放}); }

// A null parent is ignored, so this cannot move an object to the scene root.
void 基础组件::设置对象父对象(const std::string& 对象名字, engine::scene_object* 父对象, bool 保持原位置) {
    auto* o = 获取对象(对象名字);
    if (o && 父对象) o->set_parent(父对象, 保持原位置);
}

engine::scene_object* 基础组件::获取父对象(const std::string& 对象名字) {
    auto* o = 获取对象(对象名字);
    return o ? o->parent() : nullptr;
}

engine::scene_object* 基础组件::获取子对象(const std::string& 对象名字) {
    auto* o = 获取对象(对象名字);
    return o ? o->child(0) : nullptr;
}

// Returns the first other child of the same parent in child order; root objects and only children
// give null.
engine::scene_object* 基础组件::获取兄弟对象(const std::string& 对象名字) {
    auto* o = 获取对象(对象名字);
    if (!o || !o->parent() || o->parent()->child_count() <= 1) return nullptr;
    for (auto* c : o->parent()->children())
        if (c != o) return c;
    return nullptr;
}

std::vector<engine::scene_object*> 基础组件::获取所有子对象(const std::string& 对象名字) {
    auto* o = 获取对象(对象名字);
    return o ? o->children() : std::vector<engine::scene_object*>{};
}

std::vector<engine::scene_object*> 基础组件::获取所有兄弟对象(const std::string& 对象名字, bool 包含自己) {
    auto* o = 获取对象(对象名字);
    std::vector<engine::scene_object*> 列表;
    if (!o || !o->parent()) return 列表;
    for (auto* c : o->parent()->children())
        if (包含自己 || c != o) 列表.push_back(c);
    return 列表;
}

// Lists the nearest parent first and the root last; null gives an empty list.
std::vector<engine::scene_object*> 基础组件::获取所有父对象(engine::scene_object* 单击对象) {
    std::vector<engine::scene_object*> 列表;
    for (auto* p = 单击对象 ? 单击对象->parent() : nullptr; p; p = p->parent()) 列表.push_back(p);
    return 列表;
}

engine::button* 基础组件::获取按钮(const std::string& 对象名字) { return 控件<engine::button>(对象名字, 对象名字); }

// The callback joins those already on the button, including one from 绑定按钮, so after repeated calls
// one click runs several. UI事件缓存 keeps just the latest.
engine::button* 基础组件::获取按钮(const std::string& 对象名字, std::function<void()> 点击回调) {
    auto* 按钮 = 获取按钮(对象名字);
    if (按钮 && 点击回调) {
        按钮->on_click.add(点击回调);
        UI事件缓存.insert_or_assign(对象名字, std::move(点击回调));
    }
    return 按钮;
}

engine::text_label* 基础组件::获取文本(const std::string& 对象名字) {
    return 控件<engine::text_label>(对象名字, 对象名字 + 文本键);
}

void 基础组件::设置文本(const std::string& 对象名字, const std::string& 内容) {
    if (auto* 文本 = 获取文本(对象名字)) 文本->text = 内容;
}

engine::image* 基础组件::获取图片(const std::string& 对象名字) {
    return 控件<engine::image>(对象名字, 对象名字 + 图片键);
}

void 基础组件::设置图片(const std::string& 对象名字, std::shared_ptr<const engine::sprite> 图片) {
    if (auto* 图 = 获取图片(对象名字)) 图->picture = std::move(图片);
}

engine::input_field* 基础组件::获取输入框(const std::string& 对象名字) {
    return 控件<engine::input_field>(对象名字, 对象名字 + 输入框键);
}

// As with buttons, each call adds a listener and replaces none; this holds for the slider, toggle
// and dropdown versions too.
engine::input_field* 基础组件::获取输入框(const std::string& 对象名字,
                                          std::function<void(const std::string&)> 值变化回调) {
    auto* 控 = 获取输入框(对象名字);
    if (控 && 值变化回调) 控->on_value_changed.add(std::move(值变化回调));
    return 控;
}

engine::slider* 基础组件::获取滑动条(const std::string& 对象名字) {
    return 控件<engine::slider>(对象名字, 对象名字 + 滑动条键);
}

engine::slider* 基础组件::获取滑动条(const std::string& 对象名字, std::function<void(float)> 值变化回调) {
    auto* 控 = 获取滑动条(对象名字);
    if (控 && 值变化回调) 控->on_value_changed.add(std::move(值变化回调));
    return 控;
}

engine::toggle* 基础组件::获取开关(const std::string& 对象名字) {
    return 控件<engine::toggle>(对象名字, 对象名字 + 开关键);
}

engine::toggle* 基础组件::获取开关(const std::string& 对象名字, std::function<void(bool)> 值变化回调) {
    auto* 控 = 获取开关(对象名字);
    if (控 && 值变化回调) 控->on_value_changed.add(std::move(值变化回调));
    return 控;
}

engine::dropdown* 基础组件::获取下拉框(const std::string& 对象名字) {
    return 控件<engine::dropdown>(对象名字, 对象名字 + 下拉框键);
}

engine::dropdown* 基础组件::获取下拉框(const std::string& 对象名字, std::function<void(int)> 值变化回调) {
    auto* 控 = 获取下拉框(对象名字);
    if (控 && 值变化回调) 控->on_value_changed.add(std::move(值变化回调));
    return 控;
}

engine::scroll_view* 基础组件::获取滚动视图(const std::string& 对象名字) {
    return 控件<engine::scroll_view>(对象名字, 对象名字 + 滚动视图键);
}

void 基础组件::设置UI锚点(const std::string& 对象名字, UI锚点 锚点位置, bool 保持位置) {
    auto* o = 获取对象(对象名字);
    if (!o) return;
    if (!o->rect()) {
        engine::log_warning("对象 " + 对象名字 + " 不是UI对象，无法设置锚点");
        return;
    }
    设置UI锚点(o->rect(), 锚点位置, 保持位置);
}

// Except for 拉伸, one point serves as both anchors and the pivot: 右上角 sets all three to (1, 1). 拉伸
// spans (0, 0) to (1, 1) with the pivot in the centre. A value outside 0 to 9 changes nothing.
void 基础组件::设置UI锚点(engine::rect_transform* 矩形变换, UI锚点 锚点位置, bool 保持位置) {
    if (!矩形变换) return;
    const auto 值 = static_cast<std::int32_t>(锚点位置);
    if (值 < 0 || 值 > 9) return;
    const engine::vec2 原位置 = 矩形变换->anchored_position;
    const engine::vec2 原尺寸 = 矩形变换->size_delta;
    if (锚点位置 == UI锚点::拉伸) {
        矩形变换->anchor_min = {0, 0};
        矩形变换->anchor_max = {1, 1};
        矩形变换->pivot = {0.5f, 0.5f};
    } else {
        const engine::vec2 点 = 锚点坐标(锚点位置);
        矩形变换->anchor_min = 矩形变换->anchor_max = 矩形变换->pivot = 点;
    }
    // Writes back the two values read above as they were; they are not converted to suit the new
    // anchors.
    if (保持位置) {
        矩形变换->anchored_position = 原位置;
        矩形变换->size_delta = 原尺寸;
    }
}
