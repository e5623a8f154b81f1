// Rows and cells come in any order, and the sheet holds them sorted with the later cell at a
// place winning, whether they came in order or not.
#include "spreadsheet_test_fixture.h"

#include "platform/spreadsheet_builder.h"

namespace {

using namespace workbook_test;

// A row mark (column -1) or a cell with its text.
struct arrival {
    std::int32_t row;
    std::int32_t column;
    const char* text = "";
};

struct order_case {
    const char* name;
    std::vector<arrival> arrivals;
    std::vector<row> expected;
};

const row empty_row = std::vector<cell>{};

void PrintTo(const order_case& c, std::ostream* out) { *out << c.name; }

std::vector<order_case> order_cases() {
    return {
        {"InOrder", {{0, -1}, {0, 0, "a"}, {0, 1, "b"}, {1, -1}, {1, 0, "c"}}, {{{"a", "b"}}, {{"c"}}}},
        {"RowsWithoutCells", {{0, -1}, {2, -1}, {2, 1, "x"}, {3, -1}}, {empty_row, missing_row, {{none, "x"}}, empty_row}},
        {"LaterCellWinsInOrder", {{0, 0, "old"}, {0, 0, "new"}, {0, 1, "b"}}, {{{"new", "b"}}}},
        {"CellOfAnEarlierRow", {{0, 0, "a"}, {2, 0, "c"}, {1, 1, "b"}, {2, 1, "d"}}, {{{"a"}}, {{none, "b"}}, {{"c", "d"}}}},
        {"ColumnsBackwards", {{0, 2, "c"}, {0, 1, "b"}, {0, 0, "a"}}, {{{"a", "b", "c"}}}},
        {"LaterCellWinsOutOfOrder", {{1, 0, "x"}, {0, 0, "old"}, {0, 0, "new"}, {1, 0, "y"}}, {{{"new"}}, {{"y"}}}},
        {"InOrderCellOverwrittenAfterDisorder", {{0, 0, "old"}, {1, 0, "b"}, {0, 1, "c"}, {0, 0, "new"}},
         {{{"new", "c"}}, {{"b"}}}},
        {"RowMarksFirstAsXlsWrites", {{0, -1}, {1, -1}, {2, -1}, {0, 0, "a"}, {2, 0, "c"}}, {{{"a"}}, empty_row, {{"c"}}}},
        {"RowMarkedAgainLater", {{3, 0, "d"}, {1, -1}, {3, -1}}, {missing_row, empty_row, missing_row, {{"d"}}}},
    };
}

class BuilderOrder : public ::testing::TestWithParam<order_case> {};

TEST_P(BuilderOrder, TheSheetHoldsRowsAndCellsSorted) {
    engine::workbook_builder builder(engine::workbook_format::xlsx);
    builder.begin_sheet("first");
    for (const auto& a : GetParam().arrivals) {
        if (a.column < 0) {
            builder.add_row(a.row);
        } else {
            builder.add_cell(a.row, a.column, engine::cell_kind::text, builder.store(a.text));
        }
    }
    builder.end_sheet();
    // The next sheet starts in order again, whatever the first did.
    builder.begin_sheet("second");
    builder.add_cell(0, 0, engine::cell_kind::text, "z");
    builder.end_sheet();
    const auto book = builder.finish();
    expect_sheet(book.sheets()[0], GetParam().expected);
    expect_sheet(book.sheets()[1], {{{"z"}}});
}

INSTANTIATE_TEST_SUITE_P(Cases, BuilderOrder, ::testing::ValuesIn(order_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
