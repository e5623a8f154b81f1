// Counting served and angry customers at the desk, and writing the sim's JSON line.
#include "app/sim_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/员工类.h"
#include "data/活动类.h"
#include "data/游戏存档数据.h"
#include "data/游戏类.h"
#include "data/设施类.h"
#include "data/设备类.h"
#include "platform/log.h"
#include "services/存档格式.h"
#include "simulation/游戏场景.h"
#include "simulation/场景设备.h"
#include "simulation/顾客.h"

namespace arcade {

// Feeds two counters from the running game and turns their totals into the report line. Both
// compare what they see now with what they kept from the previous look, so they need a look after
// each frame and miss whatever comes and goes in between. At the desk, the customer already
// watched is judged before a new one takes their place; for purchases, a whole snapshot of the
// save's holdings is kept. The report then combines these totals with values and a hash read from
// the save itself.
void visit_counter::look(const 游戏场景& scene) {
    judge();
    const engine::ref<顾客>& at_desk = scene.当前等待上机顾客;
    // An empty desk leaves watched_ alone, so a customer who has just left can still be judged on
    // later frames.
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
    // A customer with neither a machine nor anger stays unjudged and is tried again at the next
    // look. The machine is tested first, so one who has both counts as served.
    if (customer->上机设备) {
        ++served_;
        judged_ = true;
    } else if (customer->生气) {
        ++angry_;
        judged_ = true;
    }
}

purchase_counter::owned purchase_counter::count(const 游戏存档数据& save) {
    owned now;
    for (const auto& [kind, machines] : save.设备字典)
        for (const auto& machine : machines) now.machine_levels += machine->主机等级;
    for (const auto& [kind, games] : save.游戏字典)
        for (const auto& game : games) now.games += game->已解锁 ? 1 : 0;
    for (const auto& facility : save.设施列表) now.facilities += facility->已解锁 ? 1 : 0;
    for (const auto& member : save.员工列表) now.staff += member->已解锁 ? 1 : 0;
    // Kept one by one, not summed: one activity ending as another starts would leave a sum
    // unchanged and hide the new run.
    for (const auto& activity : save.活动列表) now.activities_running.push_back(activity->已解锁);
    now.console_hall = save.主机房已解锁;
    now.vr_hall = save.vr房已解锁;
    return now;
}

// What the save held at the start (the free games, machine 1, a loaded save's progress) is not bought.
void purchase_counter::look(const 游戏存档数据& save, double game_seconds) {
    owned now = count(save);
    // The first look has nothing to compare with and only stores the baseline.
    if (last_) {
        const owned& was = *last_;
        // Counts rises only: 5 to 7 gives 2, 7 to 5 gives 0.
        const auto more = [](auto after, auto before) { return after > before ? static_cast<int>(after - before) : 0; };
        const int levels = more(now.machine_levels, was.machine_levels);
        if (levels > 0 && !first_upgrade_s_) first_upgrade_s_ = game_seconds;
        purchases_ += levels + more(now.games, was.games) + more(now.facilities, was.facilities) +
                      more(now.staff, was.staff);
        // Only a change from stopped to running counts, so each new run of the same activity is
        // another purchase.
        for (std::size_t i = 0; i < now.activities_running.size() && i < was.activities_running.size(); ++i)
            purchases_ += now.activities_running[i] && !was.activities_running[i] ? 1 : 0;
        if (now.console_hall && !was.console_hall) {
            ++purchases_;
            console_hall_s_ = game_seconds;
        }
        if (now.vr_hall && !was.vr_hall) {
            ++purchases_;
            vr_hall_s_ = game_seconds;
        }
    }
    // Must come last: was refers to the snapshot replaced here.
    last_ = std::move(now);
}

std::string fnv1a_hex(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Unsigned, because a negative char would sign-extend and flip the hash's upper bits too.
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
    // A failed write is logged but does not stop the run; whatever bytes came back are still
    // returned and hashed.
    if (!written.成功()) engine::log_error("state_hash: the save cannot be written in its file format: " + written.错误);
    return {written.字节.begin(), written.字节.end()};
}

std::string state_hash(const 游戏存档数据& save) { return fnv1a_hex(serialized_save(save)); }

namespace {

nlohmann::ordered_json seconds_or_null(const std::optional<double>& seconds) {
    return seconds ? nlohmann::ordered_json(*seconds) : nlohmann::ordered_json(nullptr);
}

// Of the customers the desk saw decided, the share that left angrily; none before the first.
nlohmann::ordered_json angry_share(const sim_result& result) {
    const int decided = result.customers_served + result.customers_angry;
    if (decided == 0) return nullptr;
    // Rounded to four decimals: 1 angry of 3 decided gives 3333.33, then 3333, then 0.3333.
    return std::round(10000.0 * result.customers_angry / decided) / 10000.0;
}

}  // namespace

std::string report_line(const sim_result& result, const 游戏存档数据& save) {
    int machines_unlocked = 0;
    for (const auto& [kind, machines] : save.设备字典)
        for (const auto& machine : machines) machines_unlocked += machine->主机等级 > 0 ? 1 : 0;
    const int halls_unlocked = 1 + (save.vr房已解锁 ? 1 : 0) + (save.主机房已解锁 ? 1 : 0);
    const std::string hash = state_hash(save);  // before the error count it may raise
    // The ordered type keeps the keys as written here; plain json would sort them by name.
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
        {"state_hash", hash},
        {"purchases", result.bought.purchases()},
        {"first_upgrade_s", seconds_or_null(result.bought.first_upgrade_s())},
        {"console_hall_s", seconds_or_null(result.bought.console_hall_s())},
        {"vr_hall_s", seconds_or_null(result.bought.vr_hall_s())},
        {"angry_share", angry_share(result)},
    };
    // Without an offline amount the key is left out, unlike the times above, which become null.
    if (result.offline_earnings) line["offline_earnings"] = *result.offline_earnings;
    return line.dump();
}

}  // namespace arcade
