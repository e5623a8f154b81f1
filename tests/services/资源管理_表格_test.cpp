// Reading the workbook: which file is read, sheets in configuration order, rows into records by
// header name, and what is said about what does not fit.
#include <gtest/gtest.h>

#include "data/设施类.h"
#include "data/游戏类.h"
#include "framework/行为管理.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "services/Excel页面配置.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

using engine::log_level;
using test_workbooks::temp_folder;

// Records of one sheet, as its callback received them.
template <class T>
struct 收集 {
    std::vector<std::shared_ptr<T>> 记录;
    // The returned callback captures this, so the collector must stay in place and alive for as
    // long as the callback may be called.
    std::function<void(std::shared_ptr<T>)> 回调() {
        return [this](std::shared_ptr<T> r) { 记录.push_back(std::move(r)); };
    }
};

// Throws when the workbook cannot be opened, because ASSERT macros need a function returning void;
// GoogleTest reports the exception as a failure. The file must be readable, since its bytes are
// dereferenced first.
engine::workbook 打开(const std::filesystem::path& file) {
    const auto bytes = engine::read_file(file);
    auto result = engine::open_workbook(std::as_bytes(std::span(*bytes.bytes)));
    if (!result) throw std::runtime_error(result.error);
    return std::move(*result.book);
}

class 表格转换 : public testing::Test {
protected:
    // One sheet "表" from tab-separated text, converted into 设施类 records.
    std::vector<std::shared_ptr<设施类>> 转换(const std::string& 文本) {
        const auto file = folder.path() / "表.xlsx";
        // The first line of the text is the header row. EXPECT is used because this helper returns
        // a value.
        EXPECT_TRUE(test_workbooks::make(file, {{"表", 文本}}));
        const engine::workbook book = 打开(file);
        收集<设施类> 收到;
        // Conversion runs within the call, so the collector is complete when it returns.
        资源管理::处理Excel数据<设施类>(book.find_sheet("表"), 收到.回调());
        return 收到.记录;
    }
    temp_folder folder;
    engine::log_capture 日志;
};

TEST_F(表格转换, RowsBecomeRecordsInRowOrderByHeaderName) {
    // The columns are deliberately not in the order of the checks below: 25 stands second and must
    // reach 设施赚速 through its header, not through its position.
    const auto 记录 = 转换("名称\t设施赚速\t设施ID\t设施价格\n贩卖机\t25\t1\t500\n饮水机\t80\t2\t2000\n");
    ASSERT_EQ(记录.size(), 2u);
    EXPECT_EQ(记录[0]->设施ID, 1);
    EXPECT_EQ(记录[0]->名称, "贩卖机");
    EXPECT_EQ(记录[0]->设施价格, 500);
    EXPECT_EQ(记录[0]->设施赚速, 25);
    EXPECT_FALSE(记录[0]->已解锁);  // no column: the default
    EXPECT_EQ(记录[1]->名称, "饮水机");
    EXPECT_TRUE(日志.lines().empty());
}

TEST_F(表格转换, HeaderOnlyOrEmptySheetYieldsNothingAndSaysNothing) {
    EXPECT_TRUE(转换("设施ID\t名称\n").empty());
    const auto file = folder.path() / "空.xlsx";
    // The script text works on a variable named book and adds a sheet with no rows at all, unlike
    // the case above, which has a header.
    ASSERT_TRUE(test_workbooks::make_with_openpyxl(file, "book.create_sheet('表')"));
    const engine::workbook book = 打开(file);
    收集<设施类> 收到;
    资源管理::处理Excel数据<设施类>(book.find_sheet("表"), 收到.回调());
    // A null sheet pointer is accepted as well and yields nothing.
    资源管理::处理Excel数据<设施类>(nullptr, 收到.回调());
    EXPECT_TRUE(收到.记录.empty());
    EXPECT_TRUE(日志.lines().empty());
}

