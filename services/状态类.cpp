// The named state's text form.
#include "services/状态类.h"

#include <cstdio>

std::string 状态类::文本() const {
    char 计时[64];
    std::snprintf(计时, sizeof 计时, "%.2f", static_cast<double>(状态计时));
    std::string 结果 = 状态名;
    结果.append("：").append(开启中 ? "开启" : "关闭").append("，计时：").append(计时).append("秒");
    return 结果;
}
