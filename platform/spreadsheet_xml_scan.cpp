// The worksheet and shared-string scanner: one pass over each complete item (text run, tag,
// comment, CDATA section, processing instruction); an item cut by the end of the bytes so far
// waits for the next ones. It checks what expat checks on these parts: UTF-8 and XML characters,
// references, quoting, matching end tags, one root, nesting depth.
#include "platform/spreadsheet_xml_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/spreadsheet.h"
#include "platform/spreadsheet_builder.h"

namespace engine {
namespace {

// raw: CDATA, comments and processing instructions, where '&', '<' and ']' are plain.
enum class text_mode : std::uint8_t { content, raw, attribute };

using byte_set = std::array<bool, 256>;

// The bytes that a run of each kind of text takes as they are; the others need a closer look.
constexpr byte_set plain_bytes(text_mode mode) {
    byte_set plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = true;
    plain['\t'] = plain['\n'] = mode != text_mode::attribute;
    if (mode != text_mode::raw) plain['&'] = plain['<'] = false;
    if (mode == text_mode::content) plain[']'] = false;
    if (mode == text_mode::attribute) plain['"'] = plain['\''] = false;  // so one loop finds the closing quote
    return plain;
}

constexpr byte_set plain_content = plain_bytes(text_mode::content);
constexpr byte_set plain_raw = plain_bytes(text_mode::raw);
constexpr byte_set plain_attribute = plain_bytes(text_mode::attribute);

const byte_set& plain_for(text_mode mode) {
    return mode == text_mode::content ? plain_content : mode == text_mode::raw ? plain_raw : plain_attribute;
}

unsigned char byte(const char* p) { return static_cast<unsigned char>(*p); }

bool is_space(char c) {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\n' || c == '\r');
}

const char* skip_space(const char* p, const char* end) {
    while (p < end && is_space(*p)) ++p;
    return p;
}

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

bool is_xml_char(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the UTF-8 sequence at p (a byte of 0x80 or more) when it is one XML character:
// no overlong forms, surrogates, U+FFFE, U+FFFF or values past U+10FFFF. 0 otherwise.
std::size_t utf8_length(const char* p, const char* end) {
    const unsigned char lead = byte(p);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || end - p < static_cast<std::ptrdiff_t>(length)) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(p + i) & 0xC0) != 0x80) return 0;
    }
    const unsigned char second = byte(p + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second >= 0xA0) return 0;
    if (lead == 0xEF && second == 0xBF && byte(p + 2) >= 0xBE) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second >= 0x90) return 0;
    return length;
}

// ASCII name characters; bytes from 0x80 start letters of longer UTF-8 characters.
constexpr byte_set name_bytes(bool start) {
    byte_set name{};
    for (int c = 'a'; c <= 'z'; ++c) name[c] = name[c - 32] = true;
    name['_'] = name[':'] = true;
    if (!start) {
        for (int c = '0'; c <= '9'; ++c) name[c] = true;
        name['-'] = name['.'] = true;
    }
    return name;
}

constexpr byte_set name_start_bytes = name_bytes(true);
constexpr byte_set name_char_bytes = name_bytes(false);

// The rest of a name from its first letter past ASCII. Such letters are taken as they come once
// they are sound UTF-8: names are only compared here, never shown.
const char* name_end_past_ascii(const char* q, const char* end) {
    for (;;) {
        const std::size_t length = q < end && byte(q) >= 0x80 ? utf8_length(q, end) : 0;
        if (length == 0) return q;
        q += length;
        while (q < end && name_char_bytes[byte(q)]) ++q;
    }
}

// The end of the name that starts at p, or p when none does. The byte at end is no name byte:
// the scanner's zero after its bytes, or the '?' of "?>".
inline const char* name_end(const char* p, const char* end) {
    if (p == end || !(name_start_bytes[byte(p)] || byte(p) >= 0x80)) return p;
    const char* q = p;
    while (name_char_bytes[byte(q)]) ++q;
    return q < end && byte(q) >= 0x80 ? name_end_past_ascii(q, end) : q;
}

