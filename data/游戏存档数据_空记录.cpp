// Where a save read from outside holds no record in a place the game reads one from, and which of its
// machines lost affix types. Apart from the rest of the save's code, so the save commands check a file
// without the game's tables.
#include <string>

#include "data/游戏存档数据.h"
#include "platform/ordered_map.h"

namespace {

template <class T>
std::string 空位(const std::vector<std::shared_ptr<T>>& 列表, const std::string& 名) {
    for (std::size_t i = 0; i < 列表.size(); ++i)
        if (!列表[i]) return 名 + "[" + std::to_string(i) + "]";
    return "";
}

template <class T>
std::string 空位(const engine::ordered_map<std::int32_t, std::vector<std::shared_ptr<T>>>& 字典, const std::string& 名) {
    for (const auto& [类型, 列表] : 字典)
        if (std::string 位置 = 空位(列表, 名 + "[" + std::to_string(类型) + "]"); !位置.empty()) return 位置;
    return "";
}

}  // namespace

std::string 游戏存档数据::空记录位置() const {
    for (std::string 位置 : {空位(设备字典, "设备字典"), 空位(游戏字典, "游戏字典"), 空位(设施列表, "设施列表"),
                             空位(顾客列表, "顾客列表"), 空位(活动列表, "活动列表"), 空位(员工列表, "员工列表")})
        if (!位置.empty()) return 位置;
    return "";
}

std::vector<std::string> 游戏存档数据::缺少词条的设备() const {
    std::vector<std::string> 说明;
    for (const auto& [类型, 列表] : 设备字典) {
        for (const auto& 设备 : 列表) {
            if (!设备) continue;
            std::string 名单;
            for (词条类型 缺少 : 设备->缺少词条()) 名单 += (名单.empty() ? "" : "、") + 词条类型名称(缺少);
            if (!名单.empty())
                说明.push_back("设备 " + 设备->主机名称 + "（主机ID " + std::to_string(设备->主机ID) + "）缺少词条 " + 名单);
        }
    }
    return 说明;
}
