// Workbooks made by other tools (openpyxl, xlwt, LibreOffice) read cell for cell as expected.
#include "spreadsheet_test_fixture.h"

#include "platform/log.h"

namespace {

using namespace workbook_test;

// The tests open stored workbooks with open_workbook and compare their sheets with literal rows
// through expect_sheet. An entry of this type pairs a file with its format and the contents
// expected of one sheet, and both parameterized tests run once per entry. In the expected rows an
// empty text is a cell that is present, none is an absent cell, and missing_row is a row the sheet
// does not have.
struct made_by {
    const char* file;
    engine::workbook_format format;
    std::vector<row> machines;  // the sheet 机台
};

// The script beside the fixtures wrote the same table with each tool. The tools differ in what
// they keep: LibreOffice drops the empty text and stores booleans as TRUE() formulas, which read
// back as booleans all the same; xls keeps saved formula results, and xlwt saves none.
const std::vector<made_by> tools = {
    {"openpyxl.xlsx", engine::workbook_format::xlsx,
     {{{"ID", "名称", "价格", "比例", "开启", "备注", "公式"}},
      {{"1", "抓娃娃机", "3", "0.05", "TRUE", "", "C2*2"}},
      {{"2", "跳舞机", "123456789012", "1E-07", "FALSE", none, "\"a\"&\"b\""}},
      missing_row,
      {{"4", "赛车", "-2.25", "0.3", "TRUE", "重复", none, none, "远处"}}}},
    {"libreoffice.xlsx", engine::workbook_format::xlsx,
     {{{"ID", "名称", "价格", "比例", "开启", "备注", "公式"}},
      {{"1", "抓娃娃机", "3", "0.05", "TRUE", none, "C2*2"}},
      {{"2", "跳舞机", "123456789012", "1E-07", "FALSE", none, "\"a\"&\"b\""}},
      missing_row,
      {{"4", "赛车", "-2.25", "0.3", "TRUE", "重复", none, none, "远处"}}}},
    {"xlwt.xls", engine::workbook_format::xls,
     {{{"ID", "名称", "价格", "比例", "开启", "备注", "公式"}},
      {{"1", "抓娃娃机", "3", "0.05", "TRUE", "", ""}},
      {{"2", "跳舞机", "123456789012", "1E-07", "FALSE", none, ""}},
      missing_row,
      {{"4", "赛车", "-2.25", "0.3", "TRUE", "重复", none, none, "远处"}}}},
    {"libreoffice.xls", engine::workbook_format::xls,
     {{{"ID", "名称", "价格", "比例", "开启", "备注", "公式"}},
      {{"1", "抓娃娃机", "3", "0.05", "TRUE", none, "6"}},
      {{"2", "跳舞机", "123456789012", "1E-07", "FALSE", none, "ab"}},
      missing_row,
      {{"4", "赛车", "-2.25", "0.3", "TRUE", "重复", none, none, "远处"}}}},
};

class WorkbookFromTool : public ::testing::TestWithParam<made_by> {};

TEST_P(WorkbookFromTool, ReadsEveryCellOfTheMixedSheet) {
    const auto bytes = fixture_bytes(GetParam().file);
    engine::log_capture capture;
    const auto result = engine::open_workbook(bytes);
    // A failed open converts to false and carries its reason in error; book is used after this
    // check alone.
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.book->format(), GetParam().format);
    const auto* sheet = result.book->find_sheet("机台");
    ASSERT_NE(sheet, nullptr);
    expect_sheet(*sheet, GetParam().machines);
}

