// Whether a customer kind comes yet: read from the current save's popularity each time.
#include "data/顾客类.h"

#include "data/数据.h"
#include "data/游戏存档数据.h"

bool 顾客类::已解锁() const {
    const 数据* 表 = 数据::单例();
    const 游戏存档数据* 存档 = 表 ? 表->存档数据.get() : nullptr;
    return 存档 && 存档->人气() >= 解锁人气;
}
