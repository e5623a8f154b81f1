// The game shop: its cards by kind and the selection box.
#include "panels/购买游戏.h"

#include <string>

#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "data/游戏类.h"
#include "panels/商店卡片.h"

namespace {

const char* 类型文本(int 游戏类型) {
    if (游戏类型 == 1) return "街机游戏";
    if (游戏类型 == 2) return "主机游戏";
    return "VR游戏";
}

}  // namespace

void 购买游戏::onCreated() {
    商店面板::onCreated();
    // Registers the panel in the shared data object, through which code outside the panel can
    // reach it.
    数据::单例()->购买游戏 = this;
}

// Every opening starts without a highlighted card; the selected record itself stays.
void 购买游戏::填充卡片() {
    设置对象显隐("选中游戏名称", false);
    // The old highlight is switched off before the reference is dropped, since nothing here could
    // reach it afterwards.
    if (engine::scene_object* 旧图 = 选中图片.get()) 旧图->set_active(false);
    选中图片 = nullptr;
    for (const auto& [类型, 列表] : cd()->游戏字典)
        填充<游戏商品卡片>(列表, [](const 游戏类& 记录) { return std::to_string(记录.游戏ID); });
}

void 购买游戏::更新选中游戏(std::shared_ptr<游戏类> 游戏数据, engine::scene_object* 新选中图片) {
    选中游戏数据 = std::move(游戏数据);
    // A second tap on the highlighted card ends here with nothing selected and placeholder labels.
    // A null picture never counts as a second tap, so 游戏数据 must then be non-null for the
    // dereference at the end.
    if (新选中图片 && 新选中图片 == 选中图片.get()) {
        新选中图片->set_active(false);
        选中图片 = nullptr;
        选中游戏数据 = nullptr;
        设置对象显隐("选中游戏名称", false);
        设置文本("类型文本", "类型");
        设置文本("解锁度文本", "解锁度");
        return;
    }
    if (engine::scene_object* 旧图 = 选中图片.get()) 旧图->set_active(false);
    选中图片 = 新选中图片;
    if (新选中图片) 新选中图片->set_active(true);
    设置对象显隐("选中游戏名称", true);
    显示选中游戏(*选中游戏数据);
}

void 购买游戏::更新选中游戏UI(const std::shared_ptr<游戏类>& 游戏数据) {
    // Compares pointers, not IDs: only the very record that is selected refreshes the labels.
    if (游戏数据 && 游戏数据 == 选中游戏数据) 显示选中游戏(*游戏数据);
}

void 购买游戏::显示选中游戏(const 游戏类& 游戏) {
    设置文本("选中游戏文本", 游戏.游戏名称);
    设置文本("类型文本", 类型文本(游戏.游戏类型));
    设置文本("解锁度文本", 游戏.已解锁 ? "已解锁" : "未解锁");
}