// The '>' that closes the tag starting at p, outside quoted values; nullptr when the bytes end first.
const char* tag_end(const char* p, const char* end) {
    char quote = 0;
    for (; p < end; ++p) {
        if (quote) {
            if (*p == quote) quote = 0;
        } else if (*p == '"' || *p == '\'') {
            quote = *p;
        } else if (*p == '>') {
            return p;
        }
    }
    return nullptr;
}

// Names here are short: a loop beats a call to memcmp.
bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

const char* find(const char* p, const char* end, std::string_view what) {
    const std::string_view text(p, static_cast<std::size_t>(end - p));
    const auto at = text.find(what);
    return at == std::string_view::npos ? nullptr : p + at;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// The character of "&#38;" or "&#x26;" at p ('&'), and the byte after its ';'; nullptr when the
// digits are bad, missing or name no XML character.
const char* character_reference(const char* p, const char* end, char32_t& value) {
    p += 2;
    const bool hex = p < end && *p == 'x';
    if (hex) ++p;
    const char* digits = p;
    std::uint32_t number = 0;
    if (hex) {
        for (; p < end; ++p) {
            const char c = *p;
            const std::uint32_t digit = c >= '0' && c <= '9'   ? static_cast<std::uint32_t>(c - '0')
                                        : c >= 'a' && c <= 'f' ? static_cast<std::uint32_t>(c - 'a' + 10)
                                        : c >= 'A' && c <= 'F' ? static_cast<std::uint32_t>(c - 'A' + 10)
                                                               : 16;
            if (digit == 16) break;
            number = number * 16 + digit;
            if (number > 0x10FFFF) return nullptr;
        }
    } else {
        for (; p < end && is_digit(*p); ++p) {
            number = number * 10 + static_cast<std::uint32_t>(*p - '0');
            if (number > 0x10FFFF) return nullptr;
        }
    }
    if (p == end || *p != ';' || p == digits || !is_xml_char(number)) return nullptr;
    value = static_cast<char32_t>(number);
    return p + 1;
}

// "&#DDDDD;" at p, as writers give most Chinese characters: its eight bytes checked at once. The
// character, or 0 for anything else, which the general reading then takes.
char32_t five_digit_reference(const char* p, const char* end) {
    if constexpr (std::endian::native != std::endian::little) return 0;
    if (end - p < 8) return 0;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t frame_bytes = 0xFF00'0000'0000'FFFFull, frame = 0x3B00'0000'0000'2326ull;  // "&#" ";"
    constexpr std::uint64_t digit_bytes = 0x00FF'FFFF'FFFF'0000ull, high_bits = 0x0080'8080'8080'0000ull;
    const std::uint64_t digits = word & digit_bytes;
    // A byte below '0' borrows its own high bit, one above '9' carries into it; the lowest such
    // byte always shows, so nothing but five digits passes.
    if ((word & frame_bytes) != frame ||
        (((digits + 0x0046'4646'4646'0000ull) | (digits - 0x0030'3030'3030'0000ull)) & high_bits) != 0) {
        return 0;
    }
    const auto digit = [p](int i) { return static_cast<std::uint32_t>(p[2 + i] - '0'); };
    const std::uint32_t number = digit(0) * 10000 + digit(1) * 1000 + digit(2) * 100 + digit(3) * 10 + digit(4);
    return is_xml_char(number) ? static_cast<char32_t>(number) : 0;
}

// The character of the reference at p ('&'), and the byte after its ';'; nullptr for a
// reference XML does not define without a DTD.
const char* reference(const char* p, const char* end, char32_t& value) {
    if (end - p > 1 && p[1] == '#') return character_reference(p, end, value);
    const auto* semicolon = static_cast<const char*>(std::memchr(p, ';', static_cast<std::size_t>(end - p)));
    if (!semicolon) return nullptr;
    const std::string_view name(p + 1, static_cast<std::size_t>(semicolon - p - 1));
    if (name == "lt") {
        value = '<';
    } else if (name == "gt") {
        value = '>';
    } else if (name == "amp") {
        value = '&';
    } else if (name == "apos") {
        value = '\'';
    } else if (name == "quot") {
        value = '"';
    } else {
        return nullptr;
    }
    return semicolon + 1;
}

struct decode_fault {
    const char* at = nullptr;
    const char* what = nullptr;
};

// Writes the text in [p, end) from w when w is set, as XML reads it: references replaced, line
// ends made "\n", and in attribute values white space made spaces. Checks it all the same
// without w. The text read is never longer than its bytes: a reference is longer than its
// UTF-8, "\r\n" becomes one byte.
decode_fault decode_into(const char* p, const char* end, text_mode mode, char*& w) {
    const byte_set& plain = plain_for(mode);
    while (p < end) {
        const char* run = p;
        for (;;) {
            while (p < end && plain[byte(p)]) ++p;
            if (p == end || byte(p) < 0x80) break;
            const std::size_t length = utf8_length(p, end);
            if (length == 0) return {p, "bytes that are not UTF-8 or not an XML character"};
            p += length;
        }
        if (w && p != run) {
            std::memcpy(w, run, static_cast<std::size_t>(p - run));
            w += p - run;
        }
        if (p == end) break;
        const char c = *p;
        if (c == '&') {  // Chinese text is often written as nothing but references, one after another
            do {
                char32_t value = five_digit_reference(p, end);
                const char* after = p + 8;
                if (value == 0 && !(after = reference(p, end, value))) {
                    return {p, "an undefined entity or a bad character reference"};
                }
                if (w) w = put_utf8(value, w);
                p = after;
            } while (p < end && *p == '&');
            continue;
        }
        char kept = c;
        if (c == '\r') {
            p += p + 1 < end && p[1] == '\n' ? 2 : 1;
            kept = mode == text_mode::attribute ? ' ' : '\n';
        } else if (c == '\n' || c == '\t') {  // only attribute values stop at these
            ++p;
            kept = ' ';
        } else if (c == ']') {  // only content stops at this
            if (end - p >= 3 && p[1] == ']' && p[2] == '>') return {p, "\"]]>\" outside a CDATA section"};
            ++p;
        } else if (c == '"' || c == '\'') {  // the other quote, inside an attribute value
            ++p;
        } else if (c == '<') {
            return {p, "'<' in an attribute value"};
        } else {
            return {p, "a control character XML does not allow"};
        }
        if (w) *w++ = kept;
    }
    return {};
}

// Appends the text in [p, end) to out, when there is one, as decode_into reads it.
decode_fault decode(const char* p, const char* end, text_mode mode, std::string* out) {
    char* w = nullptr;
    if (!out) return decode_into(p, end, mode, w);
    const std::size_t from = out->size();
    out->resize(from + static_cast<std::size_t>(end - p));
    w = out->data() + from;
    const auto fault = decode_into(p, end, mode, w);
    out->resize(static_cast<std::size_t>(w - out->data()));
    return fault;
}

// How much of a text run that goes on past end can be taken now without cutting a reference, a
// line end, a "]]>" or a UTF-8 character in two.
const char* text_cut(const char* p, const char* end) {
    const std::string_view run(p, static_cast<std::size_t>(end - p));
    const char* cut = end;
    if (const auto amp = run.rfind('&'); amp != std::string_view::npos && run.find(';', amp) == std::string_view::npos) {
        cut = p + amp;
    }
    while (cut > p && (cut[-1] == ']' || cut[-1] == '\r')) --cut;
    const char* lead = cut;
    while (lead > p && cut - lead < 3 && (byte(lead - 1) & 0xC0) == 0x80) --lead;
    if (lead > p && byte(lead - 1) >= 0xC0) {
        --lead;
        const std::ptrdiff_t length = byte(lead) >= 0xF0 ? 4 : byte(lead) >= 0xE0 ? 3 : 2;
        if (cut - lead < length) cut = lead;
    }
    return cut;
}

// Office writes its parts on a line or two, so jumping from line end to line end is quick.
std::size_t lines_in(const char* p, const char* end) {
    std::size_t lines = 0;
    while (p < end && (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
        ++lines;
        ++p;
    }
    return lines;
}

}  // namespace

void xml_scanner::begin(xml_handler& handler, const std::string& part) {
    handler_ = &handler;
    part_ = &part;
    kept_ = 0;
    lines_before_ = 0;
    start_ = start::byte_order_mark;
    seen_root_ = false;
    open_.clear();
}

// An item longer than what is read at a time doubles what is read next, so that rescanning it
// as it grows costs no more than reading it.
std::span<char> xml_scanner::buffer(std::size_t at_least) {
    const std::size_t room = std::max(at_least, kept_);
    if (kept_ + room > capacity_) {
        // Whole multiples of what is read at a time, so parts a little larger than the last still fit.
        capacity_ = (kept_ + room + xml_read_chunk - 1) / xml_read_chunk * xml_read_chunk;
        std::unique_ptr<char[]> grown(new char[capacity_ + 1]);  // and the zero after the bytes
        if (kept_ > 0) std::memcpy(grown.get(), data_.get(), kept_);
        data_ = std::move(grown);
    }
    return {data_.get() + kept_, room};
}

bool xml_scanner::parse(std::size_t size, bool last, std::string& error) {
    if (!data_) buffer();
    data_[kept_ + size] = '\0';  // ends every run of name, text and value bytes without a bounds check
    const char* first = data_.get();
    const char* end = first + kept_ + size;
    const char* stop = first;
    if (!scan(first, end, last, stop, error)) return false;
    if (last) return true;
    keep_open_names();
    lines_before_ += lines_in(first, stop);
    kept_ = static_cast<std::size_t>(end - stop);
    if (kept_ > 0) std::memmove(data_.get(), stop, kept_);
    return true;
}

// The open names view the bytes about to be dropped or moved; they move to storage of their own.
void xml_scanner::keep_open_names() {
    std::size_t size = 0;
    for (const auto name : open_) size += name.size();
    std::vector<char> kept;
    kept.reserve(size);
    for (auto& name : open_) {
        const std::size_t at = kept.size();
        kept.insert(kept.end(), name.begin(), name.end());
        name = std::string_view(kept.data() + at, name.size());
    }
    kept_names_.swap(kept);  // the views follow the heap block
}

bool xml_scanner::scan(const char* first, const char* end, bool last, const char*& stop, std::string& error) {
    const char* p = first;
    bool ok = true;
    if (start_ == start::byte_order_mark) {
        constexpr std::string_view utf8_mark = "\xEF\xBB\xBF", utf16_marks[] = {"\xFE\xFF", "\xFF\xFE"};
        const std::string_view head(p, static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - p, 3)));
        const auto cut_short = [&](std::string_view mark) { return head.size() < mark.size() && mark.starts_with(head); };
        if (!last && (cut_short(utf8_mark) || cut_short(utf16_marks[0]) || cut_short(utf16_marks[1]))) {
            stop = p;
            return true;
        }
        if (head == utf8_mark) {
            p += utf8_mark.size();
        } else if (head.starts_with(utf16_marks[0]) || head.starts_with(utf16_marks[1])) {
            fail(p, "UTF-16 is not read here, only UTF-8");
            ok = false;
        }
        start_ = start::declaration;
    }
    while (ok && p < end) {
        const step result = scan_item(p, end, last);
        if (result == step::more) break;
        ok = result == step::done;
        start_ = start::later;
    }
    if (ok && last) ok = finish(p);
    if (!ok) {
        const std::size_t line = lines_before_ + lines_in(first, std::max(first, fault_.at)) + 1;
        const std::string where = *part_ + " line " + std::to_string(line);
        error = handler_->failure.empty() ? "bad XML in " + where + ": " + fault_.what
                                          : handler_->failure + " (" + where + ")";
        return false;
    }
    stop = p;
    return true;
}

