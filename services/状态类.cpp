// The named state's text form.
#include "services/状态类.h"

#include "platform/float_text.h"

std::string 状态类::文本() const {
    std::string 结果 = 状态名;
    结果.append("：").append(开启中 ? "开启" : "关闭").append("，计时：").append(engine::fixed_text(状态计时, 2)).append("秒");
    return 结果;
}
