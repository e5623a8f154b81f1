// The table of 事件 and the lock that serialises its changes. Triggers take the lock only to fetch
// the current chain and call it after letting go, so callbacks may add and remove freely.
#include "framework/事件.h"

#include <mutex>
#include <unordered_map>

#include "platform/log.h"

struct 事件::表 {
    std::mutex 锁对象;
    std::unordered_map<std::string, 链指针> 事件字典;
};

事件::表& 事件::事件表() {
    static 表 t;
    return t;
}

void 事件::修改链(const std::string& 事件名, const 链修改& 修改) {
    auto& t = 事件表();
    std::lock_guard lock(t.锁对象);
    const auto found = t.事件字典.find(事件名);
    const 链指针 旧链 = found == t.事件字典.end() ? nullptr : found->second;
    const std::optional<链指针> 新链 = 修改(旧链);
    if (!新链) return;
    if (*新链) t.事件字典[事件名] = *新链;
    else if (found != t.事件字典.end()) t.事件字典.erase(found);
}

事件::链指针 事件::读取链(const std::string& 事件名) {
    auto& t = 事件表();
    std::lock_guard lock(t.锁对象);
    const auto found = t.事件字典.find(事件名);
    return found == t.事件字典.end() ? nullptr : found->second;
}

std::optional<事件::链指针> 事件::类型不匹配(const std::string& 事件名) {
    engine::log_error("事件 " + 事件名 + " 的委托类型不匹配");
    return std::nullopt;
}

void 事件::清空所有事件() {
    auto& t = 事件表();
    std::lock_guard lock(t.锁对象);
    t.事件字典.clear();
}

bool 事件::事件是否存在(const std::string& 事件名) { return 读取链(事件名) != nullptr; }
