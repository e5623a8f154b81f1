// Broken and hostile bytes come back as a clear error, never a crash or a runaway allocation.
#include "spreadsheet_test_fixture.h"

#include <algorithm>
#include <initializer_list>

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

// xlwt's file with its first shared string claiming 65535 characters: the string table ends
// there, and the first text cell names an entry that is not there.
std::vector<std::byte> xls_with_overlong_shared_string() {
    auto bytes = fixture_bytes("xlwt.xls");
    const std::byte sst[] = {std::byte{0xFC}, std::byte{0x00}};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(sst), std::end(sst));
    if (at == bytes.end()) return {};
    *(at + 12) = std::byte{0xFF};
    *(at + 13) = std::byte{0xFF};
    return bytes;
}

// xlwt's file with some bytes replaced, found by their first occurrence.
std::vector<std::byte> xlwt_with(std::initializer_list<std::uint8_t> from, std::initializer_list<std::uint8_t> to) {
    auto bytes = fixture_bytes("xlwt.xls");
    std::vector<std::byte> pattern, replacement;
    for (auto b : from) pattern.push_back(std::byte{b});
    for (auto b : to) replacement.push_back(std::byte{b});
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    if (at == bytes.end()) return {};
    std::copy(replacement.begin(), replacement.end(), at);
    return bytes;
}

// openpyxl's file with the local header of xl/workbook.xml (the first copy of its name) changed
// at an offset from it: the central directory no longer agrees with it.
std::vector<std::byte> xlsx_with_local_header_byte(std::ptrdiff_t from_name, std::uint8_t value) {
    auto bytes = fixture_bytes("openpyxl.xlsx");
    const std::string_view name = "xl/workbook.xml";
    const auto* first = reinterpret_cast<const std::byte*>(name.data());
    const auto at = std::search(bytes.begin(), bytes.end(), first, first + name.size());
    if (at == bytes.end()) return {};
    *(at + from_name) = std::byte{value};
    return bytes;
}

std::uint32_t le32(const std::vector<std::byte>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + i]);
    return value;
}

void put_le32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::byte{static_cast<std::uint8_t>(value >> (8 * i))};
}

// openpyxl's file with one 32-bit field of xl/worksheets/sheet1.xml changed alike in its central
// and its local header (so the two still agree): the CRC at 16 and 14, the unpacked size at 24
// and 22.
std::vector<std::byte> xlsx_with_sheet_field(std::size_t central, std::size_t local, std::uint32_t (*change)(std::uint32_t)) {
    auto bytes = fixture_bytes("openpyxl.xlsx");
    const std::string_view name = "xl/worksheets/sheet1.xml";
    for (std::size_t at = 0; at + 46 + name.size() <= bytes.size(); ++at) {
        const auto* p = reinterpret_cast<const char*>(bytes.data() + at);
        if (std::string_view(p, 4) != "PK\1\2" || std::string_view(p + 46, name.size()) != name) continue;
        const std::size_t header = le32(bytes, at + 42);
        put_le32(bytes, at + central, change(le32(bytes, at + central)));
        put_le32(bytes, header + local, change(le32(bytes, header + local)));
        return bytes;
    }
    return {};
}

constexpr std::size_t crc_in_central = 16, crc_in_local = 14, size_in_central = 24, size_in_local = 22;

std::vector<std::byte> xlsx_with_bytes_after_its_end() {
    auto bytes = fixture_bytes("openpyxl.xlsx");
    for (const char c : std::string_view("trailing")) bytes.push_back(static_cast<std::byte>(c));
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
        {"MillionsOfEmptyCells", fixture_bytes("many_cells.xlsx"), "the workbook holds more than 4194304 cells and rows"},
        {"LocalHeaderWithAnotherName", xlsx_with_local_header_byte(3, 'W'), "Zip archive inconsistent"},
        {"LocalHeaderWithAnotherMethod", xlsx_with_local_header_byte(8 - 30, 0), "Zip archive inconsistent"},
        {"BytesAfterTheEndRecord", xlsx_with_bytes_after_its_end(), "Zip archive inconsistent"},
        {"PartWithAnotherCrc",
         xlsx_with_sheet_field(crc_in_central, crc_in_local, [](std::uint32_t crc) { return crc ^ 1; }),
         "cannot unpack xl/worksheets/sheet1.xml: CRC error"},
        {"XlsOfExcel5", xlwt_with({0x09, 0x08, 0x10, 0x00, 0x00, 0x06}, {0x09, 0x08, 0x10, 0x00, 0x00, 0x05}),
         "Excel 5 / 95 files are not read"},
        {"XlsWithPassword", xlwt_with({0xE1, 0x00, 0x02, 0x00}, {0x2F, 0x00, 0x02, 0x00}),
         "the workbook is password protected"},
        {"XlsStringLongerThanItsRecord", xls_with_overlong_shared_string(),
         "sheet 机台: a cell names shared string 0 of 0"},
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

// The unpacked size in the headers is not checked against the bytes (libzip reads until the end
// of the packed data), so a part that says a little more or less still reads whole.
TEST(HostileWorkbook, APartWhoseHeadersGiveAnotherSizeReadsAsItIs) {
    const auto original = engine::open_workbook(fixture_bytes("openpyxl.xlsx"));
    ASSERT_TRUE(original) << original.error;
    const auto& expected = *original.book->find_sheet("机台");
    for (const auto change : {+[](std::uint32_t size) { return size + 10; }, +[](std::uint32_t size) { return size - 10; }}) {
        const auto result = engine::open_workbook(xlsx_with_sheet_field(size_in_central, size_in_local, change));
        ASSERT_TRUE(result) << result.error;
        const auto* sheet = result.book->find_sheet("机台");
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->rows().size(), expected.rows().size());
        for (std::size_t r = 0; r < expected.rows().size(); ++r) {
            const auto& want = expected.rows()[r];
            const auto& got = sheet->rows()[r];
            ASSERT_EQ(got.cells().size(), want.cells().size()) << "row " << r;
            for (std::size_t c = 0; c < want.cells().size(); ++c) EXPECT_EQ(got.cells()[c].text, want.cells()[c].text);
        }
    }
}

// FreeXL 1.0.6 overflows its heap on this number-format record; cells do not depend on it.
TEST(HostileWorkbook, XlsFormatRecordWithBadLengthDoesNotDisturbTheCells) {
    const auto result = engine::open_workbook(fixture_bytes("format_length.xls"));
    ASSERT_TRUE(result) << result.error;
    expect_sheet(*result.book->find_sheet("员工"), {{{"名字", "工资"}}, {{"重复", "100"}}, {{"重复", "200.5"}}});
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