TEST_F(表格转换, AColumnWithoutHeaderIsNeverRead) {
    // A value under an empty header is dropped without a message. A header that has a name but
    // matches no field gives a warning instead.
    const auto 记录 = 转换("设施ID\t\t名称\n1\t不是表头的列\t贩卖机\n");
    ASSERT_EQ(记录.size(), 1u);
    EXPECT_EQ(记录[0]->名称, "贩卖机");
    EXPECT_TRUE(日志.lines().empty());
}

TEST_F(表格转换, ARowWhoseNamedCellsAreEmptyStillYieldsARecord) {
    // The row exists only through a value under the empty header.
    const auto 记录 = 转换("设施ID\t名称\t\t设施价格\t已解锁\n\t\t在无名列\t\t\n7\t饮水机\t\t2000\tTRUE\n");
    // The first data row has nothing under a named header, yet it still becomes a record and keeps
    // its place before the row with ID 7.
    ASSERT_EQ(记录.size(), 2u);
    EXPECT_EQ(记录[0]->设施ID, 0);
    EXPECT_EQ(记录[0]->名称, "");
    EXPECT_EQ(记录[0]->设施价格, 0);
    EXPECT_FALSE(记录[0]->已解锁);
    // Empty text is a valid string, so 名称 takes it quietly, while the two numbers and the bool
    // cannot be made from it and each log one error.
    EXPECT_EQ(日志.count(log_level::error), 3u);  // 设施ID, 设施价格, 已解锁
    // rfind with position 0 matches at the start of the text or not at all, so this tests for a
    // prefix.
    for (const auto& 行 : 日志.lines()) EXPECT_EQ(行.text.rfind("反射赋值失败: ", 0), 0u) << 行.text;
    EXPECT_TRUE(记录[1]->已解锁);
}

TEST_F(表格转换, UnknownHeaderWarnsOnceForEveryDataRow) {
    const auto 记录 = 转换("设施ID\t设施描述\n1\t好\n2\t\n3\t坏\n");
    ASSERT_EQ(记录.size(), 3u);
    // The second row has an empty cell under the unknown header and is counted too: 3 rows, 3
    // warnings.
    EXPECT_EQ(日志.count(log_level::warning), 3u);
    EXPECT_TRUE(日志.contains(log_level::warning, "未找到名为 设施描述 的可写属性或字段"));
    EXPECT_EQ(日志.count(log_level::error), 0u);
}

TEST_F(表格转换, UnconvertibleCellKeepsTheDefaultAndTheRecordArrives) {
    const auto 记录 = 转换("设施ID\t设施价格\t名称\n1\t五百\t贩卖机\n2\t1.5\t饮水机\n");
    ASSERT_EQ(记录.size(), 2u);
    EXPECT_EQ(记录[0]->设施价格, 0);
    EXPECT_EQ(记录[0]->名称, "贩卖机");
    // "1.5" is refused, not rounded or cut to 1, so the price stays at its default of 0.
    EXPECT_EQ(记录[1]->设施价格, 0);
    EXPECT_TRUE(日志.contains(log_level::error, "反射赋值失败: 字段 设施价格 不能取值 \"五百\": 不是整数"));
    EXPECT_TRUE(日志.contains(log_level::error, "反射赋值失败: 字段 设施价格 不能取值 \"1.5\": 不是整数"));
}

TEST_F(表格转换, MissingRowsAreSkipped) {
    const auto 记录 = 转换("设施ID\n1\n\n\n4\n");
    // The blank lines between 1 and 4 produce no records. A row with a value under an empty header
    // is different: it exists and does produce one.
    ASSERT_EQ(记录.size(), 2u);
    EXPECT_EQ(记录[1]->设施ID, 4);
}