xml_scanner::step xml_scanner::scan_item(const char*& p, const char* end, bool last) {
    if (*p != '<') return text(p, end, last);
    if (end - p < 2) return last ? fail(p, "the part ends inside markup") : step::more;
    switch (p[1]) {
        case '/':
            return end_tag(p, end, last);
        case '?':
            return instruction(p, end, last);
        case '!':
            return declaration(p, end, last);
        default:
            return start_tag(p, end, last);
    }
}

xml_scanner::step xml_scanner::text(const char*& p, const char* end, bool last) {
    const char* less = p;
    while (plain_content[byte(less)]) ++less;  // stops at the zero after the bytes
    if (less < end && *less == '<' && !open_.empty()) {  // the common case: plain text in an element
        if (handler_->text_target) handler_->text_target->append(p, static_cast<std::size_t>(less - p));
        p = less;
        return step::done;
    }
    less = static_cast<const char*>(std::memchr(less, '<', static_cast<std::size_t>(end - less)));
    if (!less) {
        less = last ? end : text_cut(p, end);  // long text goes on in pieces, as from expat
        if (less == p) return step::more;
    }
    if (open_.empty()) {
        const char* other = skip_space(p, less);
        if (other != less) return fail(other, "text outside the root element");
    } else if (const auto bad = decode(p, less, text_mode::content, handler_->text_target); bad.at) {
        return fail(bad.at, bad.what);
    }
    p = less;
    return step::done;
}