TEST_P(WorkbookFromTool, KeepsSheetOrderRepeatedTextsAndEmptySheets) {
    // The bytes are a temporary that is gone after this statement, so the book must not depend on
    // them for what is read below.
    const auto result = engine::open_workbook(fixture_bytes(GetParam().file));
    ASSERT_TRUE(result) << result.error;
    // The views own no text, so they may be used while result is alive.
    std::vector<std::string_view> names;
    for (const auto& sheet : result.book->sheets()) names.push_back(sheet.name());
    EXPECT_EQ(names, (std::vector<std::string_view>{"机台", "员工", "只有表头", "空表"}));
    // The same text stands in two rows, so both must resolve to it wherever the file stores it
    // once and refers to it twice.
    expect_sheet(*result.book->find_sheet("员工"), {{{"名字", "工资"}}, {{"重复", "100"}}, {{"重复", "200.5"}}});
    expect_sheet(*result.book->find_sheet("只有表头"), {{{"ID"}}});
    const auto* empty = result.book->find_sheet("空表");
    // With -1 as the last index, a loop from row 0 to last_row_index() does not run at all.
    EXPECT_EQ(empty->last_row_index(), -1);
    EXPECT_TRUE(empty->rows().empty());
    EXPECT_EQ(empty->row(0), nullptr);
    EXPECT_EQ(result.book->find_sheet("不存在"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tools, WorkbookFromTool, ::testing::ValuesIn(tools),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             // Test names may hold letters, digits and underscores, so
                             // openpyxl.xlsx becomes openpyxl_xlsx. The extension stays in, which
                             // keeps the two LibreOffice files apart. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(WorkbookXls, WarnsOncePerSheetThatFormulasAreReadAsTheirResults) {
    engine::log_capture capture;
    ASSERT_TRUE(engine::open_workbook(fixture_bytes("libreoffice.xls")));
    // The five are the two cells of the formula column and the three booleans, which LibreOffice
    // stores as formulas.
    EXPECT_TRUE(capture.contains(engine::log_level::warning,
                                 "xls sheet 机台: 5 formula cells read as their saved results"));
    // One warning for five cells shows that they are counted per sheet and not reported singly.
    EXPECT_EQ(capture.count(engine::log_level::warning), 1u);
}

TEST(WorkbookXlsx, ReadsNoWarningForAPlainWorkbook) {
    engine::log_capture capture;
    ASSERT_TRUE(engine::open_workbook(fixture_bytes("openpyxl.xlsx")));
    EXPECT_TRUE(capture.lines().empty());
}

// Excel's own habits: shared strings with rich and phonetic runs, escaped control characters,
// shared formulas (moved references only: not texts, sheet names, functions or $-fixed parts),
// error cells, styled empty cells, rows and cells without a reference.
TEST(WorkbookXlsx, ReadsSharedStringsAndSharedFormulas) {
    const auto result = engine::open_workbook(fixture_bytes("shared_strings.xlsx"));
    ASSERT_TRUE(result) << result.error;
    const auto* sheet = result.book->find_sheet("数据");
    ASSERT_NE(sheet, nullptr);
    // The third row repeats the second row's formulas moved down by one: A2 becomes A3 and c2
    // becomes C3, while $A$1 and $C$3 stay. "A1" is quoted text and LOG10 a function name, so
    // neither moves although both look like cell references. The last entry is a row that exists
    // without cells, unlike missing_row.
    expect_sheet(*sheet, {{{"纯文本", "富文本 ", "一\r二", ""}},
                          {{"5", "A2*2+$A$1", "#DIV/0!", none, "", "'表 1'!B2&\"A1\"&SUM(c2:$C$3)&LOG10(2)"}},
                          {{"6", "A3*2+$A$1", none, none, none, "'表 1'!B3&\"A1\"&SUM(C3:$C$3)&LOG10(2)"}},
                          missing_row,
                          {{"1E-07", "2.5"}},
                          missing_row,
                          {std::vector<cell>{}}});
    const auto& second = *sheet->row(1);
    EXPECT_EQ(second.cell(1)->kind, engine::cell_kind::formula);
    EXPECT_EQ(second.cell(2)->kind, engine::cell_kind::error);
    // This cell has a style but no value, so it is returned with kind empty; the one before it is
    // absent.
    EXPECT_EQ(second.cell(4)->kind, engine::cell_kind::empty);
    EXPECT_EQ(sheet->row(0)->cell(0)->kind, engine::cell_kind::text);
}

TEST(WorkbookXlsx, MatchesNamesWithoutPrefixesAndResolvesClimbingTargets) {
    const auto result = engine::open_workbook(fixture_bytes("prefixed.xlsx"));
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(result.book->sheets().size(), 1u);
    // The first row is missing and the second starts with an absent cell, so the text sits in B2.
    expect_sheet(result.book->sheets()[0], {missing_row, {{none, "甲"}}});
}

TEST(WorkbookXlsx, CellKindsFollowTheStoredType) {
    const auto result = engine::open_workbook(fixture_bytes("openpyxl.xlsx"));
    ASSERT_TRUE(result) << result.error;
    const auto& row = *result.book->find_sheet("机台")->row(1);
    EXPECT_EQ(row.cell(0)->kind, engine::cell_kind::number);
    EXPECT_EQ(row.cell(1)->kind, engine::cell_kind::text);
    EXPECT_EQ(row.cell(4)->kind, engine::cell_kind::boolean);
    // An xlsx formula keeps its own kind and text, whereas the xls files give the saved result.
    EXPECT_EQ(row.cell(6)->kind, engine::cell_kind::formula);
    // Indexes on either side of the row give null, so callers need no bounds check but must test
    // the pointer.
    EXPECT_EQ(row.cell(-1), nullptr);
    EXPECT_EQ(row.cell(100), nullptr);
}

TEST(Workbook, VersionNamesTheLibraries) {
    const auto version = engine::spreadsheet_reader_version();
    // Library names are matched without their version numbers, so upgrading one does not break the
    // test.
    EXPECT_NE(version.find("libzip"), std::string::npos);
    EXPECT_NE(version.find("libdeflate"), std::string::npos);
    EXPECT_NE(version.find("expat"), std::string::npos);
    EXPECT_NE(version.find("xls"), std::string::npos);
}

}  // namespace
