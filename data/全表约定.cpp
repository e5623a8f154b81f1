// Checking the configuration tables against what the save, the scene and the panels expect.
#include "data/全表约定.h"

#include <algorithm>
#include <array>
#include <set>

#include "data/数值.h"

namespace {

// Collects the contract violations of the loaded tables in one list instead of stopping at the
// first. 全部 runs the checks table by table, and each adds its findings through 报告, where 致命 marks
// tables that 数据::表格读取完成 refuses to start on, while other findings are only logged there. 新存档人气
// works out the popularity of a new save from the tables alone, so the customer check can run
// before a save exists. Several checks depend on the iteration order of the dictionaries, as the
// readers of those tables do.
constexpr std::array<std::string_view, 4> 员工顺序{"前台", "清洁工", "网管", "保安"};
// The ranking must reach the worst rival rank, which is also the rank below every row.
constexpr std::int32_t 最少排名行数 = 99;

class 检查 {
public:
    explicit 检查(const 配置表引用& 表) : 表_(表) {}

    std::vector<约定问题> 全部() {
        设施();
        顾客();
        游戏();
        设备();
        员工();
        排名();
        return std::move(问题_);
    }

private:
    void 报告(std::string_view 工作表, std::optional<std::int32_t> ID, std::string 描述, bool 致命 = false) {
        问题_.push_back({std::string(工作表), ID, std::move(描述), 致命});
    }

    void 设施() {
        if (表_.设施字典.empty()) {
            报告("辅助设施表", std::nullopt, "没有任何设施：大厅的贩卖机读取第一个设施", true);
            return;
        }
        // The empty table has returned above, so begin() points at a record.
        const auto& 第一个 = *表_.设施字典.begin()->second;
        if (第一个.名称 != "贩卖机")
            报告("辅助设施表", 第一个.设施ID, "第一个设施应为 贩卖机，实际为 " + 第一个.名称);
    }

    void 顾客() {
        if (表_.顾客字典.empty()) {
            报告("顾客表", std::nullopt, "没有任何顾客种类");
            return;
        }
        const std::int32_t 起始人气 = 新存档人气(表_);
        bool 有起始顾客 = false;
        bool 起始顾客有免费游戏 = false;
        for (const auto& [ID, 顾客] : 表_.顾客字典) {
            bool 有可玩游戏 = false;
            bool 有免费街机游戏 = false;
            for (const auto& [游戏ID, 游戏] : 表_.游戏字典) {
                // The limit is inclusive: a customer with 游戏需求值 50 accepts a game of popularity 50
                // but not one of 51.
                if (游戏->人气值 > 顾客->游戏需求值) continue;
                有可玩游戏 = true;
                有免费街机游戏 = 有免费街机游戏 || (游戏->游戏价格 == 0 && 游戏->游戏类型 == 1);
            }
            if (!有可玩游戏)
                报告("顾客表", ID, 顾客->顾客名称 + " 的游戏需求值 " + std::to_string(顾客->游戏需求值) + " 低于所有游戏的人气值");
            // One starting customer who accepts a free arcade game is enough; the others may want
            // something else.
            if (顾客->解锁人气 <= 起始人气) {
                有起始顾客 = true;
                起始顾客有免费游戏 = 起始顾客有免费游戏 || 有免费街机游戏;
            }
        }
        // Without a starting customer the second message would also hold, so only the cause is
        // reported.
        if (!有起始顾客)
            报告("顾客表", std::nullopt, "新存档的人气 " + std::to_string(起始人气) + " 解锁不了任何顾客种类");
        else if (!起始顾客有免费游戏)
            报告("顾客表", std::nullopt, "新存档解锁的顾客都不想玩免费的街机游戏");
    }

    void 游戏() {
        int 街机游戏数 = 0;
        for (const auto& [ID, 游戏] : 表_.游戏字典) {
            // Fatal because 初始化游戏数据 has no list for another kind and leaves the game out of the
            // save.
            if (游戏->游戏类型 < 1 || 游戏->游戏类型 > 3)
                报告("游戏表", ID, 游戏->游戏名称 + " 的游戏类型 " + std::to_string(游戏->游戏类型) + " 不是 1、2 或 3", true);
            if (游戏->游戏类型 == 1) ++街机游戏数;
        }
        // Fatal because 初始化本月热门游戏 fills its three slots from kind 1 alone, and a shorter list
        // leaves null slots.
        if (街机游戏数 < 3)
            报告("游戏表", std::nullopt,
                 "需要至少 3 个街机游戏（类型 1）作为新存档的热门游戏，实际有 " + std::to_string(街机游戏数) + " 个", true);
    }

    // The sixteen scene machines: 街机1–6, 主机1–6, vr1–4, with the kind their hall holds.
    static std::vector<std::pair<std::string, std::int32_t>> 场景设备() {
        std::vector<std::pair<std::string, std::int32_t>> 名单;
        for (int i = 1; i <= 6; ++i) 名单.emplace_back("街机" + std::to_string(i), 1);
        for (int i = 1; i <= 6; ++i) 名单.emplace_back("主机" + std::to_string(i), 2);
        for (int i = 1; i <= 4; ++i) 名单.emplace_back("vr" + std::to_string(i), 3);
        return 名单;
    }

