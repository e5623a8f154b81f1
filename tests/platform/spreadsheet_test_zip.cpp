// Entries are named and refused as libzip names and refuses them, whoever reads the directory.
#include "spreadsheet_test_fixture.h"

#include <libdeflate.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace workbook_test;

struct zip_part {
    std::string name;  // raw bytes
    std::string data;
    std::string extra;  // the same in both headers
    std::uint16_t method = 8;  // deflated; any other method keeps the data as it is
};

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::uint32_t crc_of(std::string_view bytes) {
    return libdeflate_crc32(0, bytes.data(), bytes.size());
}

std::string deflated(const std::string& data) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    std::string packed(libdeflate_deflate_compress_bound(compressor, data.size()), '\0');
    packed.resize(libdeflate_deflate_compress(compressor, data.data(), data.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(compressor);
    return packed;
}

// A zip with headers agreeing and no flags: what libzip reads without complaint unless a name or
// a method says otherwise. Its parts are inflated without libzip, so libzip opens it only if asked.
std::vector<std::byte> zip_of(const std::vector<zip_part>& entries) {
    std::string body, directory;
    for (const auto& e : entries) {
        const auto offset = static_cast<std::uint32_t>(body.size());
        const std::string packed = e.method == 8 ? deflated(e.data) : e.data;
        std::string common;
        put16(common, 0);  // flags
        put16(common, e.method);
        put16(common, 0);  // time
        put16(common, 0x21);  // date: 1980-01-01
        put32(common, crc_of(e.data));
        put32(common, static_cast<std::uint32_t>(packed.size()));
        put32(common, static_cast<std::uint32_t>(e.data.size()));
        put16(common, static_cast<std::uint32_t>(e.name.size()));
        put16(common, static_cast<std::uint32_t>(e.extra.size()));
        body += "PK\3\4";
        put16(body, 20);
        body += common + e.name + e.extra + packed;
        directory += "PK\1\2";
        put16(directory, 20);
        put16(directory, 20);
        directory += common;
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += e.name + e.extra;
    }
    std::string end = "PK\5\6";
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<std::uint32_t>(entries.size()));
    put16(end, static_cast<std::uint32_t>(entries.size()));
    put32(end, static_cast<std::uint32_t>(directory.size()));
    put32(end, static_cast<std::uint32_t>(body.size()));
    put16(end, 0);
    const std::string all = body + directory + end;
    const auto* first = reinterpret_cast<const std::byte*>(all.data());
    return {first, first + all.size()};
}

// The smallest workbook: one sheet, its part named by sheet_target, one cell.
std::vector<zip_part> one_cell_workbook(const std::string& sheet_target) {
    return {
        {"xl/workbook.xml",
         R"(<workbook xmlns:r="r"><sheets><sheet name="表" sheetId="1" r:id="rId1"/></sheets></workbook>)", ""},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target=")" + sheet_target + R"("/></Relationships>)",
         ""},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>一</t></is></c></row></sheetData></worksheet>)",
         ""},
    };
}

// Info-ZIP's Unicode path field: version 1, the CRC of the raw name, the name to use.
std::string unicode_path(const std::string& raw_name, const std::string& name) {
    std::string field;
    put16(field, 0x7075);
    put16(field, static_cast<std::uint32_t>(5 + name.size()));
    field += '\1';
    put32(field, crc_of(raw_name));
    return field + name;
}

struct naming_case {
    const char* name;
    std::vector<zip_part> entries;
    const char* cell;   // A1's text when it reads
    const char* error;  // else a part of the message
};

std::vector<naming_case> naming_cases() {
    auto plain = one_cell_workbook("worksheets/sheet1.xml");
    auto renamed = plain;
    renamed[2].extra = unicode_path(renamed[2].name, "xl/worksheets/other.xml");
    auto found_by_new_name = renamed;
    found_by_new_name[1] = one_cell_workbook("worksheets/other.xml")[1];
    // 0x81 is ü in code page 437, which libzip assumes for a name that is not UTF-8.
    auto code_page = one_cell_workbook("worksheets/\xC3\xBC.xml");
    code_page[2].name = "xl/worksheets/\x81.xml";
    auto differing_case = one_cell_workbook("worksheets/sheet1.xml");
    differing_case[2].name = "XL/Worksheets/SHEET1.XML";
    // libzip refuses the whole archive for it, though no sheet is in that entry.
    auto aes = plain;
    aes.push_back({"xl/styles.xml", "<styleSheet/>", "", 99});
    auto stored = plain;  // streams: libzip opens to unpack it
    stored[2].method = 0;
    return {
        {"Plain", plain, "一", nullptr},
        {"StoredSheet", stored, "一", nullptr},
        {"CaseOfTheNameDiffers", differing_case, "一", nullptr},
        {"RenamedByAUnicodePathField", renamed, nullptr, "part xl/worksheets/sheet1.xml is missing"},
        {"FoundByTheNameItsUnicodePathFieldGives", found_by_new_name, "一", nullptr},
        {"NamedInCodePage437", code_page, "一", nullptr},
        {"WinZipAesWithoutItsField", aes, nullptr, "Zip archive inconsistent"},
    };
}

void PrintTo(const naming_case& c, std::ostream* out) { *out << c.name; }

class ZipNaming : public ::testing::TestWithParam<naming_case> {};

TEST_P(ZipNaming, EntriesAreNamedAndRefusedAsLibzipDoes) {
    const auto result = engine::open_workbook(zip_of(GetParam().entries));
    if (GetParam().error) {
        ASSERT_FALSE(result);
        EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
        return;
    }
    ASSERT_TRUE(result) << result.error;
    const auto* sheet = result.book->find_sheet("表");
    ASSERT_NE(sheet, nullptr);
    expect_sheet(*sheet, {{{GetParam().cell}}});
}

INSTANTIATE_TEST_SUITE_P(Cases, ZipNaming, ::testing::ValuesIn(naming_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