// A fault inside a tag that is not complete yet may only be its missing end.
xml_scanner::step xml_scanner::bad_tag(const char* p, const char* end, bool last, const char* at, const char* what) {
    if (!last && !tag_end(p, end)) return step::more;
    return fail(at, what);
}

xml_scanner::step xml_scanner::start_tag(const char*& p, const char* end, bool last) {
    const char* name_stop = name_end(p + 1, end);
    if (name_stop == p + 1) return bad_tag(p, end, last, p, "a '<' that starts no element");
    const std::string_view name(p + 1, static_cast<std::size_t>(name_stop - p - 1));
    attributes_.clear();
    decoded_.clear();
    bool reserved = false;
    bool empty = false;
    const char* q = name_stop;
    for (;;) {
        const char* s = skip_space(q, end);
        if (s == end) return bad_tag(p, end, last, s, "the part ends inside a tag");
        if (*s == '>' || *s == '/') {
            empty = *s == '/';
            if (empty && (s + 1 == end || s[1] != '>')) return bad_tag(p, end, last, s, "a '/' that does not close the tag");
            q = s + (empty ? 2 : 1);
            break;
        }
        if (s == q) return bad_tag(p, end, last, s, "an attribute without white space before it");
        const char* attribute_stop = name_end(s, end);
        if (attribute_stop == s) return bad_tag(p, end, last, s, "a bad attribute name");
        const char* equals = attribute_stop < end && *attribute_stop == '=' ? attribute_stop : skip_space(attribute_stop, end);
        if (equals == end || *equals != '=') return bad_tag(p, end, last, equals, "an attribute without '='");
        const char* quote = equals + 1 < end && (equals[1] == '"' || equals[1] == '\'') ? equals + 1 : skip_space(equals + 1, end);
        if (quote == end || (*quote != '"' && *quote != '\'')) {
            return bad_tag(p, end, last, quote, "an attribute value without quotes");
        }
        const char* close = quote + 1;
        while (plain_attribute[byte(close)]) ++close;  // stops at the zero after the bytes
        const bool plain = close < end && *close == *quote;
        if (!plain) close = static_cast<const char*>(std::memchr(close, *quote, static_cast<std::size_t>(end - close)));
        if (!close) return bad_tag(p, end, last, quote, "the part ends inside an attribute value");
        std::string_view value(quote + 1, static_cast<std::size_t>(close - quote - 1));
        if (!plain) {
            // Every decoded value of this tag fits, so the views into decoded_ stay valid.
            if (!reserved) decoded_.reserve(static_cast<std::size_t>(end - p));
            reserved = true;
            const std::size_t from = decoded_.size();
            if (const auto bad = decode(quote + 1, close, text_mode::attribute, &decoded_); bad.at) {
                return fail(bad.at, bad.what);
            }
            value = std::string_view(decoded_).substr(from);
        }
        attributes_.push_back(std::string_view(s, static_cast<std::size_t>(attribute_stop - s)));
        attributes_.push_back(value);
        q = close + 1;
    }
    // Two attributes, as most cells have, take one comparison here; more go out of line.
    const bool repeated = attributes_.size() == 4 ? same(attributes_[0], attributes_[2])
                                                  : attributes_.size() > 4 && !unique_attribute_names();
    if (repeated) return fail(p, "an attribute given twice");
    if (open_.empty() && seen_root_) return fail(p, "a second root element");
    if (open_.size() >= static_cast<std::size_t>(spreadsheet_limits::max_xml_depth)) return too_deep(p);
    seen_root_ = true;
    const std::string_view local = xml_local_name(name);
    handler_->start(local, xml_attributes(attributes_));
    if (!handler_->failure.empty()) return fail(p, {});
    if (empty) {
        handler_->end(local);
        if (!handler_->failure.empty()) return fail(p, {});
    } else {
        open_.push_back(name);
    }
    p = q;
    return step::done;
}

