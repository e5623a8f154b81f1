// Broken and hostile bytes come back as a clear error, never a crash or a runaway allocation.
#include "spreadsheet_test_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace workbook_test;

struct hostile_case {
    const char* name;
    std::vector<std::byte> bytes;
    const char* error;  // a part of the message
};

std::vector<std::byte> text_bytes(std::string_view text) {
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return {first, first + text.size()};
}

std::vector<std::byte> first_half(const std::string& fixture) {
    auto bytes = fixture_bytes(fixture);
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Rewrites the first sheet's DIMENSIONS record (BIFF8: rows as 32 bits, columns as 16 bits).
std::vector<std::byte> xls_declaring(std::uint32_t rows, std::uint16_t columns) {
    auto bytes = fixture_bytes("libreoffice.xls");
    const std::byte header[] = {std::byte{0x00}, std::byte{0x02}, std::byte{0x0E}, std::byte{0x00}};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(header), std::end(header));
    if (at == bytes.end()) return {};
    std::memcpy(&*(at + 8), &rows, sizeof rows);
    std::memcpy(&*(at + 14), &columns, sizeof columns);
    return bytes;
}

std::vector<hostile_case> hostile_cases() {
    return {
        {"Nothing", {}, "not a workbook"},
        {"PlainText", text_bytes("ID\t名称\n1\t抓娃娃机\n"), "not a workbook"},
        {"TruncatedXlsx", first_half("openpyxl.xlsx"), "not a readable xlsx workbook"},
        {"TruncatedXls", first_half("libreoffice.xls"), "not a readable xls workbook"},
        {"ZipWithoutWorkbook", fixture_bytes("missing_sheet_part.xlsx"), "part xl/worksheets/sheet1.xml is missing"},
        {"DeclaredBomb", fixture_bytes("bomb.xlsx"), "xl/worksheets/sheet1.xml unpacks to more than 64 MiB"},
        {"HiddenBomb", fixture_bytes("bomb_hidden.xlsx"), "xl/worksheets/sheet1.xml unpacks to more than 64 MiB"},
        {"NestingBomb", fixture_bytes("nesting.xlsx"), "XML nested deeper than 128 levels"},
        {"EntityBomb", fixture_bytes("laughs.xlsx"), "document type declarations are not allowed"},
        {"RowPastTheLast", fixture_bytes("far_row.xlsx"), "row 1048577 is past the last row 1048576"},
        {"ColumnPastTheLast", fixture_bytes("far_column.xlsx"), "cell XFE1 is past the last column XFD"},
        {"XlsDeclaringHugeSheet", xls_declaring(1'000'000, 256), "a sheet declares 1000000 x 256 cells"},
    };
}

class HostileWorkbook : public ::testing::TestWithParam<hostile_case> {};

TEST_P(HostileWorkbook, IsRefusedWithAClearMessage) {
    const auto result = engine::open_workbook(GetParam().bytes);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileWorkbook, ::testing::ValuesIn(hostile_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileWorkbook, BombFixturesReallyHideTheirSize) {
    // The hidden bomb's headers claim a small part, so only counting unpacked bytes catches it.
    const auto honest = fixture_bytes("bomb.xlsx");
    const auto hidden = fixture_bytes("bomb_hidden.xlsx");
    ASSERT_EQ(honest.size(), hidden.size());
    EXPECT_NE(honest, hidden);
}

TEST(HostileWorkbook, EveryCutOfAValidFileFailsCleanlyOrReads) {
    for (const char* name : {"shared_strings.xlsx", "xlwt.xls"}) {
        const auto bytes = fixture_bytes(name);
        for (std::size_t size = 0; size < bytes.size(); size += 97) {
            const auto result = engine::open_workbook(std::span(bytes.data(), size));
            EXPECT_TRUE(result || !result.error.empty()) << name << " cut at " << size;
        }
    }
}

}  // namespace
