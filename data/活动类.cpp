// Starting an activity and its countdown text.
#include "data/活动类.h"

#include "services/方法.h"

void 活动类::开启活动() {
    已解锁 = true;
    倒计时 = static_cast<float>(持续时间);
}

std::string 活动类::倒计时文本() const { return 方法::秒数转时间格式(倒计时); }