TEST_F(表格转换, ASheetWithoutHeaderRowIsReportedAndNotRead) {
    const auto file = folder.path() / "无表头.xlsx";
    // Cells are written in A2 and A3 only, so the sheet has data rows but nothing in its first row
    // to take names from.
    ASSERT_TRUE(test_workbooks::make_with_openpyxl(file, "s = book.create_sheet('表')\ns['A2'] = 1\ns['A3'] = 2"));
    const engine::workbook book = 打开(file);
    收集<设施类> 收到;
    std::vector<表格问题> 问题;
    资源管理::处理Excel数据<设施类>(book.find_sheet("表"), 收到.回调(),
                                    [&](const 表格问题& p) { 问题.push_back(p); });
    EXPECT_TRUE(收到.记录.empty());
    // One problem is reported for the whole sheet, not one for each of the two data rows.
    ASSERT_EQ(问题.size(), 1u);
    EXPECT_EQ(问题[0].类型, 表格问题::种类::缺少表头);
    // Given a problem callback, the conversion hands problems over; logging is a separate step,
    // done here by hand to check the wording.
    资源管理::记录表格问题(问题[0]);
    EXPECT_TRUE(日志.contains(log_level::error, "工作表 表 缺少表头行"));
}

TEST_F(表格转换, ProblemsCanBeCollectedWithTheirPlace) {
    const auto file = folder.path() / "表.xlsx";
    ASSERT_TRUE(test_workbooks::make(file, {{"表", "设施ID\t别名\t设施价格\n1\tx\tabc\n"}}));
    const engine::workbook book = 打开(file);
    std::vector<表格问题> 问题;
    // An empty record callback is allowed: the rows are still converted and their problems still
    // reported.
    资源管理::处理Excel数据<设施类>(book.find_sheet("表"), {}, [&](const 表格问题& p) { 问题.push_back(p); });
    ASSERT_EQ(问题.size(), 2u);
    EXPECT_EQ(问题[0].类型, 表格问题::种类::无此字段);
    EXPECT_EQ(问题[0].表头, "别名");
    // Positions count from zero with the header as row 0. The first data row is therefore 行 1, 别名
    // in the second column is 列 1, and 设施价格 in the third is 列 2.
    EXPECT_EQ(问题[0].行, 1);
    EXPECT_EQ(问题[0].列, 1);
    EXPECT_EQ(问题[1].类型, 表格问题::种类::转换失败);
    EXPECT_EQ(问题[1].列, 2);
    EXPECT_TRUE(日志.lines().empty());  // collected, not logged
}

TEST_F(表格转换, ConfigurationDeliversOnlyToACallbackOfItsType) {
    const auto file = folder.path() / "表.xlsx";
    ASSERT_TRUE(test_workbooks::make(file, {{"表", "设施ID\n1\n"}}));
    const engine::workbook book = 打开(file);
    收集<设施类> 收到;
    // 创建 fixes the record type of the configuration and keeps its name as text in 数据类型.
    Excel页面配置 配置 = Excel页面配置::创建<设施类>(收到.回调());
    EXPECT_EQ(配置.数据类型, "设施类");
    配置.处理(book.find_sheet("表"));
    EXPECT_EQ(收到.记录.size(), 1u);
    收集<游戏类> 别的;
    // The callback is swapped for one that takes 游戏类 while the configuration still produces 设施类.
    // The types do not match, so nothing is delivered, and the replaced callback gets nothing more
    // either: 收到 stays at 1.
    配置.回调 = 别的.回调();
    配置.处理(book.find_sheet("表"));
    EXPECT_TRUE(别的.记录.empty());
    EXPECT_EQ(收到.记录.size(), 1u);
}

