// The xlsx reader: relationships, workbook, shared strings and worksheets, with every row and
// column index bounded. Expat reads the small parts; the scanner, faster, the two large ones.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <unordered_map>

#include "platform/spreadsheet_builder.h"
#include "platform/spreadsheet_package.h"

namespace engine {
namespace {

// Turns the bytes of a package into a workbook, with control running from read_xlsx through
// read_sheets to one handler object per part. The main part's relationships lead to the other
// parts, and shared strings have to be read before any sheet because cells look them up by index
// as they close. Handlers receive start and end calls and choose where character data goes by
// pointing text_target at one of their strings, or at nothing. Finished cells go straight to the
// workbook_builder, which also stores their text. The first failure ends the read with a message
// in error and no workbook.
bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_xml_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_xml_space(s.back())) s.remove_suffix(1);
    return s;
}

// Succeeds only when the whole trimmed text is one number: " 12 " gives 12, while "12x" and an
// empty text fail. from_chars takes no leading '+', and for an unsigned Number no '-' either, so
// "-1" is refused as an index rather than wrapping round.
template <class Number>
bool parse_number(std::string_view text, Number& out) {
    text = trim(text);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// ---- texts -----------------------------------------------------------------------------------

// "_x000D_" style escape at text[at], or -1.
int escaped_unit(std::string_view text, std::size_t at) {
    // The shape is exactly seven bytes: "_x", four hex digits, "_". The size test comes first so
    // that the fixed offsets after it stay inside the text.
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return -1;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data() + at + 2, text.data() + at + 6, value, 16);
    // from_chars may stop early, as at the 'G' of "_x00G0_", so all four digits must have been
    // used. A result is therefore -1 or within 0 to 0xFFFF.
    return ec == std::errc{} && end == text.data() + at + 6 ? static_cast<int>(value) : -1;
}

// Office writes characters XML cannot hold as _xHHHH_ (UTF-16 units); this undoes it in place.
void decode_escapes(std::string& text) {
    // Most texts hold no escape, and this search spares them the rebuilding below.
    if (text.find("_x") == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Decoded output is not looked at again, so an escaped underscore protects what follows
        // it: "_x005F_x000D_" becomes the plain text "_x000D_", not a carriage return.
        const int unit = escaped_unit(text, i);
        if (unit < 0) {
            out += text[i++];
            continue;
        }
        i += 7;
        char32_t c = static_cast<char32_t>(unit);
        // A character past U+FFFF comes as two escapes. "_xD83D__xDE00_" gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600, and the second escape is skipped as well. A half without its
        // partner becomes U+FFFD, since a lone surrogate has no valid UTF-8 form; whatever follows
        // it is then read on its own.
        if (unit >= 0xD800 && unit < 0xDC00) {
            const int low = escaped_unit(text, i);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
                i += 7;
            } else {
                c = 0xFFFD;
            }
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            c = 0xFFFD;
        }
        append_utf8(c, out);
    }
    text.swap(out);
}

// ---- cell references -------------------------------------------------------------------------

struct cell_ref {
    std::int32_t row = -1;     // -1: none given
    std::int32_t column = -1;
};

// "AB12" (letters and digits, either may be absent). False for anything else.
bool parse_cell_ref(std::string_view text, cell_ref& out) {
    std::size_t i = 0;
    std::int64_t column = 0;
    // Letters count in base 26 with A as 1, so "AB" is 1 * 26 + 2 = 28, stored as the zero-based
    // column 27. The caps of four letters and eight digits keep the sums far from overflow;
    // anything longer leaves characters over and fails the test on i below.
    for (; i < text.size() && i < 4 && text[i] >= 'A' && text[i] <= 'Z'; ++i) column = column * 26 + (text[i] - 'A' + 1);
    std::int64_t row = 0;
    const std::size_t digits_from = i;
    for (; i < text.size() && i - digits_from < 8 && text[i] >= '0' && text[i] <= '9'; ++i) row = row * 10 + (text[i] - '0');
    if (i != text.size() || i == 0) return false;
    out.column = digits_from > 0 ? static_cast<std::int32_t>(column - 1) : -1;
    out.row = i > digits_from ? static_cast<std::int32_t>(row - 1) : -1;
    return true;
}