xml_scanner::step xml_scanner::end_tag(const char*& p, const char* end, bool last) {
    if (!open_.empty()) {  // nearly always "</" + the open name + ">"
        const std::string_view open = open_.back();
        if (static_cast<std::size_t>(end - p) > open.size() + 2 && p[open.size() + 2] == '>' &&
            same(std::string_view(p + 2, open.size()), open)) {
            open_.pop_back();
            handler_->end(xml_local_name(open));
            if (!handler_->failure.empty()) return fail(p, {});
            p += open.size() + 3;
            return step::done;
        }
    }
    return other_end_tag(p, end, last);
}

// An end tag with white space before its '>', or one that does not close the open element.
[[gnu::noinline]] xml_scanner::step xml_scanner::other_end_tag(const char*& p, const char* end, bool last) {
    const char* name_stop = name_end(p + 2, end);
    const char* close = skip_space(name_stop, end);
    if (close == end || *close != '>' || name_stop == p + 2) return bad_tag(p, end, last, close, "a bad end tag");
    const std::string_view name(p + 2, static_cast<std::size_t>(name_stop - p - 2));
    if (open_.empty()) return fail(p, "an end tag without its start");
    const std::string_view open = open_.back();
    if (name != open) return fail(p, "</" + std::string(name) + "> where </" + std::string(open) + "> belongs");
    handler_->end(xml_local_name(name));
    open_.pop_back();
    if (!handler_->failure.empty()) return fail(p, {});
    p = close + 1;
    return step::done;
}