// Excel(): the file, the order of sheets and the completion.
class 读取工作簿 : public world_test {
protected:
    // The base fixture comes first because it sets up the world. The asset and data folders are
    // set globally, so they point at temporary folders here and TearDown puts them back for later
    // tests.
    void SetUp() override {
        world_test::SetUp();
        行为管理::重新开始();
        engine::set_asset_folder(assets.path());
        engine::set_data_folder(data.path());
    }
    void TearDown() override {
        engine::set_asset_folder(engine::default_asset_folder());
        engine::forget_data_folder();
        world_test::TearDown();
        行为管理::重新开始();
    }
    // Configurations for 设施类 rows of "甲" and 游戏类 rows of "乙", in that order.
    资源管理::页面配置表 配置() {
        // The order of insertion is the order of reading. 写 stores the sheets the other way round,
        // 乙 before 甲, so the tests can tell configuration order from workbook order.
        资源管理::页面配置表 表;
        表.insert_or_assign("甲", Excel页面配置::创建<设施类>([this](std::shared_ptr<设施类> r) {
            顺序.push_back("甲" + r->名称);
        }));
        表.insert_or_assign("乙", Excel页面配置::创建<游戏类>([this](std::shared_ptr<游戏类> r) {
            顺序.push_back("乙" + r->游戏名称);
        }));
        return 表;
    }
    void 读取(const std::string& 路径) {
        // The callbacks capture the fixture and run on a later step, so its counters and lists
        // must still exist then.
        资源管理::Excel(
            路径, 配置(), [this] { ++完成; }, [this](const std::string& 原因) { 失败.push_back(原因); });
    }
    bool 写(const std::filesystem::path& file, const std::string& 甲名) {
        return test_workbooks::make(file, {{"乙", "游戏名称\n弹珠\n飞机\n"}, {"甲", "名称\n" + 甲名 + "\n"}});
    }
    temp_folder assets, data;
    std::vector<std::string> 顺序;
    int 完成 = 0;
    std::vector<std::string> 失败;
    engine::log_capture 日志;
};

TEST_F(读取工作簿, ReadsOnTheNextFrameInConfigurationOrderThenCompletes) {
    ASSERT_TRUE(写(assets.path() / "全表.xlsx", "贩卖机"));
    读取("全表");
    // Nothing is delivered inside the call itself; the records arrive with the next step.
    EXPECT_TRUE(顺序.empty());
    step();
    EXPECT_EQ(顺序, (std::vector<std::string>{"甲贩卖机", "乙弹珠", "乙飞机"}));
    EXPECT_EQ(完成, 1);
    EXPECT_TRUE(失败.empty());
    EXPECT_TRUE(日志.contains(log_level::info, engine::spreadsheet_reader_version()));
    // Further frames must not complete the same read a second time.
    step(3);
    EXPECT_EQ(完成, 1);
}

TEST_F(读取工作簿, TheExtensionNamesTheFileButNotTheFormat) {
    ASSERT_TRUE(写(assets.path() / "全表.xlsx", "贩卖机"));
    ASSERT_TRUE(写(assets.path() / "全表.xls", "饮水机"));  // xlsx content under an .xls name
    // Both files exist, so the first name delivered tells which was opened: 饮水机 comes from the
    // .xls file, 贩卖机 from the .xlsx one.
    读取("全表.xls");
    step();
    EXPECT_EQ(顺序.front(), "甲饮水机");
    顺序.clear();
    读取("全表.xlsx");
    step();
    EXPECT_EQ(顺序.front(), "甲贩卖机");
    EXPECT_EQ(完成, 2);
}

TEST_F(读取工作簿, TheWritableFolderCopyWins) {
    ASSERT_TRUE(写(assets.path() / "全表.xlsx", "贩卖机"));
    ASSERT_TRUE(写(data.path() / "全表.xlsx", "改过的贩卖机"));
    // The location is worked out on each call: the writable copy is chosen while it exists, and
    // once it is removed below the same call gives the asset folder's file.
    EXPECT_EQ(资源管理::应用资源位置("全表"), data.path() / "全表.xlsx");
    读取("全表");
    step();
    EXPECT_EQ(顺序.front(), "甲改过的贩卖机");
    std::filesystem::remove(data.path() / "全表.xlsx");
    EXPECT_EQ(资源管理::应用资源位置("全表"), assets.path() / "全表.xlsx");
}

