// What `arcade sim` reports: the visits it counted while the game ran and the one JSON line built
// from them and the final save.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"

class 游戏场景;
class 游戏存档数据;
class 顾客;

namespace arcade {

// Watches the front desk after every frame: a customer who leaves it for a machine was served, one
// who turns angry there was not. Each customer counts once.
class visit_counter {
public:
    void look(const 游戏场景& scene);
    int served() const { return served_; }
    int angry() const { return angry_; }

private:
    void judge();
    engine::ref<顾客> watched_;
    bool judged_ = false;
    int served_ = 0;
    int angry_ = 0;
};

// Watches the save after every frame for what the player bought: machine levels (unlocks included),
// games, facilities, staff, activity runs and halls, and when the first upgrade and each hall came.
class purchase_counter {
public:
    void look(const 游戏存档数据& save, double game_seconds);
    int purchases() const { return purchases_; }
    std::optional<double> first_upgrade_s() const { return first_upgrade_s_; }
    std::optional<double> console_hall_s() const { return console_hall_s_; }
    std::optional<double> vr_hall_s() const { return vr_hall_s_; }

private:
    struct owned {
        long long machine_levels = 0;
        int games = 0, facilities = 0, staff = 0;
        std::vector<bool> activities_running;
        bool console_hall = false, vr_hall = false;
    };
    static owned count(const 游戏存档数据& save);
    std::optional<owned> last_;
    int purchases_ = 0;
    std::optional<double> first_upgrade_s_, console_hall_s_, vr_hall_s_;
};

struct sim_result {
    double game_seconds = 0;
    std::uint64_t frames = 0;
    double wall_ms = 0;
    int customers_served = 0;
    int customers_angry = 0;
    purchase_counter bought;
    // What the offline panel offered on entry, at the single rate (with --fast-forward-offline).
    std::optional<int> offline_earnings;
};

// 64-bit FNV-1a of the bytes, as 16 hex digits.
std::string fnv1a_hex(const std::string& bytes);

// The save as the state hash sees it: the bytes its save file would hold (MS-NRBF).
std::string serialized_save(const 游戏存档数据& save);

// The state hash of the report (and of recorded runs): fnv1a_hex of the serialized save.
std::string state_hash(const 游戏存档数据& save);

std::string report_line(const sim_result& result, const 游戏存档数据& save);

}  // namespace arcade
