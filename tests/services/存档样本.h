// Saves to test, fuzz and time the save format with: a late-game save with every kind of content,
// and the NRBF oracle's own sample graph in our record types; and where the oracle lives.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/游戏存档数据.h"
#include "platform/date_time.h"

namespace 存档样本 {

// The .NET peer's folder (Oracle.cs, game.nrbf, game.txt): $ARCADE_NRBF_ORACLE, else the shared
// folder beside the checkout, else /work/shared where CI keeps it; empty when none has it.
inline std::filesystem::path 神谕目录() {
    if (const char* env = std::getenv("ARCADE_NRBF_ORACLE"); env && *env) return env;
    const std::filesystem::path 候选[] = {
        std::filesystem::path(ARCADE_SOURCE_DIR).parent_path() / "shared" / "reference" / "nrbf-oracle",
        "/work/shared/reference/nrbf-oracle"};
    // Oracle.cs is the marker, and the first candidate that has it wins, so a checkout's sibling
    // folder is preferred to the CI one.
    for (const auto& 目录 : 候选)
        if (std::filesystem::exists(目录 / "Oracle.cs")) return 目录;
    return {};
}

// The result of from_civil is dereferenced without a check, so the arguments must form a real
// calendar date and time. The kind is local, which the round-trip test checks on 登录时间.
inline engine::date_time 本地时间(int 年, int 月, int 日, int 时, int 分, int 秒, int 毫秒 = 0) {
    return *engine::date_time::from_civil({年, 月, 日, 时, 分, 秒, 毫秒}, engine::date_kind::local);
}

// The constructor takes only the kind and the value; the other three fields are assigned
// afterwards. Mind the order at call sites: level comes before value, and quality after it.
inline 设备词条 词条(词条类型 类型, std::int32_t 等级, float 数值, std::int32_t 品质等级, std::string 颜色) {
    设备词条 e(类型, 数值);
    e.等级 = 等级;
    e.品质等级 = 品质等级;
    e.词条颜色 = std::move(颜色);
    return e;
}

// Returns a shared record, so that one game can sit both in a kind's game list and in the hot list
// as the same object.
inline std::shared_ptr<游戏类> 游戏(std::int32_t ID, std::string 名称, std::int32_t 类型, std::int32_t 价格,
                                    std::int32_t 人气值, bool 已解锁) {
    auto g = std::make_shared<游戏类>();
    g->游戏ID = ID;
    g->游戏名称 = std::move(名称);
    g->游戏类型 = 类型;
    g->游戏价格 = 价格;
    g->人气值 = 人气值;
    g->已解锁 = 已解锁;
    return g;
}

// Sixteen machines up to level 50, every affix raised, offers pending on half of them; running
// activities and both spawn boosts; hot games from two kinds, shared with the game lists.
inline std::shared_ptr<游戏存档数据> 晚期存档() {
    auto s = std::make_shared<游戏存档数据>();
    s->存档ID = "游戏存档";
    s->存档名称 = "游戏存档_2024-01-15 09:30:00";
    s->创建时间 = 本地时间(2024, 1, 15, 9, 30, 0);
    s->最后保存时间 = 本地时间(2024, 6, 1, 20, 5, 30, 250);
    s->新存档 = false;
    // Close to the top of a 32-bit int, 2,147,483,647, so little can be added here before it
    // overflows.
    s->钱 = 2'000'000'000;
    s->基础人气 = 0;
    const char* 颜色[] = {"FFFFFF", "1EFF00", "0070DD", "A335EE", "FF8000", "E6CC80"};
    std::int32_t 主机ID = 1;
    // 主机ID is declared outside both loops and keeps counting across the kinds: kind 1 gets IDs 1
    // to 8, kind 2 gets 9 to 12 and kind 3 gets 13 to 16. The names restart at 1 for each kind.
    for (const auto& [类型, 台数] : {std::pair{1, 8}, std::pair{2, 4}, std::pair{3, 4}}) {
        auto& 列表 = s->设备字典[类型];
        for (int i = 0; i < 台数; ++i, ++主机ID) {
            auto m = std::make_shared<设备类>();
            m->主机ID = 主机ID;
            m->主机名称 = (类型 == 1 ? "街机" : 类型 == 2 ? "主机" : "vr") + std::to_string(i + 1);
            m->主机类型 = 类型;
            // Levels fall by 3 per machine, from 50 for ID 1 to 5 for ID 16. More than 17 machines
            // would take the level below zero.
            m->主机等级 = 50 - 3 * (主机ID - 1);
            m->解锁价格 = 500 * 主机ID * 主机ID;
            m->基础升级价格 = 100 * 主机ID;
            m->每级增加倍率 = 1.05f + 0.01f * static_cast<float>(主机ID);
            m->基础赚速 = 10 * 主机ID;
            m->基础人气 = 5 * 主机ID;
            m->升级次数 = 主机ID % 2;
            // Raises the affixes a new machine already holds instead of adding any. On machine 1,
            // at level 50, the affix whose kind has value 0 gets level 25 and value 0.05 * 25 +
            // 0.001 = 1.251.
            for (auto& [t, e] : m->词条字典) {
                const auto k = static_cast<std::int32_t>(t);
                e.等级 = m->主机等级 / 2 + k;
                e.数值 = 0.05f * static_cast<float>(e.等级) + 0.001f * static_cast<float>(主机ID);
            }
            // Odd IDs get an offer, which makes eight of the sixteen. Machine 1 is among them, and
            // tests that reach into the first machine's offer array depend on that.
            if (主机ID % 2 == 1) {
                m->当前可选词条数组 = std::make_shared<std::vector<设备词条>>();
                // The step of 3 modulo 8 keeps the three kinds of one offer distinct: machine 1 is
                // offered kinds 1, 4 and 7, machine 15 kinds 7, 2 and 5.
                for (int k = 0; k < 3; ++k)
                    m->当前可选词条数组->push_back(词条(static_cast<词条类型>((主机ID + 3 * k) % 8), 0,
                                                        0.01f * static_cast<float>(主机ID + k), k + 1, 颜色[(主机ID + k) % 6]));
                m->有可选词条 = true;
            }
            列表.push_back(std::move(m));
        }
    }
    std::int32_t 游戏ID = 1;
    for (const auto& [类型, 款数] : {std::pair{1, 10}, std::pair{2, 6}, std::pair{3, 6}}) {
        auto& 列表 = s->游戏字典[类型];
        // 游戏ID also runs on across the kinds: 1 to 10, 11 to 16, then 17 to 22. The first game of
        // each kind is free and the first four are unlocked.
        for (int i = 0; i < 款数; ++i, ++游戏ID)
            列表.push_back(游戏(游戏ID, "游戏" + std::to_string(游戏ID), 类型, i == 0 ? 0 : 300 * 游戏ID, 8 * 游戏ID, i < 4));
    }
    for (int i = 1; i <= 6; ++i) {
        auto f = std::make_shared<设施类>();
        f->设施ID = i;
        f->名称 = "设施" + std::to_string(i);
        f->设施价格 = 2000 * i;
        f->设施赚速 = 15 * i;
        f->已解锁 = i <= 4;
        s->设施列表.push_back(std::move(f));
    }
    for (int i = 1; i <= 8; ++i) {
        auto c = std::make_shared<顾客类>();
        c->顾客id = i;
        c->顾客名称 = "顾客" + std::to_string(i);
        // Gives 0 for the first customer, then 200, 600 and so on up to 5600 for the eighth.
        c->解锁人气 = 100 * (i - 1) * i;
        // The line break and the quotes put characters into the text that a JSON form has to
        // escape. The quick-reader test searches the written bytes for the first customer's
        // sentence, so rewording it here means changing it there.
        c->顾客介绍 = "喜欢玩游戏的第" + std::to_string(i) + "种人\n\"常客\"";
        c->单次收益 = 10 * i;
        c->游戏需求值 = 40 * i;
        s->顾客列表.push_back(std::move(c));
    }
    for (int i = 1; i <= 5; ++i) {
        auto a = std::make_shared<活动类>();
        a->活动ID = i;
        a->活动名称 = "活动" + std::to_string(i);
        a->活动赚速增益 = 1.0f + 0.1f * static_cast<float>(i);
        a->活动临时人气 = 50 * i;
        a->举办价格 = 5000 * i;
        a->持续时间 = 300 * i;
        a->已解锁 = i % 2 == 1;
        // Only the running activities, 1, 3 and 5, have time left: 123.5, 370.5 and 617.5.
        a->倒计时 = a->已解锁 ? 123.5f * static_cast<float>(i) : 0;
        s->活动列表.push_back(std::move(a));
    }
    const char* 员工名[] = {"前台", "清洁工", "网管", "保安"};
    for (int i = 0; i < 4; ++i) {
        auto e = std::make_shared<员工类>();
        e->员工ID = i + 1;
        e->员工名称 = 员工名[i];
        e->员工类型 = i + 1;
        e->员工人气 = 30 * (i + 1);
        e->雇佣价格 = 10000 * (i + 1);
        e->已解锁 = true;
        s->员工列表.push_back(std::move(e));
    }
    // These are the pointers held by 游戏字典, not copies, so the lists must be filled first. They are
    // the games with IDs 7, 19 and 1; the sharing tests look them up by the same indices.
    s->本月热门游戏 = std::make_shared<std::vector<std::shared_ptr<游戏类>>>(std::vector{
        s->游戏字典[1][6], s->游戏字典[3][2], s->游戏字典[1][0]});
    // Also the list's own record, so the stream has to refer to one activity from two places.
    s->当前活动 = s->活动列表[0];
    s->游戏厅全国排名 = {{1, "简单游戏厅"},  {2, "烤肠游戏厅"}, {3, "蛋糕游戏厅"}, {4, "丧尸游戏厅"},
                         {10, "咩咩游戏厅"}, {50, "咕咕游戏厅"}, {99, "呱呱游戏厅"}};
    s->登录时间 = 本地时间(2024, 6, 2, 8, 0, 0);
    // One millisecond before the login time, so the milliseconds have to survive for the two to
    // keep their distance.
    s->离线时间 = 本地时间(2024, 6, 2, 7, 59, 59, 999);
    s->前台待领取收益 = 98765;
    s->自动拾取网费 = true;
    s->临时加倍顾客刷新速度 = true;
    s->临时加倍顾客刷新倒计时 = 87.25f;
    s->永久加倍顾客刷新速度 = true;
    s->当前年份 = 7;
    s->当前月份 = 8;
    s->月份计时器 = 61.5f;
    s->月份持续时间 = 180;
    s->本月事件可领取 = false;
    s->本月可额外刷新顾客 = true;
    s->当前网费倍率 = 3.7;
    s->刷新额外顾客倒计时 = 2.5f;
    s->主机房已解锁 = true;
    s->vr房已解锁 = true;
    return s;
}

// The oracle's Samples.Game() in our records. Where the oracle holds null our records hold a value:
// a null offer slot reads as an unrolled affix, a null text as empty text.
inline std::shared_ptr<游戏存档数据> 神谕样本存档() {
    auto s = std::make_shared<游戏存档数据>();
    auto 机 = [](std::int32_t ID, std::int32_t 等级, std::string 名称, std::int32_t 类型, std::int32_t 解锁价格,
                std::int32_t 升级价格, float 倍率, std::int32_t 赚速, std::int32_t 人气, std::int32_t 次数) {
        auto m = std::make_shared<设备类>();
        m->主机ID = ID;
        m->主机等级 = 等级;
        m->主机名称 = std::move(名称);
        m->主机类型 = 类型;
        m->解锁价格 = 解锁价格;
        m->基础升级价格 = 升级价格;
        m->每级增加倍率 = 倍率;
        m->基础赚速 = 赚速;
        m->基础人气 = 人气;
        m->升级次数 = 次数;
        // Drops the affixes a new machine starts with, so that a machine holds only those assigned
        // below; 机2 is assigned none and keeps an empty dictionary.
        m->词条字典 = {};
        return m;
    };
    auto 机1 = 机(101, 3, "街机一号", 1, 0, 100, 1.15f, 10, 5, 2);
    机1->词条字典 = {{词条类型::外设, 词条(词条类型::外设, 1, 0.5f, 1, "#FFFFFF")},
                    {词条类型::灯光, 词条(词条类型::灯光, 3, 1.15f, 3, "#FFD700")}};
    // The default affix in the middle is the oracle's null slot. The value 1/3 has no exact float
    // form, so it shows up rounding on the way through a format.
    机1->当前可选词条数组 = std::make_shared<std::vector<设备词条>>(std::vector{
        词条(词条类型::配置, 2, 0.1f, 2, "#FFFFFF"), 设备词条{}, 词条(词条类型::上头率, 1, 1.0f / 3.0f, 4, "")});
    机1->有可选词条 = true;
    auto 机2 = 机(102, 1, "街机二号", 1, 500, 150, 1.2f, 12, 6, 0);
    auto 机3 = 机(201, 2, "体感主机", 2, 3000, 800, 1.3f, 40, 20, 1);
    机3->词条字典 = {{词条类型::沉浸感, 词条(词条类型::沉浸感, 2, 2.5f, 2, "#00FF00")},
                    {词条类型::服务, 词条(词条类型::服务, 1, -0.75f, 1, "")},
                    {词条类型::装饰, 词条(词条类型::装饰, 5, 100.0f, 5, "#FF0000")}};
    // Three default affixes, standing for an array whose slots are all null. 有可选词条 is not set
    // here, unlike on 机1.
    机3->当前可选词条数组 = std::make_shared<std::vector<设备词条>>(3);

    auto g1 = 游戏(1001, "像素赛车", 1, 0, 10, true);
    auto g2 = 游戏(1002, "太空射击", 1, 200, 15, true);
    auto g3 = 游戏(1003, "功夫对决", 1, 800, 30, false);
    auto g4 = 游戏(1004, "泡泡消除", 1, 1500, 45, false);
    auto g5 = 游戏(1005, "极速飞艇", 1, 2500, 60, false);
    auto g6 = 游戏(2001, "虚拟冒险", 2, 5000, 90, true);

    s->存档ID = "游戏存档";
    s->存档名称 = "";
    s->创建时间 = 本地时间(2024, 1, 15, 9, 30, 0);
    s->最后保存时间 = 本地时间(2024, 6, 1, 20, 5, 30, 250);
    s->存档类型 = 1;
    s->新存档 = false;
    s->钱 = 123456;
    // Kind 3 is present with an empty list, which is not the same as having no entry for the kind.
    s->设备字典 = {{1, {机1, 机2}}, {2, {机3}}, {3, {}}};
    s->游戏字典 = {{1, {g1, g2, g3, g4, g5}}, {2, {g6}}};
    // Shares g3, g1 and g6 with the lists above, in an order and across kinds that differ from
    // theirs.
    s->本月热门游戏 = std::make_shared<std::vector<std::shared_ptr<游戏类>>>(std::vector{g3, g1, g6});
    s->游戏厅全国排名 = {{1, "星光游戏厅"}, {2, "街机一号"}, {10, ""}, {99, ""}};
    s->登录时间 = 本地时间(2024, 6, 2, 8, 0, 0);
    s->当前网费倍率 = 1.1;
    return s;
}

// Saves whose streams exercise the writer's rules: shared records, the same string twice in a row,
// null and empty containers, nulls inside a list, empty and full dictionaries, padding past a
// list's count.
inline std::vector<std::pair<std::string, std::shared_ptr<游戏存档数据>>> 各种存档() {
    // The names label test failures, and the mutation test also compares against "defaults" to
    // choose how many positions to change, so renaming that one alters its coverage.
    std::vector<std::pair<std::string, std::shared_ptr<游戏存档数据>>> 存档{
        {"late game", 晚期存档()},
        {"oracle sample", 神谕样本存档()},
        {"defaults", std::make_shared<游戏存档数据>()}};
    // A second call builds separate records, so the edits below leave the "late game" entry as it
    // was.
    auto 稀疏 = 晚期存档();
    // Puts two nulls in a row between the first and second machines, growing the list from 8 to
    // 10. Index 0 is still machine 1, which the offer edit below relies on.
    稀疏->设备字典[1].insert(稀疏->设备字典[1].begin() + 1, 2, nullptr);
    稀疏->设备字典[2].push_back(nullptr);
    // Empties the list but keeps key 3 in the dictionary.
    稀疏->设备字典[3].clear();
    稀疏->游戏厅全国排名.clear();
    稀疏->本月热门游戏->push_back(nullptr);
    稀疏->当前活动 = nullptr;
    稀疏->存档名称 = 稀疏->存档ID;
    // One customer record now appears twice within a single list.
    稀疏->顾客列表.push_back(稀疏->顾客列表.at(0));
    // An offer array that exists but has no elements, as opposed to a null one.
    稀疏->设备字典[1][0]->当前可选词条数组 = std::make_shared<std::vector<设备词条>>();
    存档.emplace_back("sparse", 稀疏);
    return 存档;
}

}  // namespace 存档样本