TEST_F(读取工作簿, AMissingSheetIsNamedAndTheRestIsRead) {
    ASSERT_TRUE(test_workbooks::make(assets.path() / "全表.xlsx", {{"乙", "游戏名称\n弹珠\n"}}));
    读取("全表");
    step();
    // A missing sheet is logged as an error but does not fail the read: 乙 is still delivered and
    // completion is still called.
    EXPECT_TRUE(日志.contains(log_level::error, "工作表 甲 不存在"));
    EXPECT_EQ(顺序, (std::vector<std::string>{"乙弹珠"}));
    EXPECT_EQ(完成, 1);
}

TEST_F(读取工作簿, AMissingFileNeverCompletesButSaysWhy) {
    读取("全表");
    step(3);
    EXPECT_EQ(完成, 0);
    // Three steps give one failure, so the read is not retried on later frames.
    ASSERT_EQ(失败.size(), 1u);
    EXPECT_EQ(失败[0].rfind("读取资源失败: ", 0), 0u) << 失败[0];
    // The text handed to the failure callback is also logged, once.
    ASSERT_EQ(日志.count(log_level::error), 1u);
    EXPECT_TRUE(日志.contains(log_level::error, 失败[0]));
}

TEST_F(读取工作簿, AFileFarLargerThanAnyWorkbookIsRefusedBeforeItIsRead) {
    test_workbooks::write_text(data.path() / "全表.xlsx", "");
    // One byte over the limit is enough: 67108864 + 1 = 67108865. Both numbers are written out in
    // the expected message, so a change of max_file_bytes needs a change there too.
    std::filesystem::resize_file(data.path() / "全表.xlsx", engine::spreadsheet_limits::max_file_bytes + 1);  // sparse
    读取("全表");
    step();
    EXPECT_EQ(完成, 0);
    ASSERT_EQ(失败.size(), 1u);
    EXPECT_EQ(失败[0], "读取资源失败: " + (data.path() / "全表.xlsx").string() + " has 67108865 bytes, more than the "
                                                                              "67108864 allowed");
}

TEST_F(读取工作簿, BytesThatAreNoWorkbookNeverComplete) {
    test_workbooks::write_text(assets.path() / "全表.xlsx", "这不是工作簿");
    读取("全表");
    step();
    EXPECT_EQ(完成, 0);
    ASSERT_EQ(失败.size(), 1u);
    // The file was read but could not be opened as a workbook, so the message starts differently
    // from that of a failed read.
    EXPECT_EQ(失败[0].rfind("工作簿无法读取: ", 0), 0u) << 失败[0];
    EXPECT_TRUE(顺序.empty());
}

TEST_F(读取工作簿, ATruncatedWorkbookNeverCompletes) {
    ASSERT_TRUE(写(assets.path() / "完整.xlsx", "贩卖机"));
    const std::string bytes = test_workbooks::read_text(assets.path() / "完整.xlsx");
    // An .xlsx file is a ZIP archive with its directory at the end, so cutting the second half
    // removes what a reader needs to find the sheets.
    test_workbooks::write_text(assets.path() / "全表.xlsx", bytes.substr(0, bytes.size() / 2));
    读取("全表");
    step();
    EXPECT_EQ(完成, 0);
    EXPECT_EQ(失败.size(), 1u);
}

TEST_F(读取工作簿, TheFileReadHandsOverItsBytes) {
    std::optional<engine::file_bytes> 收到;
    ASSERT_TRUE(写(assets.path() / "全表.xlsx", "贩卖机"));
    // Started directly on the world's routines, without Excel(), to check the raw bytes. The
    // callback writes to the local 收到, so the step has to happen within this test.
    w.routines().start({}, 资源管理::读取应用资源("全表", [&](engine::file_bytes b) { 收到 = std::move(b); }));
    EXPECT_FALSE(收到);
    step();
    ASSERT_TRUE(收到 && 收到->bytes);
    EXPECT_EQ(std::string(收到->bytes->begin(), 收到->bytes->end()), test_workbooks::read_text(assets.path() / "全表.xlsx"));
}

}  // namespace
