// The build settings: what a good file gives, what each fault turns off, and that the data folder's
// copy wins and a broken file is one error line.
#include "services/构建设置.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/folders.h"
#include "platform/log.h"
#include "support/workbook_maker.h"

namespace {

using test_workbooks::temp_folder;
using test_workbooks::write_text;

// Builds valid settings with at most one value replaced. The replacement is raw JSON, quotes
// included, so a row can also supply the wrong type; an empty replacement leaves the key out. With
// the defaults no key matches and the text stays valid.
std::string 设置文本(const std::string& 替换键 = "", const std::string& 替换值 = "") {
    std::string 应用ID = "\"3xrilav63fv9cy\"", 密钥 = "\"k21kkpdhi6eygsno0frnzrvcma0dy5ibp\"",
                广告位 = "\"1hahmmvafi8b6f\"", 填充 = "0.9", 加载 = "2", 链接 = "\"https://example.com/arcade/group\"";
    // Each key is paired with a pointer to its local string, so the replacement is written
    // straight into the variable used below.
    for (auto [键, 值] : {std::pair<const char*, std::string*>{"广告应用ID", &应用ID}, {"广告应用密钥", &密钥},
                          {"广告位ID", &广告位}, {"本地广告填充率", &填充}, {"本地广告加载秒数", &加载},
                          {"加群链接", &链接}})
        if (替换键 == 键) *值 = 替换值;
    std::string 文本 = "{";
    auto 加 = [&](const char* 键, const std::string& 值) {
        if (值.empty()) return;
        // A size above 1 means something already follows the opening brace. This keeps the commas
        // right even when the first key is left out.
        if (文本.size() > 1) 文本 += ",";
        文本 += std::string("\"") + 键 + "\":" + 值;
    };
    加("广告应用ID", 应用ID);
    加("广告应用密钥", 密钥);
    加("广告位ID", 广告位);
    加("本地广告填充率", 填充);
    加("本地广告加载秒数", 加载);
    加("加群链接", 链接);
    return 文本 + "}";
}

TEST(构建设置检查, AGoodFileGivesEveryValue) {
    std::string 问题;
    const 构建设置 设置 = 构建设置::解析(设置文本(), 问题);
    EXPECT_EQ(问题, "");
    EXPECT_TRUE(设置.广告可用);
    EXPECT_TRUE(设置.加群可用);
    EXPECT_EQ(设置.广告应用ID, "3xrilav63fv9cy");
    EXPECT_EQ(设置.广告应用密钥, "k21kkpdhi6eygsno0frnzrvcma0dy5ibp");
    EXPECT_EQ(设置.广告位ID, "1hahmmvafi8b6f");
    EXPECT_FLOAT_EQ(设置.本地广告填充率, 0.9f);
    EXPECT_FLOAT_EQ(设置.本地广告加载秒数, 2);
    EXPECT_EQ(设置.加群链接, "https://example.com/arcade/group");
}

TEST(构建设置检查, EachFaultNamesItselfAndTurnsOffWhatItConcerns) {
    struct 情形 {
        const char* 键;
        std::string 值;
        const char* 问题;
        bool 广告可用, 加群可用;
    };
    // Each row breaks one value. Faults in the advert keys leave the group link usable and the
    // reverse, so the two features are judged separately.
    const 情形 表[] = {
        {"广告应用ID", "\"3xrilav63fv9c\"", "广告应用ID 应是 14 位小写字母或数字", false, true},
        {"广告应用ID", "\"3XRILAV63FV9CY\"", "广告应用ID 应是 14 位小写字母或数字", false, true},
        {"广告应用ID", "", "缺少 广告应用ID", false, true},
        {"广告应用密钥", "\"k21kkpdhi6eygsno0frnzrvcma0dy5ib\"", "广告应用密钥 应是 33 位小写字母或数字", false, true},
        {"广告位ID", "14", "广告位ID 应是文本", false, true},
        {"本地广告填充率", "1.5", "本地广告填充率 应在 0 到 1 之间", false, true},
        {"本地广告加载秒数", "-1", "本地广告加载秒数 应在 0 到 60 之间", false, true},
        {"本地广告加载秒数", "\"2\"", "本地广告加载秒数 应是数值", false, true},
        {"本地广告填充率", "", "缺少 本地广告填充率", false, true},
        {"加群链接", "\"file:///etc/passwd\"", "加群链接 应是 http 或 https 链接", true, false},
        {"加群链接", "", "缺少 加群链接", true, false},
    };
    for (const 情形& c : 表) {
        std::string 问题;
        const 构建设置 设置 = 构建设置::解析(设置文本(c.键, c.值), 问题);
        EXPECT_EQ(问题, c.问题) << c.键 << " = " << c.值;
        EXPECT_EQ(设置.广告可用, c.广告可用) << c.键 << " = " << c.值;
        EXPECT_EQ(设置.加群可用, c.加群可用) << c.键 << " = " << c.值;
        if (!设置.广告可用) {
            // The account is cleared even if the fault lies elsewhere: a fill rate of 1.5 also
            // empties the otherwise valid 广告位ID.
            EXPECT_EQ(设置.广告位ID, "") << "no half-valid account is used";
        }
    }
}

TEST(构建设置检查, TextThatIsNoObjectTurnsEverythingOff) {
    // "[1, 2]" is valid JSON but not an object, and the last text breaks off after its key; both
    // get the same message as empty text.
    for (const char* 文本 : {"", "not json", "[1, 2]", "{\"广告应用ID\": "}) {
        std::string 问题;
        const 构建设置 设置 = 构建设置::解析(文本, 问题);
        EXPECT_EQ(问题, "不是一个 JSON 对象") << 文本;
        EXPECT_FALSE(设置.广告可用);
        EXPECT_FALSE(设置.加群可用);
    }
}

class 构建设置文件 : public testing::Test {
protected:
    temp_folder 资源, 数据;
    engine::log_capture 日志;
    void SetUp() override {
        engine::set_asset_folder(资源.path());
        engine::set_data_folder(数据.path());
        // Only the asset folder gets a file, so the data folder's copy is absent until a test
        // writes one.
        write_text(资源.path() / 构建设置::文件名, 设置文本());
    }
    void TearDown() override {
        engine::set_asset_folder(engine::default_asset_folder());
        engine::forget_data_folder();
        // Reloading comes after the folders are restored; otherwise the settings in force would
        // still be those of this test's temporary files.
        构建设置::载入();
    }
};

TEST_F(构建设置文件, ThePackagedFileIsReadWithoutComplaint) {
    EXPECT_TRUE(构建设置::载入().广告可用);
    EXPECT_EQ(日志.count(engine::log_level::error), 0u);
    // Comparing addresses shows that both calls return the same object, so a reload is visible
    // through references taken earlier.
    EXPECT_EQ(&构建设置::当前(), &构建设置::载入());
}

TEST_F(构建设置文件, TheDataFoldersCopyWinsAndABrokenOneIsOneErrorLine) {
    // The packaged file is still valid, yet the broken copy is not patched from it: adverts go
    // off, while the copy's own good link stays usable.
    write_text(数据.path() / 构建设置::文件名, 设置文本("广告应用密钥", "\"short\""));
    const 构建设置& 设置 = 构建设置::载入();
    EXPECT_FALSE(设置.广告可用);
    EXPECT_TRUE(设置.加群可用);
    // Exactly one error is required, and stopping here otherwise keeps back() from being called on
    // an empty list.
    ASSERT_EQ(日志.count(engine::log_level::error), 1u);
    const std::string& 行 = 日志.lines().back().text;
    EXPECT_NE(行.find(构建设置::文件名), std::string::npos) << 行;
    EXPECT_NE(行.find("广告应用密钥 应是 33 位小写字母或数字"), std::string::npos) << 行;
    EXPECT_NE(行.find("广告已停用"), std::string::npos) << 行;
}

TEST_F(构建设置文件, AMissingFileTurnsAdvertsAndTheLinkOff) {
    // With the packaged file gone and no copy in the data folder, neither place has settings; a
    // single message covers both features.
    std::filesystem::remove(资源.path() / 构建设置::文件名);
    const 构建设置& 设置 = 构建设置::载入();
    EXPECT_FALSE(设置.广告可用);
    EXPECT_FALSE(设置.加群可用);
    EXPECT_TRUE(日志.contains(engine::log_level::error, "广告和一键加群已停用"));
}

}  // namespace