// The inverse of the letter sum in parse_cell_ref. There is no zero digit, hence the c - 1 at each
// step: column 27 starts as c = 28, gives 'B', then c = 1 gives 'A', so "AB".
std::string column_name(std::int32_t column) {
    std::string name;
    for (std::int64_t c = static_cast<std::int64_t>(column) + 1; c > 0; c = (c - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return name;
}

// Decides where shift_formula cuts tokens. '$' and '.' belong to a token so that "$B$2" or a
// dotted function name stays whole, and bytes from 0x80 do so that the ASCII tail of a non-English
// name is not taken for a cell.
bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// Both indices are zero-based. The fixed flags record a '$' before the letters or the digits; such
// a part neither moves nor loses its '$' when the formula is shifted.
struct reference {
    std::int32_t row = 0;
    std::int32_t column = 0;
    bool row_fixed = false;
    bool column_fixed = false;
};

// Compares the whole formula, ignoring case, so "true()" matches but "TRUE()+1" does not. The
// words passed to same must be in upper case, because only the formula's side is converted.
bool is_boolean_constant(std::string_view formula) {
    auto same = [&](std::string_view word) {
        return formula.size() == word.size() &&
               std::equal(formula.begin(), formula.end(), word.begin(),
                          [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    };
    return same("TRUE()") || same("FALSE()");
}

// A formula token such as "B2", "$B$2" or "b$2".
bool parse_reference(std::string_view token, reference& out) {
    std::size_t i = 0;
    out.column_fixed = i < token.size() && token[i] == '$';
    if (out.column_fixed) ++i;
    std::int32_t column = 0;
    const std::size_t letters_from = i;
    // Stopping after three letters and seven digits keeps both sums within 32 bits. A longer name
    // such as "ABCD1" then finds no digit where one must come and is no reference. Whether the
    // cell lies inside the sheet is not tested here; shift_formula checks that after moving it.
    for (; i < token.size() && i - letters_from < 3 && std::isalpha(static_cast<unsigned char>(token[i])); ++i) {
        column = column * 26 + (std::toupper(static_cast<unsigned char>(token[i])) - 'A' + 1);
    }
    if (i == letters_from) return false;
    out.row_fixed = i < token.size() && token[i] == '$';
    if (out.row_fixed) ++i;
    std::int32_t row = 0;
    const std::size_t digits_from = i;
    for (; i < token.size() && i - digits_from < 7 && token[i] >= '0' && token[i] <= '9'; ++i) row = row * 10 + (token[i] - '0');
    if (i == digits_from || i != token.size() || row == 0) return false;
    out.row = row - 1;
    out.column = column - 1;
    return true;
}

// A shared formula is stored once, in its first cell; other cells get it with their relative
// references moved by the distance between the cells.
void shift_formula(std::string_view formula, std::int32_t rows, std::int32_t columns, std::string& out) {
    // Copies the formula token by token and rewrites only cell references. With rows = 3 and
    // columns = 1, "A1*$B$2" becomes "B4*$B$2". The formula must not view out, which is cleared
    // first.
    out.clear();
    for (std::size_t i = 0; i < formula.size();) {
        const char c = formula[i];
        if (c == '"' || c == '\'') {  // string literal or quoted sheet name, quote doubled inside
            std::size_t j = i + 1;
            for (; j < formula.size(); ++j) {
                if (formula[j] != c) continue;
                // A doubled quote stands for one quote inside the literal, so both are passed over
                // and the search goes on. Text such as "see A1" in quotes is thus copied
                // untouched.
                if (j + 1 < formula.size() && formula[j + 1] == c) {
                    ++j;
                } else {
                    break;
                }
            }
            // Steps past the closing quote. Without one, j already equals the size, and the min
            // keeps the substring and the next i within the formula.
            j = std::min(j + 1, formula.size());
            out.append(formula.substr(i, j - i));
            i = j;
            continue;
        }
        if (!is_name_char(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < formula.size() && is_name_char(formula[j])) ++j;
        const std::string_view token = formula.substr(i, j - i);
        i = j;
        // A name before '(' is a function and one before '!' is a sheet, even when it looks like a
        // cell: LOG10( would otherwise be moved as column LOG, row 10.
        const bool called_or_sheet = j < formula.size() && (formula[j] == '(' || formula[j] == '!');
        reference ref;
        if (called_or_sheet || !parse_reference(token, ref)) {
            out.append(token);
            continue;
        }
        const std::int64_t row = ref.row + (ref.row_fixed ? 0 : rows);
        const std::int64_t column = ref.column + (ref.column_fixed ? 0 : columns);
        // A relative reference can be pushed off the sheet: A1 moved up one row gives row -1. The
        // whole token, '$' signs included, then becomes #REF!.
        if (row < 0 || row >= spreadsheet_limits::max_rows || column < 0 || column >= spreadsheet_limits::max_columns) {
            out += "#REF!";
            continue;
        }
        if (ref.column_fixed) out += '$';
        out += column_name(static_cast<std::int32_t>(column));
        if (ref.row_fixed) out += '$';
        out += std::to_string(row + 1);
    }
}

// ---- package parts ---------------------------------------------------------------------------

// Resolves a relationship target against the folder of the part that names it.
std::string resolve_target(std::string_view folder, std::string_view target) {
    // A leading slash means the target starts at the package root and the folder is ignored.
    // Otherwise the folder goes in front, so it must be empty or end in a slash, as folder_of
    // returns it. From "xl/", the target "../docProps/app.xml" resolves to "docProps/app.xml".
    std::string joined = target.starts_with('/') ? std::string(target.substr(1)) : std::string(folder) + std::string(target);
    std::vector<std::string_view> segments;
    // The segments view joined, so joined has to stay unchanged until path is built.
    std::string_view rest = joined;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (segment == "..") {
            // A ".." at the root is dropped, so the result never climbs above the package.
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
    }
    std::string path;
    for (const auto segment : segments) {
        if (!path.empty()) path += '/';
        path += segment;
    }
    return path;
}

// Keeps the trailing slash, so that folder + name rebuilds the part: "xl/workbook.xml" gives
// "xl/", and a part at the root gives an empty folder.
std::string folder_of(std::string_view part) {
    const auto slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string{} : std::string(part.substr(0, slash + 1));
}

struct relationship {
    std::string id;
    std::string type;
    std::string target;  // resolved part name
};

class relationships_handler : public xml_handler {
public:
    explicit relationships_handler(std::string folder) : folder_(std::move(folder)) {}
    void start(std::string_view name, const xml_attributes& attributes) override {
        // An external target lies outside the package, so it has no part to open and is left out
        // of both lookups.
        if (name != "Relationship" || attributes.find("TargetMode") == "External") return;
        found.push_back({std::string(attributes.find("Id")), std::string(attributes.find("Type")),
                         resolve_target(folder_, attributes.find("Target"))});
    }
    void end(std::string_view) override {}

    // Only the end of the type is compared because the strict and transitional forms of the format
    // put different namespaces before the same last word. The first match wins, and the pointer is
    // good only while found does not change.
    const relationship* by_type(std::string_view type_suffix) const {
        for (const auto& r : found) {
            if (r.type.ends_with(type_suffix)) return &r;
        }
        return nullptr;
    }
    const relationship* by_id(std::string_view id) const {
        for (const auto& r : found) {
            if (r.id == id) return &r;
        }
        return nullptr;
    }

    std::vector<relationship> found;

private:
    std::string folder_;
};

struct sheet_entry {
    std::string name;
    std::string relationship_id;
};

// Collects the sheets in document order, which is the order read_sheets hands them to the builder.
// The id kept here is a key for by_id, not a part name.
class workbook_handler : public xml_handler {
public:
    void start(std::string_view name, const xml_attributes& attributes) override {
        if (name == "sheets") in_sheets_ = true;
        if (name == "sheet" && in_sheets_) {
            sheets.push_back({std::string(attributes.find("name")), std::string(attributes.find("id"))});
        }
    }
    void end(std::string_view name) override {
        if (name == "sheets") in_sheets_ = false;
    }

    std::vector<sheet_entry> sheets;

private:
    bool in_sheets_ = false;
};

// The elements the two large parts are read by, told apart by their local names.
enum class element : std::uint8_t { other, sheet_data, row, c, v, f, is, t, si, r_ph };

// Runs on each start and end tag of the large parts, so it branches on length before it compares
// characters. A new element needs its enum value and a test under the case of its length.
element element_of(std::string_view name) {
    switch (name.size()) {
        case 1:
            switch (name[0]) {
                case 'c': return element::c;
                case 'v': return element::v;
                case 'f': return element::f;
                case 't': return element::t;
                default: return element::other;
            }
        case 2:
            if (name[0] == 'i' && name[1] == 's') return element::is;
            return name[0] == 's' && name[1] == 'i' ? element::si : element::other;
        case 3:
            if (name[0] == 'r' && name[1] == 'o' && name[2] == 'w') return element::row;
            return name[0] == 'r' && name[1] == 'P' && name[2] == 'h' ? element::r_ph : element::other;
        case 9:
            return name == "sheetData" ? element::sheet_data : element::other;
        default:
            return element::other;
    }
}

// Each shared string is all its <t> runs joined, leaving out phonetic (<rPh>) runs.
class shared_strings_handler : public xml_handler {
public:
    explicit shared_strings_handler(workbook_builder& builder) : builder_(builder) {}
    void start(std::string_view name, const xml_attributes&) override {
        switch (element_of(name)) {
            case element::si:
                in_item_ = true;
                text_.clear();
                break;
            case element::r_ph:
                ++phonetic_depth_;
                break;
            case element::t:
                // Character data is appended to text_ while the target is set, and text_ is
                // cleared only at the next <si>, so runs "ab" and "cd" join as "abcd". Text inside
                // a phonetic run never gets a target.
                if (in_item_ && phonetic_depth_ == 0) text_target = &text_;
                break;
            default:
                break;
        }
    }
    void end(std::string_view name) override {
        switch (element_of(name)) {
            case element::t:
                text_target = nullptr;
                break;
            case element::r_ph:
                --phonetic_depth_;
                break;
            case element::si:
                if (!in_item_) break;
                in_item_ = false;
                decode_escapes(text_);
                // Cells name strings by position, so an empty item is pushed too; skipping it
                // would shift all later indices. The text goes through the builder's store because
                // text_ is reused for the next item.
                strings.push_back(builder_.store(text_));
                break;
            default:
                break;
        }
    }

    std::vector<std::string_view> strings;

private:
    workbook_builder& builder_;
    std::string text_;
    bool in_item_ = false;
    int phonetic_depth_ = 0;
};

// ---- worksheet -------------------------------------------------------------------------------

// A cell's t attribute; any other value reads as a number, as Excel does without one.
enum class stored_type : std::uint8_t { number, shared_string, inline_string, boolean, error, text };

stored_type stored_type_of(std::string_view t) {
    if (t == "s") return stored_type::shared_string;
    if (t == "inlineStr") return stored_type::inline_string;
    if (t == "b") return stored_type::boolean;
    if (t == "e") return stored_type::error;
    // Type "d" holds a date written out as text, so it is kept as text like a formula's string
    // result.
    if (t == "str" || t == "d") return stored_type::text;
    return stored_type::number;
}

// Follows the nesting with flags: a row counts only inside sheetData, a cell only inside a row,
// and values only inside a cell. row_ and column_ hold the current zero-based position and supply
// the place of a row or cell that gives none. Nothing is added for a cell until its end tag, when
// type, value and formula are all known.
class worksheet_handler : public xml_handler {
public:
    worksheet_handler(workbook_builder& builder, std::string_view sheet, std::span<const std::string_view> shared)
        : builder_(builder), sheet_(sheet), shared_(shared) {}

    void start(std::string_view name, const xml_attributes& attributes) override {
        const element e = element_of(name);
        if (e == element::sheet_data) {
            in_data_ = true;
            return;
        }
        if (!in_data_) return;
        if (e == element::row) {
            start_row(attributes);
            return;
        }
        if (e == element::c && in_row_) {
            start_cell(attributes);
            return;
        }
        if (!in_cell_) return;
        switch (e) {
            case element::v:
                text_target = &value_;
                break;
            case element::f:
                start_formula(attributes);
                break;
            case element::is:
                in_inline_ = true;
                // Stays set after </is>, unlike in_inline_, so end_cell can tell an empty inline
                // string from one that is missing.
                has_inline_ = true;
                break;
            case element::r_ph:
                ++phonetic_depth_;
                break;
            case element::t:
                if (in_inline_ && phonetic_depth_ == 0) text_target = &inline_;
                break;
            default:
                break;
        }
    }

    void end(std::string_view name) override {
        switch (element_of(name)) {
            case element::sheet_data:
                in_data_ = false;
                break;
            case element::row:
                in_row_ = false;
                break;
            case element::c:
                if (in_cell_) end_cell();
                break;
            case element::v:
            case element::f:
            case element::t:
                text_target = nullptr;
                break;
            case element::is:
                in_inline_ = false;
                break;
            case element::r_ph:
                --phonetic_depth_;
                break;
            default:
                break;
        }
    }

private:
    struct shared_formula {
        std::string_view text;
        std::int32_t row;
        std::int32_t column;
    };

    // Setting failure is what stops the read: the scanner tests it after each start and end call
    // and adds the part and line to the message.
    void fail(std::string_view what) { failure = "sheet " + std::string(sheet_) + ": " + std::string(what); }

    bool parse_ref(std::string_view text, cell_ref& ref) {
        if (!parse_cell_ref(text, ref)) {
            fail("bad cell reference \"" + std::string(text) + "\"");
            return false;
        }
        return true;
    }

    void start_row(const xml_attributes& attributes) {
        const auto r = attributes.find("r");
        // r is one-based and row_ zero-based. r="5" gives row 4, and a following row without r
        // gets 4 + 1 = 5. r="0" becomes -1 and is refused below.
        std::int64_t row = row_ + 1;
        if (!r.empty() && !parse_number(r, row)) {
            fail("bad row number \"" + std::string(r) + "\"");
            return;
        }
        if (!r.empty()) --row;
        if (row < 0 || row >= spreadsheet_limits::max_rows) {
            fail("row " + std::to_string(row + 1) + " is past the last row " + std::to_string(spreadsheet_limits::max_rows));
            return;
        }
        // Tested before anything is added, here and again in end_cell, so that a sheet with a
        // great many rows or cells stops with the builder's own message.
        if (builder_.full()) {
            failure = workbook_builder::full_error();
            return;
        }
        row_ = static_cast<std::int32_t>(row);
        builder_.add_row(row_);
        in_row_ = true;
        // Puts the first cell without a reference in column 0.
        column_ = -1;
    }

    void start_cell(const xml_attributes& attributes) {
        const auto r = attributes.find("r");
        cell_ref ref;
        if (!r.empty() && !parse_ref(r, ref)) return;
        // A cell without a column follows the one before it: after "C5", which is column 2, the
        // next lands in column 3. The row is that of the enclosing row element.
        const std::int64_t column = ref.column >= 0 ? ref.column : static_cast<std::int64_t>(column_) + 1;
        if (column >= spreadsheet_limits::max_columns) {
            fail("cell " + (r.empty() ? column_name(static_cast<std::int32_t>(column)) : std::string(r)) +
                 " is past the last column " + column_name(spreadsheet_limits::max_columns - 1));
            return;
        }
        column_ = static_cast<std::int32_t>(column);
        type_ = stored_type_of(attributes.find("t"));
        in_cell_ = true;
        // The strings and flags serve cell after cell, so whatever is not reset here would leak
        // into the next one, such as an old formula into a plain number.
        has_inline_ = false;
        has_formula_ = false;
        shared_index_.reset();
        value_.clear();
        formula_.clear();
        inline_.clear();
    }

    void start_formula(const xml_attributes& attributes) {
        has_formula_ = true;
        if (attributes.find("t") == "shared") {
            std::uint32_t index = 0;
            // An index that does not parse leaves shared_index_ unset, and the cell's own text is
            // then used like an ordinary formula.
            if (parse_number(attributes.find("si"), index)) shared_index_ = index;
        }
        text_target = &formula_;
    }

    // The formula text of this cell, resolving a shared formula's later cells; empty if none.
    std::string_view formula_text() {
        if (!has_formula_) return {};
        if (!shared_index_) return builder_.store(formula_);
        if (!formula_.empty()) {
            const auto text = builder_.store(formula_);
            // The map keeps the stored text, not a view of formula_, which the next cell clears.
            // The position goes with it because later cells are shifted by their distance from
            // here.
            shared_formulas_[*shared_index_] = {text, row_, column_};
            return text;
        }
        const auto found = shared_formulas_.find(*shared_index_);
        if (found == shared_formulas_.end()) return {};
        // If B2 holds "A2*2", then B5 is three rows down and gets "A5*2". An index not met earlier
        // in the sheet returns empty above, and the cell falls back to its stored value.
        shift_formula(found->second.text, row_ - found->second.row, column_ - found->second.column, shifted_);
        return builder_.store(shifted_);
    }

    void end_cell() {
        in_cell_ = false;
        text_target = nullptr;
        if (builder_.full()) {
            failure = workbook_builder::full_error();
            return;
        }
        // LibreOffice stores a typed TRUE or FALSE as the formula TRUE() or FALSE(): that is a boolean
        // cell, not a formula, or every boolean column of a re-saved workbook would stop converting.
        const auto formula = formula_text();
        // A formula takes precedence over the result stored beside it, which is then not kept.
        if (!formula.empty() && !(type_ == stored_type::boolean && is_boolean_constant(formula))) {
            builder_.add_cell(row_, column_, cell_kind::formula, formula);
            return;
        }
        switch (type_) {
            case stored_type::shared_string:
                add_shared_string();
                break;
            case stored_type::inline_string: {
                // Without an <is> element the text is taken from <v> instead.
                auto& text = has_inline_ ? inline_ : value_;
                decode_escapes(text);
                builder_.add_cell(row_, column_, cell_kind::text, builder_.store(text));
                break;
            }
            case stored_type::boolean: {
                const auto v = trim(value_);
                // A blank value makes an empty cell rather than FALSE. The results are string
                // literals, so they need no store.
                builder_.add_cell(row_, column_, v.empty() ? cell_kind::empty : cell_kind::boolean,
                                  v.empty() ? "" : (v == "1" || v == "true") ? "TRUE" : "FALSE");
                break;
            }
            case stored_type::error:
                builder_.add_cell(row_, column_, cell_kind::error, builder_.store(value_));
                break;
            case stored_type::text:
                builder_.add_cell(row_, column_, cell_kind::text, builder_.store(value_));
                break;
            case stored_type::number:
                add_number();
                break;
        }
    }

    void add_shared_string() {
        std::uint32_t index = 0;
        // With no shared string part the list is empty, so any index fails here.
        if (!parse_number(value_, index) || index >= shared_.size()) {
            fail("cell " + column_name(column_) + std::to_string(row_ + 1) + " names shared string \"" + value_ +
                 "\" of " + std::to_string(shared_.size()));
            return;
        }
        // The view already comes from the builder's store, so cells that repeat a string add no
        // further copy.
        builder_.add_cell(row_, column_, cell_kind::text, shared_[index]);
    }

    // A number that does not parse keeps its stored text rather than losing the cell.
    void add_number() {
        const auto text = trim(value_);
        if (text.empty()) {
            builder_.add_cell(row_, column_, cell_kind::empty, "");
            return;
        }
        // Text that already has the accepted form keeps its digits exactly; other spellings go
        // through a double and are written anew by store_number.
        if (is_general_number(text)) {
            builder_.add_cell(row_, column_, cell_kind::number, builder_.store(text));
            return;
        }
        double number = 0;
        if (parse_number(value_, number)) {
            builder_.add_cell(row_, column_, cell_kind::number, builder_.store_number(number));
        } else {
            builder_.add_cell(row_, column_, cell_kind::text, builder_.store(value_));
        }
    }

    workbook_builder& builder_;
    // A view of the sheet's name, as shared_ is of the string list. read_sheets keeps both alive
    // and unchanged while this handler runs.
    std::string_view sheet_;
    std::span<const std::string_view> shared_;
    // Keyed by the si attribute. Each sheet has a handler of its own, so equal indices in two
    // sheets do not meet.
    std::unordered_map<std::uint32_t, shared_formula> shared_formulas_;
    bool in_data_ = false;
    bool in_row_ = false;
    bool in_cell_ = false;
    bool in_inline_ = false;
    bool has_inline_ = false;
    bool has_formula_ = false;
    int phonetic_depth_ = 0;
    std::int32_t row_ = -1;
    std::int32_t column_ = -1;
    stored_type type_ = stored_type::number;
    std::optional<std::uint32_t> shared_index_;
    std::string value_;
    std::string formula_;
    std::string inline_;
    std::string shifted_;
};

// ---- the workbook ----------------------------------------------------------------------------

// The main part named by the package's own relationships; xl/workbook.xml when they are absent.
std::string main_part(zip_package& zip, std::string& error) {
    const std::string package_rels = "_rels/.rels";
    if (!zip.has(package_rels)) return "xl/workbook.xml";
    relationships_handler rels("");
    if (!zip.parse(package_rels, rels, error)) return {};
    const auto* main = rels.by_type("/officeDocument");
    return main ? main->target : "xl/workbook.xml";
}

bool read_sheets(zip_package& zip, workbook_builder& builder, std::string& error) {
    const std::string main = main_part(zip, error);
    // An empty name is how main_part reports that the package relationships could not be read.
    if (main.empty()) return false;
    if (!zip.has(main)) {
        error = "no workbook part " + main;
        return false;
    }
    const std::string folder = folder_of(main);
    relationships_handler rels(folder);
    // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels".
    const std::string rels_part = folder + "_rels/" + main.substr(folder.size()) + ".rels";
    if (!zip.parse(rels_part, rels, error)) return false;
    workbook_handler book;
    if (!zip.parse(main, book, error)) return false;

    shared_strings_handler shared(builder);
    // A workbook without shared strings is accepted, but a listed part that fails to scan ends the
    // read. This has to come before the loop, as the sheets take a span over shared.strings that
    // must not grow afterwards.
    if (const auto* sst = rels.by_type("/sharedStrings"); sst && !zip.scan(sst->target, shared, error)) {
        return false;
    }
    for (const auto& entry : book.sheets) {
        const auto* target = rels.by_id(entry.relationship_id);
        if (!target) {
            error = "sheet " + entry.name + " names no known part (relationship \"" + entry.relationship_id + "\")";
            return false;
        }
        builder.begin_sheet(entry.name);
        // A fresh handler for each sheet starts row_ at -1 again and forgets the last sheet's
        // shared formulas.
        worksheet_handler sheet(builder, entry.name, shared.strings);
        if (!zip.scan(target->target, sheet, error)) return false;
        builder.end_sheet();
    }
    return true;
}

}  // namespace

std::optional<workbook> read_xlsx(std::span<const std::byte> bytes, std::string& error) {
    zip_package zip;
    if (!zip.open(bytes, error)) return std::nullopt;
    workbook_builder builder(workbook_format::xlsx);
    // Sheets already added are dropped with the builder, so a caller gets the whole workbook or
    // none of it.
    if (!read_sheets(zip, builder, error)) return std::nullopt;
    return builder.finish();
}

}  // namespace engine
