// The shipped sheets written by other tools (openpyxl as xlsx, xlwt as legacy xls) read into the
// same records as the workbook our build generates.
#include <gtest/gtest.h>

#include "platform/json_form.h"
#include "services/Excel页面配置.h"
#include "data/表格注册.h"
#include "support/workbook_maker.h"

namespace {

using test_workbooks::temp_folder;

// Every record of every sheet, in the JSON form, sheet by sheet in reading order.
engine::json 记录(const std::filesystem::path& file) {
    const std::string bytes = test_workbooks::read_text(file);
    const auto book = engine::open_workbook(std::as_bytes(std::span(bytes.data(), bytes.size())));
    if (!book) throw std::runtime_error(file.string() + ": " + book.error);
    engine::json 全部 = engine::json::object();
    遍历表格注册([&](auto 类型, std::string_view 表名, auto) {
        using T = typename decltype(类型)::type;
        engine::json& 表 = 全部[std::string(表名)] = engine::json::array();
        Excel页面配置::创建<T>([&](std::shared_ptr<T> r) { 表.push_back(engine::to_json_form(*r)); })
            .处理(book.book->find_sheet(表名));
    });
    return 全部;
}

class 其他工具 : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new temp_folder;
        std::string command = "/usr/bin/python3 " + test_workbooks::quoted(ARCADE_SOURCE_DIR "/tests/data/write_tables.py") +
                              " " + test_workbooks::quoted(ARCADE_SOURCE_DIR "/assets/workbook") + " " +
                              test_workbooks::quoted(folder->path().string());
        for (const auto& name : test_workbooks::sheet_names()) command.append(" ").append(test_workbooks::quoted(name));
        written = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static inline temp_folder* folder = nullptr;
    static inline bool written = false;
};

TEST_F(其他工具, OpenpyxlWorkbookReadsTheSameRecords) {
    ASSERT_TRUE(written);
    const engine::json ours = 记录(test_workbooks::shipped_workbook());
    ASSERT_FALSE(ours["游戏表"].empty());
    EXPECT_EQ(记录(folder->path() / "openpyxl.xlsx"), ours);
}

TEST_F(其他工具, XlwtLegacyWorkbookReadsTheSameRecords) {
    ASSERT_TRUE(written);
    EXPECT_EQ(记录(folder->path() / "xlwt.xls"), 记录(test_workbooks::shipped_workbook()));
}

}  // namespace