xml_scanner::step xml_scanner::declaration(const char*& p, const char* end, bool last) {
    const std::string_view rest(p, static_cast<std::size_t>(end - p));
    constexpr std::string_view comment_open = "<!--", cdata_open = "<![CDATA[", doctype_open = "<!DOCTYPE";
    if (rest.starts_with(comment_open)) return comment(p, end, last);
    if (rest.starts_with(cdata_open)) return cdata(p, end, last);
    if (rest.starts_with(doctype_open)) {
        // Office parts never declare a DTD; refusing one shuts out entity expansion.
        handler_->failure = "document type declarations are not allowed";
        return fail(p, {});
    }
    if (!last && rest.size() < cdata_open.size() &&
        (comment_open.starts_with(rest) || cdata_open.starts_with(rest) || doctype_open.starts_with(rest))) {
        return step::more;
    }
    return fail(p, "markup that worksheets and shared strings do not hold");
}

xml_scanner::step xml_scanner::comment(const char*& p, const char* end, bool last) {
    const char* body = p + 4;
    const char* dashes = find(body, end, "--");
    if (!dashes || dashes + 2 == end) return last ? fail(p, "the part ends inside a comment") : step::more;
    if (dashes[2] != '>') return fail(dashes, "\"--\" inside a comment");
    if (const auto bad = decode(body, dashes, text_mode::raw, nullptr); bad.at) return fail(bad.at, bad.what);
    p = dashes + 3;
    return step::done;
}