    void 设备() {
        if (表_.设备字典.empty()) {
            报告("游戏主机升级", std::nullopt, "没有任何设备：新存档需要主机ID 1（街机1）");
            return;
        }
        const auto 名单 = 场景设备();
        std::set<std::string> 已见;
        for (const auto& [ID, 设备] : 表_.设备字典) {
            if (设备->主机类型 < 1 || 设备->主机类型 > 3)
                报告("游戏主机升级", ID, 设备->主机名称 + " 的主机类型 " + std::to_string(设备->主机类型) + " 不是 1、2 或 3", true);
            const auto 场景 = std::find_if(名单.begin(), 名单.end(), [&](const auto& e) { return e.first == 设备->主机名称; });
            // An unknown name has no expected kind, and it must not enter 已见, so the remaining
            // checks are skipped for it.
            if (场景 == 名单.end()) {
                报告("游戏主机升级", ID, "主机名称 " + 设备->主机名称 + " 不是场景中的设备（街机1–街机6、主机1–主机6、vr1–vr4）");
                continue;
            }
            if (场景->second != 设备->主机类型)
                报告("游戏主机升级", ID, 设备->主机名称 + " 的主机类型应为 " + std::to_string(场景->second) + "，实际为 " +
                                             std::to_string(设备->主机类型));
            if (!已见.insert(设备->主机名称).second) 报告("游戏主机升级", ID, "主机名称 " + 设备->主机名称 + " 重复");
        }
        for (const auto& [名称, 类型] : 名单)
            if (!已见.contains(名称)) 报告("游戏主机升级", std::nullopt, "缺少场景设备 " + 名称);
        // 初始化设备数据 raises only ID 1 to level 1, so this record decides which machine a new player
        // owns.
        const auto 一号 = 表_.设备字典.find(1);
        if (一号 == 表_.设备字典.end())
            报告("游戏主机升级", std::nullopt, "缺少主机ID 1：新存档拥有的第一台设备");
        else if (一号->second->主机名称 != "街机1")
            报告("游戏主机升级", 1, "主机ID 1 应为 街机1，实际为 " + 一号->second->主机名称);
    }

    void 员工() {
        // The save reads staff by position, 0 for the desk up to 3 for the guard. Too few leaves a
        // position without a record and is fatal; a fifth row disturbs none of the four, so it is
        // only reported.
        if (表_.员工字典.size() < 员工顺序.size())
            报告("员工表", std::nullopt,
                 "需要恰好 4 名员工（前台、清洁工、网管、保安），实际有 " + std::to_string(表_.员工字典.size()) + " 名", true);
        else if (表_.员工字典.size() > 员工顺序.size())
            报告("员工表", std::nullopt,
                 "需要恰好 4 名员工（前台、清洁工、网管、保安），实际有 " + std::to_string(表_.员工字典.size()) + " 名");
        std::size_t 位置 = 0;
        for (const auto& [ID, 员工] : 表_.员工字典) {
            if (位置 < 员工顺序.size() && 员工->员工名称 != 员工顺序[位置])
                报告("员工表", ID, "第 " + std::to_string(位置 + 1) + " 名员工应为 " + std::string(员工顺序[位置]) + "，实际为 " +
                                       员工->员工名称);
            ++位置;
        }
    }

    void 排名() {
        std::int32_t 应有ID = 1;
        const 游戏厅排名* 上一行 = nullptr;
        for (const auto& [ID, 行] : 表_.游戏厅排名字典) {
            // Counting resumes from the ID found, so a gap gives one line: for 1, 2, 5, 6 only the
            // 5 is reported, as 3 was due there.
            if (ID != 应有ID) {
                报告("游戏厅排行榜", ID, "排名ID 应从 1 起连续，此处应为 " + std::to_string(应有ID) + "，实际为 " + std::to_string(ID), true);
                应有ID = ID;
            }
            // 我的游戏厅排名 takes the first row whose value is reached. If rank 3 asked 500 and rank 4
            // asked 600, whoever reached 600 would already hold rank 3, and rank 4 could not be
            // won. Equal values pass.
            if (上一行 && 行->排名人气值 > 上一行->排名人气值)
                报告("游戏厅排行榜", ID, "排名人气值 " + std::to_string(行->排名人气值) + " 高于上一名的 " +
                                             std::to_string(上一行->排名人气值));
            上一行 = 行.get();
            ++应有ID;
        }
        if (表_.游戏厅排名字典.size() < static_cast<std::size_t>(最少排名行数))
            报告("游戏厅排行榜", std::nullopt,
                 "需要排名 1 到 " + std::to_string(最少排名行数) + "，实际只有 " + std::to_string(表_.游戏厅排名字典.size()) + " 行",
                 true);
    }

    const 配置表引用& 表_;
    std::vector<约定问题> 问题_;
};

}  // namespace

std::vector<约定问题> 检查表格约定(const 配置表引用& 表) { return 检查(表).全部(); }

// Follows the rules by which the save's constructor unlocks things and 人气() adds them up. A change
// to either has to be made here too, or the customer check judges a starting popularity no new
// save has.
std::int32_t 新存档人气(const 配置表引用& 表) {
    std::int32_t 人气 = 0;
    if (const auto 一号 = 表.设备字典.find(1); 一号 != 表.设备字典.end()) {
        // Works on a copy because the level is overwritten; the sheet may hold another one, and
        // the table record must keep it.
        设备类 副本 = *一号->second;
        副本.主机等级 = 1;
        饱和累加(人气, 副本.人气());
    }
    for (const auto& [ID, 员工] : 表.员工字典)
        if (员工->已解锁) 饱和累加(人气, 员工->员工人气);
    for (const auto& [ID, 游戏] : 表.游戏字典)
        if (游戏->游戏价格 == 0) 饱和累加(人气, 游戏->人气值);
    for (const auto& [ID, 活动] : 表.活动字典)
        if (活动->已解锁) 饱和累加(人气, 活动->活动临时人气);
    return 人气;
}
