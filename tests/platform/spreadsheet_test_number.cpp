// The general number form of cells: at most 15 significant digits, whole numbers as plain digits,
// scientific notation only for small magnitudes, as long-standing spreadsheet readers print.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/spreadsheet.h"
#include "platform/spreadsheet_builder.h"
#include "support/case_name.h"

namespace {

// One double and the exact text it must print as. A row holds the value as the compiler sees it,
// so 0.1 + 0.2 arrives as 0.30000000000000004 and 0.1f as the float's value widened to double.
struct number_case {
    double value;
    const char* text;
};

class GeneralNumber : public ::testing::TestWithParam<number_case> {};

TEST_P(GeneralNumber, PrintsFifteenSignificantDigitsAtMost) {
    // The string starts with text in it because append_general_number must add at the end. If it
    // assigned or cleared first, the prefix would be lost and each case would fail.
    std::string text = "keep:";
    engine::append_general_number(GetParam().value, text);
    EXPECT_EQ(text, std::string("keep:") + GetParam().text);
}

// 0.0001 stays plain and 0.00001 turns into 1E-05, with at least two exponent digits. Large values
// never get an exponent: 123456789012345678 rounds to the fifteen digits 123456789012346 and is
// filled up with three zeros. Negative zero loses its sign. gtest needs distinct case names, so a
// new row needs a value that case_word spells differently from the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralNumber,
    ::testing::Values(number_case{3.0, "3"}, number_case{0.05, "0.05"}, number_case{0.1 + 0.2, "0.3"},
                      number_case{1e-7, "1E-07"}, number_case{123456789012.0, "123456789012"},
                      number_case{-2.25, "-2.25"}, number_case{0.0, "0"}, number_case{-0.0, "0"},
                      number_case{200.5, "200.5"}, number_case{0.0001, "0.0001"}, number_case{0.00001, "1E-05"},
                      number_case{-0.000025, "-2.5E-05"}, number_case{1.5e-10, "1.5E-10"},
                      number_case{-1.25e-300, "-1.25E-300"}, number_case{1.0 / 3, "0.333333333333333"},
                      number_case{2.0 / 3, "0.666666666666667"}, number_case{1234567.891, "1234567.891"},
                      number_case{0.1234567890123456, "0.123456789012346"},
                      // carrying past the fifteenth digit makes a whole number
                      number_case{99999999999999.99, "100000000000000"},
                      number_case{1e15, "1000000000000000"},
                      number_case{123456789012345678.0, "123456789012346000"},
                      number_case{1e20, "100000000000000000000"}, number_case{2147483647.0, "2147483647"},
                      number_case{-2147483648.0, "-2147483648"}, number_case{1.5f, "1.5"},
                      number_case{static_cast<double>(0.1f), "0.100000001490116"},
                      number_case{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                      number_case{std::numeric_limits<double>::infinity(), "Infinity"},
                      number_case{-std::numeric_limits<double>::infinity(), "-Infinity"}),
    [](const auto& info) { return case_name({case_word(info.param.value)}); });

struct number_text_case {
    const char* text;
    bool general;  // already what append_general_number prints for it
};

// Instantiated, this suite is called Cases/NumberText, so the plain TEST further down can share
// the name without sharing the fixture.
class NumberText : public ::testing::TestWithParam<number_text_case> {};

// Cells whose stored text is kept as it is must read exactly as if parsed and printed.
TEST_P(NumberText, IsKeptOnlyWhenItIsTheGeneralForm) {
    const std::string_view text = GetParam().text;
    double value = 0;
    // from_chars skips no white space and reports where it stopped. Together with the two asserts
    // this proves that each row is one complete number, so "007" and "1." are turned down for
    // their form and not because they fail to parse.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    ASSERT_EQ(ec, std::errc{});
    ASSERT_EQ(end, text.data() + text.size());
    std::string printed;
    engine::append_general_number(value, printed);
    // The flag is checked against both the quick test of the text and a real round trip, so a
    // wrong flag in the table shows up too. For example "1.50" parses to 1.5 and prints as "1.5",
    // which differs, so both must say false.
    EXPECT_EQ(engine::is_general_number(text), GetParam().general);
    EXPECT_EQ(printed == text, GetParam().general) << text << " prints as " << printed;
}

// The limit is fifteen significant digits: 123456789012345 is kept, while 1234567890123456 would
// print as 1234567890123460. Leading zeros after the point do not count, so 0.123456789012345 is
// still within it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberText,
    ::testing::Values(number_text_case{"0", true}, number_text_case{"7", true}, number_text_case{"-7", true},
                      number_text_case{"600000", true}, number_text_case{"0.5", true},
                      number_text_case{"0.495", true}, number_text_case{"-2.25", true},
                      number_text_case{"0.0001", true}, number_text_case{"0.00012", true},
                      number_text_case{"123456789012345", true}, number_text_case{"1234567890.12345", true},
                      number_text_case{"0.123456789012345", true}, number_text_case{"100", true},
                      number_text_case{"-0", false}, number_text_case{"-0.0", false},
                      number_text_case{"007", false}, number_text_case{"1.50", false},
                      number_text_case{"1.0", false}, number_text_case{"0.00001", false},
                      number_text_case{"1e3", false},
                      number_text_case{"1234567890123456", false}, number_text_case{"0.1234567890123456", false},
                      number_text_case{"0.30000000000000004", false}, number_text_case{"99999999999999.99", false},
                      number_text_case{"1.", false}),
    [](const auto& info) { return case_name({info.param.text}); });

// Exponents, even of a general form such as "1E-07", and anything not a plain decimal.
TEST(NumberText, LeavesOtherTextsToTheFullConversion) {
    // A false answer just sends the text to the full conversion, so it is allowed even for
    // "1E-07", which would print unchanged. These texts cannot join the table above: it wants both
    // answers to agree, and some of them, such as "" and "+1", do not parse with from_chars at
    // all.
    for (const char* text : {"1E-07", "", "-", ".5", "+1", "1,5", " 1", "1 ", "0x10", "1..2", "inf", "NaN", "--1"}) {
        EXPECT_FALSE(engine::is_general_number(text)) << text;
    }
}

}  // namespace
