// The running scene controller, through the data singleton.
#include "simulation/当前场景.h"

#include "data/数据.h"
#include "simulation/游戏场景.h"

游戏场景* 当前场景() {
    数据* 表 = 数据::单例();
    return 表 ? 表->游戏场景.get() : nullptr;
}
