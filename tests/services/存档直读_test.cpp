// The quick way of reading saves against the bounded one it stands in for: it reads every stream
// the writer makes, and on any other stream — mutated saves, the fuzz corpus, the .NET peer's — it
// either gives up or gives exactly the records the bounded way gives. It never gives a record where
// the bounded way refuses, and what 读取 answers is always the bounded way's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "services/存档格式.h"
#include "services/存档样本.h"
#include "services/游戏设置数据.h"

namespace {

namespace fs = std::filesystem;
using 字节串 = std::vector<std::uint8_t>;

template <class T>
字节串 写(const T& 记录) {
    const 存档格式::写入结果 结果 = 存档格式::写入(记录);
    EXPECT_TRUE(结果.成功()) << 结果.错误;
    return 结果.字节;
}

// Both ways on one stream; true when the quick way read it.
template <class T>
bool 两种读法一致(std::span<const std::uint8_t> 字节, const std::string& 名称) {
    const auto 快 = 存档格式::直接读取<T>(字节);
    std::string 错误;
    const auto 慢 = 存档格式::经图读取<T>(字节, 错误);
    std::string 总错误;
    const auto 总 = 存档格式::读取<T>(字节, 总错误);
    EXPECT_EQ(总 != nullptr, 慢 != nullptr) << 名称;
    EXPECT_EQ(总错误, 错误) << 名称;
    if (!快) return false;
    EXPECT_TRUE(慢) << 名称 << ": the quick way read a stream the bounded way refuses: " << 错误;
    if (!慢) return true;
    const 存档格式::写入结果 快写 = 存档格式::写入(*快), 慢写 = 存档格式::写入(*慢);
    EXPECT_EQ(快写.错误, 慢写.错误) << 名称;
    EXPECT_TRUE(快写.字节 == 慢写.字节) << 名称 << ": the two ways give other records";
    return true;
}

struct 计数 {
    int 读了 = 0, 放弃 = 0;
};

// Every byte changed three ways (one bit, the top bit, all bits), at most `最多` positions spread
// over the stream, and the stream cut at as many places.
template <class T>
计数 变异比较(const 字节串& 原, const std::string& 名称, std::size_t 最多) {
    计数 数;
    const std::size_t 步 = std::max<std::size_t>(1, 原.size() / 最多);
    字节串 变 = 原;
    for (std::size_t i = 0; i < 原.size(); i += 步) {
        for (const std::uint8_t 掩 : {0x01, 0x80, 0xFF}) {
            变[i] = static_cast<std::uint8_t>(原[i] ^ 掩);
            (两种读法一致<T>(变, 名称 + " byte " + std::to_string(i) + " ^ " + std::to_string(掩)) ? 数.读了 : 数.放弃)++;
        }
        变[i] = 原[i];
        const std::span<const std::uint8_t> 截(原.data(), i);
        (两种读法一致<T>(截, 名称 + " cut at " + std::to_string(i)) ? 数.读了 : 数.放弃)++;
    }
    return 数;
}

std::vector<std::pair<std::string, 字节串>> 各种存档字节() {
    std::vector<std::pair<std::string, 字节串>> 结果;
    for (const auto& [名称, 存档] : 存档样本::各种存档()) 结果.emplace_back(名称, 写(*存档));
    return 结果;
}

游戏设置数据 一份设置() {
    游戏设置数据 设置(1, "游戏设置", 1080, 1920);
    设置.修改设置("上次领取", 存档样本::本地时间(2024, 2, 29, 23, 59, 59));
    return 设置;
}

字节串 读文件(const fs::path& 文件) {
    std::ifstream in(文件, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(存档直读, ReadsEveryStreamTheWriterMakesBackIntoTheSameRecords) {
    for (const auto& [名称, 字节] : 各种存档字节()) {
        const auto 快 = 存档格式::直接读取<游戏存档数据>(字节);
        ASSERT_TRUE(快) << 名称 << ": the quick way gave up on our own stream";
        EXPECT_EQ(写(*快), 字节) << 名称;
        EXPECT_TRUE(两种读法一致<游戏存档数据>(字节, 名称));
    }
    const 字节串 设置字节 = 写(一份设置());
    const auto 设置 = 存档格式::直接读取<游戏设置数据>(设置字节);
    ASSERT_TRUE(设置);
    EXPECT_EQ(写(*设置), 设置字节);
}

TEST(存档直读, KeepsSharedRecordsSharedAndFillsDictionariesOfLists) {
    const auto 快 = 存档格式::直接读取<游戏存档数据>(写(*存档样本::晚期存档()));
    ASSERT_TRUE(快);
    const auto& 热门 = *快->本月热门游戏;
    EXPECT_EQ(热门[0], 快->游戏字典[1][6]);
    EXPECT_EQ(热门[1], 快->游戏字典[3][2]);
    EXPECT_EQ(快->当前活动, 快->活动列表[0]);
    EXPECT_NE(快->设备字典[1][0], 快->设备字典[1][1]);
    ASSERT_EQ(快->设备字典.size(), 3u);
    EXPECT_EQ(快->设备字典[1].size(), 8u);
    EXPECT_EQ(快->设备字典[3].size(), 4u);
    EXPECT_EQ(快->设备字典[3][3]->主机ID, 16);
}

// What the quick way must leave to the bounded one: a string it would repair, a stream that ends
// early, a save of another record, a dictionary key twice.
TEST(存档直读, LeavesWhatItDoesNotKnowToTheBoundedWay) {
    const 字节串 原 = 写(*存档样本::神谕样本存档());

    字节串 坏文本 = 写(*存档样本::晚期存档());
    const std::string_view 文 = "喜欢玩游戏的第1种人";
    const 字节串 名(文.begin(), 文.end());
    const auto 处 = std::search(坏文本.begin(), 坏文本.end(), 名.begin(), 名.end());
    ASSERT_NE(处, 坏文本.end());
    *处 = 0xFF;
    EXPECT_FALSE(存档格式::直接读取<游戏存档数据>(坏文本));
    std::string 错误;
    const auto 修补 = 存档格式::读取<游戏存档数据>(坏文本, 错误);
    ASSERT_TRUE(修补) << 错误;
    EXPECT_EQ(修补->顾客列表.at(0)->顾客介绍.substr(0, 3), "\xEF\xBF\xBD");

    const std::span<const std::uint8_t> 截(原.data(), 原.size() - 1);
    EXPECT_FALSE(存档格式::直接读取<游戏存档数据>(截));
    EXPECT_FALSE(存档格式::读取<游戏存档数据>(截, 错误));
    EXPECT_NE(错误, "");

    EXPECT_FALSE(存档格式::直接读取<游戏设置数据>(原));

    // Two machine kinds of keys found nowhere else in the stream; the second made the first.
    auto 两键 = std::make_shared<游戏存档数据>();
    两键->设备字典[0x13572468];
    两键->设备字典[0x24681357];
    字节串 重键 = 写(*两键);
    const std::uint8_t 第一[] = {0x68, 0x24, 0x57, 0x13}, 第二[] = {0x57, 0x13, 0x68, 0x24};
    ASSERT_NE(std::search(重键.begin(), 重键.end(), std::begin(第一), std::end(第一)), 重键.end());
    const auto 第二处 = std::search(重键.begin(), 重键.end(), std::begin(第二), std::end(第二));
    ASSERT_NE(第二处, 重键.end());
    std::copy(std::begin(第一), std::end(第一), 第二处);
    EXPECT_TRUE(存档格式::直接读取<游戏存档数据>(写(*两键)));
    EXPECT_FALSE(存档格式::直接读取<游戏存档数据>(重键));
    EXPECT_FALSE(存档格式::读取<游戏存档数据>(重键, 错误));
    EXPECT_NE(错误.find("the same key twice"), std::string::npos) << 错误;
}

TEST(存档直读, GivesUpOrAgreesOnMutatedSaves) {
    计数 合计;
    for (const auto& [名称, 字节] : 各种存档字节()) {
        const 计数 数 = 变异比较<游戏存档数据>(字节, 名称, 名称 == "defaults" ? 600 : 150);
        合计.读了 += 数.读了;
        合计.放弃 += 数.放弃;
    }
    const 计数 设置 = 变异比较<游戏设置数据>(写(一份设置()), "settings", 600);
    // Changed values are read both ways; changed structure is left to the bounded way.
    EXPECT_GT(合计.读了 + 设置.读了, 300);
    EXPECT_GT(合计.放弃 + 设置.放弃, 3000);
}

TEST(存档直读, GivesUpOrAgreesOnRandomlyDamagedSaves) {
    std::mt19937 随机(20241225);
    const auto 各种 = 各种存档字节();
    for (int 次 = 0; 次 < 1500; ++次) {
        const auto& [名称, 原] = 各种[static_cast<std::size_t>(次) % 各种.size()];
        字节串 变 = 原;
        const int 处数 = 1 + static_cast<int>(随机() % 4);
        for (int k = 0; k < 处数; ++k) 变[随机() % 变.size()] = static_cast<std::uint8_t>(随机());
        两种读法一致<游戏存档数据>(变, 名称 + " damaged #" + std::to_string(次));
    }
}

TEST(存档直读, GivesUpOrAgreesOnTheCorpusAndThePeersSample) {
    std::vector<fs::path> 文件;
    for (const auto& e : fs::directory_iterator(fs::path(ARCADE_SOURCE_DIR) / "fuzz" / "corpus" / "fuzz_save"))
        文件.push_back(e.path());
    if (const fs::path 神谕 = 存档样本::神谕目录(); !神谕.empty()) 文件.push_back(神谕 / "game.nrbf");
    ASSERT_FALSE(文件.empty());
    for (const fs::path& f : 文件) {
        const 字节串 字节 = 读文件(f);
        两种读法一致<游戏存档数据>(字节, f.filename().string());
        两种读法一致<游戏设置数据>(字节, f.filename().string());
        const 计数 数 = 变异比较<游戏存档数据>(字节, f.filename().string(), 60);
        EXPECT_GT(数.读了 + 数.放弃, 0);
    }
}

}  // namespace