xml_scanner::step xml_scanner::cdata(const char*& p, const char* end, bool last) {
    if (open_.empty()) return fail(p, "a CDATA section outside the root element");
    const char* body = p + 9;
    const char* close = find(body, end, "]]>");
    if (!close) return last ? fail(p, "the part ends inside a CDATA section") : step::more;
    if (const auto bad = decode(body, close, text_mode::raw, handler_->text_target); bad.at) {
        return fail(bad.at, bad.what);
    }
    p = close + 3;
    return step::done;
}

xml_scanner::step xml_scanner::instruction(const char*& p, const char* end, bool last) {
    const char* close = find(p + 2, end, "?>");
    if (!close) return last ? fail(p, "the part ends inside a processing instruction") : step::more;
    const char* target_stop = name_end(p + 2, close);
    if (target_stop == p + 2) return fail(p, "a processing instruction without a target");
    const std::string_view target(p + 2, static_cast<std::size_t>(target_stop - p - 2));
    if (target_stop < close && !is_space(*target_stop)) return fail(target_stop, "a bad processing instruction");
    if (same_ignoring_case(target, "xml")) {
        if (start_ != start::declaration) return fail(p, "an XML declaration after the start of the part");
        if (xml_declaration(target_stop, close) != step::done) return step::failed;
    } else if (const auto bad = decode(target_stop, close, text_mode::raw, nullptr); bad.at) {
        return fail(bad.at, bad.what);
    }
    p = close + 2;
    return step::done;
}

// version="1.0" encoding="UTF-8" standalone="yes": only the encoding matters here.
xml_scanner::step xml_scanner::xml_declaration(const char* p, const char* end) {
    for (;;) {
        const char* s = skip_space(p, end);
        if (s == end) return step::done;
        const char* name_stop = name_end(s, end);
        const char* equals = skip_space(name_stop, end);
        const char* quote = equals < end && *equals == '=' ? skip_space(equals + 1, end) : end;
        const char* close = quote < end && (*quote == '"' || *quote == '\'')
                                ? static_cast<const char*>(std::memchr(quote + 1, *quote, static_cast<std::size_t>(end - quote - 1)))
                                : nullptr;
        if (s == p || name_stop == s || !close) return fail(s, "a bad XML declaration");
        const std::string_view name(s, static_cast<std::size_t>(name_stop - s));
        const std::string_view value(quote + 1, static_cast<std::size_t>(close - quote - 1));
        if (name == "encoding" && !same_ignoring_case(value, "UTF-8")) {
            return fail(s, "the encoding " + std::string(value) + " is not read here, only UTF-8");
        }
        p = close + 1;
    }
}

// Names are few on the elements of these parts; many are sorted rather than compared in pairs.
bool xml_scanner::unique_attribute_names() {
    const std::size_t count = attributes_.size() / 2;
    if (count <= 8) {
        for (std::size_t i = 1; i < count; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (same(attributes_[2 * i], attributes_[2 * j])) return false;
            }
        }
        return true;
    }
    names_.clear();
    for (std::size_t i = 0; i < count; ++i) names_.push_back(attributes_[2 * i]);
    std::sort(names_.begin(), names_.end());
    return std::adjacent_find(names_.begin(), names_.end()) == names_.end();
}

bool xml_scanner::finish(const char* at) {
    if (!seen_root_) {
        fail(at, "no root element");
    } else if (!open_.empty()) {
        fail(at, "the part ends before </" + std::string(open_.back()) + ">");
    } else {
        return true;
    }
    return false;
}

[[gnu::noinline]] xml_scanner::step xml_scanner::too_deep(const char* at) {
    handler_->failure = "XML nested deeper than " + std::to_string(spreadsheet_limits::max_xml_depth) + " levels";
    return fail(at, {});
}

// Kept out of line: the scanning loops stay small without the message building.
[[gnu::noinline]] xml_scanner::step xml_scanner::fail(const char* at, std::string_view what) {
    fault_.at = at;
    fault_.what = what;
    return step::failed;
}

}  // namespace engine
