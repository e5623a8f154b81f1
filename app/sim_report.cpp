// Counting served and angry customers at the desk, and writing the sim's JSON line.
#include "app/sim_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/游戏存档数据.h"
#include "platform/log.h"
#include "services/存档格式.h"
#include "simulation/游戏场景.h"
#include "simulation/场景设备.h"
#include "simulation/顾客.h"

namespace arcade {

void visit_counter::look(const 游戏场景& scene) {
    judge();
    const engine::ref<顾客>& at_desk = scene.当前等待上机顾客;
    if (at_desk && at_desk != watched_) {
        watched_ = at_desk;
        judged_ = false;
        judge();
    }
}

// A served customer has left the slot by the time we look, so the last one watched is judged first.
void visit_counter::judge() {
    const 顾客* customer = watched_.get();
    if (!customer || judged_) return;
    if (customer->上机设备) {
        ++served_;
        judged_ = true;
    } else if (customer->生气) {
        ++angry_;
        judged_ = true;
    }
}

std::string fnv1a_hex(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string serialized_save(const 游戏存档数据& save) {
    const 存档格式::写入结果 written = 存档格式::写入(save);
    if (!written.成功()) engine::log_error("state_hash: the save cannot be written in its file format: " + written.错误);
    return {written.字节.begin(), written.字节.end()};
}

std::string report_line(const sim_result& result, const 游戏存档数据& save) {
    int machines_unlocked = 0;
    for (const auto& [kind, machines] : save.设备字典)
        for (const auto& machine : machines) machines_unlocked += machine->主机等级 > 0 ? 1 : 0;
    const int halls_unlocked = 1 + (save.vr房已解锁 ? 1 : 0) + (save.主机房已解锁 ? 1 : 0);
    const std::string state_hash = fnv1a_hex(serialized_save(save));  // before the error count it may raise
    nlohmann::ordered_json line = {
        {"game_seconds", result.game_seconds},
        {"frames", result.frames},
        {"wall_ms", std::llround(result.wall_ms)},
        {"coins", save.钱},
        {"popularity", save.人气()},
        {"earning_speed", save.赚钱速度()},
        {"customers_served", result.customers_served},
        {"customers_angry", result.customers_angry},
        {"rank", save.我的游戏厅排名()->排名ID},
        {"machines_unlocked", machines_unlocked},
        {"halls_unlocked", halls_unlocked},
        {"errors", engine::log_error_count()},
        {"state_hash", state_hash},
    };
    if (result.offline_earnings) line["offline_earnings"] = *result.offline_earnings;
    return line.dump();
}

}  // namespace arcade
