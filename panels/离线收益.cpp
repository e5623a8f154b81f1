// The offline earnings panel.
#include "panels/离线收益.h"

#include <cmath>
#include <limits>

#include "ads/gg.h"
#include "data/游戏存档数据.h"
#include "services/方法.h"
#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

namespace {

int 整数金额(double 金额) {
    // Limited before the cast, because converting a double outside the range of int is undefined:
    // 3000000000 becomes 2147483647.
    return static_cast<int>(方法::限制范围(金额, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

离线收益::按钮处理 离线收益::按钮处理器(const std::string& 名称) {
    return 处理表<离线收益>(this, 名称,
                           {{"领取按钮", &离线收益::领取按钮},
                            {"双倍领取按钮", &离线收益::双倍领取按钮},
                            {"关闭面板", &离线收益::关闭面板}});
}

void 离线收益::onCreated() {
    菜单面板::onCreated();
    g->set_active(false);
}

void 离线收益::打开面板() {
    g->set_active(true);
    更新收益属性();
    if (游戏场景* 场景 = 当前场景()) 场景->禁用滑动(true);
}

void 离线收益::更新收益属性() {
    const 游戏存档数据& 存档 = *cd();
    // A negative difference counts as 0, and 50000 seconds away count as 43200.
    const double 秒 = 方法::限制范围(方法::计算秒数差(存档.离线时间, 存档.登录时间), 0.0, 最大离线秒数);
    // A fast arcade away for long earns more than a coin count can hold: the amounts stop at the most.
    离线收益1 = 整数金额(std::trunc(秒 * 存档.赚钱速度() / 60));
    // Doubled as a double and limited again, since twice a large int would overflow.
    离线收益2 = 整数金额(2.0 * 离线收益1);
    // For example, 5025 seconds read as 1 hour, 23 minutes and 45 seconds.
    const std::string 时长 = std::to_string(static_cast<int>(std::trunc(秒 / 3600))) + "小时" +
                             std::to_string(static_cast<int>(std::trunc(std::fmod(秒, 3600) / 60))) + "分钟" +
                             std::to_string(static_cast<int>(std::trunc(std::fmod(秒, 60)))) + "秒";
    设置文本("收益详情文本",
             "最大离线时间：12小时\n累计时间：" + 时长 + "\n累计收益：" + std::to_string(离线收益1));
    设置文本("收益文本", std::to_string(离线收益1));
    设置文本("双倍收益文本", std::to_string(离线收益2));
}

void 离线收益::领取按钮() {
    if (离线收益1 <= 0) return;
    if (游戏场景* 场景 = 当前场景()) 场景->播放音效("按钮点击");
    领取(离线收益1);
}

void 离线收益::双倍领取按钮() {
    if (离线收益2 <= 0) return;
    if (游戏场景* 场景 = 当前场景()) 场景->播放音效("按钮点击");
    gg* 广告 = gg::单例();
    if (!广告) return;
    const engine::ref<离线收益> 自己(this);
    广告->播放广告([自己] {
        // The amount is tested again after the video, because an ordinary claim may have set it to
        // 0 meanwhile.
        if (自己 && 自己->离线收益2 > 0) 自己->领取(自己->离线收益2);
    });
}

void 离线收益::领取(int 金额) {
    if (游戏场景* 场景 = 当前场景()) 场景->创建金币(g, 金额);
    离线收益1 = 离线收益2 = 0;
    设置文本("收益文本", "0");
    设置文本("双倍收益文本", "0");
    // The save's offline time must move before the recalculation below, which works from it;
    // otherwise the amounts just paid would be offered again.
    cd()->更新离线时间();
    更新收益属性();
}

void 离线收益::关闭面板() {
    if (游戏场景* 场景 = 当前场景()) {
        场景->禁用滑动(false);
        场景->播放音效("按钮关闭后退");
    }
    g->set_active(false);
}
