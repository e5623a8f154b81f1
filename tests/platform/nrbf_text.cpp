// The NRBF oracle's text form of an object graph, for our graphs.
#include "nrbf_text.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/nrbf_type_names.h"

namespace nrbf_test {

using namespace engine::nrbf;

namespace {

// Takes the shortest round-trip digits from std::to_chars in scientific form, splits them into
// digits and exponent, and lays them out again. F must stay the value's own type: 0.1f gives 0.1,
// but widened to double it would give 0.10000000149011612.
template <class F>
std::string shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    // Both zeros compare equal to 0, so only the sign bit tells them apart.
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const auto e = s.find('e');
    std::string digits = s.substr(0, e);
    // The point, if there is one, always follows the first digit: 1.25e+02 becomes 125, while
    // 5e+00 has none to remove.
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    const int exponent = std::stoi(s.substr(e + 1));
    // For 12.5 the text is 1.25e+01, so digits is 125, k is 3 and n is 2: the point belongs after
    // the second digit.
    const int k = static_cast<int>(digits.size()), n = exponent + 1;  // value = 0.digits * 10^n
    std::string out = negative ? "-" : "";
    // Whole numbers: 1500 has digits 15 and n = 4, so two zeros are added. 1e21 has n = 22 and
    // goes to the exponent form.
    if (k <= n && n <= 21) {
        out.append(digits).append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, 0, static_cast<std::size_t>(n)).append(".").append(digits, static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // For 0.00125, n is -2, which puts two zeros between the point and 125. The smallest power
        // of ten written this way is 0.000001, with n = -5; 1e-7 has n = -6 and falls through.
        out.append("0.").append(static_cast<std::size_t>(-n), '0').append(digits);
    } else {
        const int x = n - 1;
        out.append(digits, 0, 1);
        if (k > 1) out.append(".").append(digits, 1);
        out.append(x < 0 ? "e-" : "e+").append(std::to_string(std::abs(x)));
    }
    return out;
}

// Bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable. Without the cast to
// unsigned char they would be negative where char is signed, and would be escaped as control
// characters.
std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Three bytes are enough, because a .NET char is one UTF-16 unit and ends at U+FFFF. U+00E9 gives
// C3 A9.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string date_text(date_ticks t) {
    using namespace std::chrono;
    // A tick is 100 ns, so a day has 86,400 times 10,000,000 of them.
    constexpr std::int64_t per_day = 864'000'000'000;
    // Tick 0 is midnight on 0001-01-01, while sys_days counts from 1970, so the whole days are
    // added to the year 1 date.
    const year_month_day day{sys_days{year{1} / January / 1} + days{t.ticks / per_day}};
    std::int64_t rest = t.ticks % per_day;
    // 37,235,000,000 ticks into a day give 1 hour, 62 % 60 = 2 minutes and 3723 % 60 = 3 seconds.
    // The 5,000,000 ticks left over print as the fraction .5000000.
    const auto hours = rest / 36'000'000'000, minutes = rest / 600'000'000 % 60, seconds = rest / 10'000'000 % 60;
    rest %= 10'000'000;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lld", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()), static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds), static_cast<long long>(rest));
    const char* kind = t.kind == time_kind::utc ? "Utc" : t.kind == time_kind::local ? "Local" : "Unspecified";
    return std::string(buf) + " " + kind;
}

// Single and double keep separate cases so that each gets the digits of its own width. A char is
// turned into UTF-8 first and then quoted like a string.
std::string scalar(const value& v) {
    switch (v.primitive()) {
        case primitive_type::boolean: return v.as_bool() ? "true" : "false";
        case primitive_type::single: return shortest(v.as_single());
        case primitive_type::double_: return shortest(v.as_double());
        case primitive_type::char_: return quote(utf8(v.as_char()));
        case primitive_type::date_time: return date_text(v.as_date_time());
        case primitive_type::time_span: return std::to_string(v.as_time_span()) + " ticks";
        case primitive_type::decimal: return std::string(v.as_string());
        case primitive_type::byte:
        case primitive_type::uint16:
        case primitive_type::uint32:
        case primitive_type::uint64: return std::to_string(v.as_unsigned());
        default: return std::to_string(v.as_signed());
    }
}

// Walks the graph depth first and appends one line per value to out_. It serves a single run,
// because run() moves the text out and ids_ keeps its numbers. It holds only references, so the
// graph and the hints must outlive it.
class dumper {
public:
    dumper(const graph& g, const text_hints& hints) : g_(g), hints_(hints) {}

    std::string run(node_id root) {
        print("$", value(root));
        return std::move(out_);
    }

private:
    void line(const std::string& s) {
        out_ += s;
        out_ += '\n';
    }

    void print(const std::string& path, const value& v) {
        switch (v.kind()) {
            case value_kind::null: return line(path + " = null");
            case value_kind::string: return line(path + " : string = " + quote(v.as_string()));
            case value_kind::enumeration:
                return line(path + " : " + v.enum_type()->name() + " = " + enum_name(v) + " (" +
                            std::to_string(v.as_enum()) + ")");
            case value_kind::primitive:
                return line(path + " : " + display_name(type::of(v.primitive())) + " = " + scalar(v));
            case value_kind::node: break;
        }
        const node_id n = *v.node();
        const class_object* o = g_.object(n);
        // Value types have no identity in .NET, so they print in place without a number and in
        // full wherever they occur.
        if (o && o->layout->is_value_type()) {
            line(path + " : " + o->class_name());
            return fields(path, *o);
        }
        // A node met again prints only a reference to its number, which keeps shared nodes from
        // being printed twice.
        const auto seen = ids_.find(static_cast<std::uint32_t>(n));
        if (seen != ids_.end()) return line(path + " -> #" + std::to_string(seen->second));
        const int id = next_++;
        // The number must be stored before the contents are printed: a node that leads back to
        // itself then finds its own entry and the recursion ends.
        ids_.emplace(static_cast<std::uint32_t>(n), id);
        const std::string head = path + " : ";
        const std::string number = " #" + std::to_string(id);
        if (o) {
            line(head + o->class_name() + number);
            fields(path, *o);
        } else if (const auto* a = g_.array(n)) {
            line(head + display_name(type::array_of(*a->element)) + number +
                 " length=" + std::to_string(a->elements.size()));
            elements(path, a->elements);
        } else if (const auto* l = g_.list(n)) {
            line(head + display_name(type::list_of(*l->element)) + number +
                 " count=" + std::to_string(l->items.size()));
            elements(path, l->items);
        } else if (const auto* d = g_.dictionary(n)) {
            line(head + display_name(type::dictionary_of(*d->key, *d->mapped)) + number +
                 " count=" + std::to_string(d->entries.size()));
            for (std::size_t i = 0; i < d->entries.size(); ++i) {
                const std::string at = path + "{" + std::to_string(i) + "}";
                print(at + ".key", d->entries[i].first);
                print(at + ".value", d->entries[i].second);
            }
        }
    }

    // A type without hints and a value without a name both give a question mark; the caller prints
    // the number beside it, so nothing is lost.
    std::string enum_name(const value& v) const {
        const auto e = hints_.enum_names.find(v.enum_type()->name());
        if (e == hints_.enum_names.end()) return "?";
        const auto name = e->second.find(v.as_enum());
        return name == e->second.end() ? "?" : name->second;
    }

    // Folds two or more nulls in a row into one line: null, null, null, x prints [0..2] = null and
    // then [3]. A lone null goes through print() like other values.
    void elements(const std::string& path, const std::vector<value>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::size_t j = i;
            while (items[j].is_null() && j + 1 < items.size() && items[j + 1].is_null()) ++j;
            if (j > i) {
                line(path + "[" + std::to_string(i) + ".." + std::to_string(j) + "] = null");
                // The loop's own increment then moves to the first element after the run.
                i = j;
            } else {
                print(path + "[" + std::to_string(i) + "]", items[i]);
            }
        }
    }

    // With 5 members of which the last 2 are from the base, own is 3 and the order of i is 3, 4,
    // 0, 1, 2. The hint must not exceed the member count, or the unsigned subtraction wraps
    // around.
    void fields(const std::string& path, const class_object& o) {
        const auto& members = o.layout->members();
        const auto base = hints_.base_members.find(o.class_name());
        const std::size_t from_base = base == hints_.base_members.end() ? 0 : base->second;
        const std::size_t own = members.size() - from_base;
        for (std::size_t k = 0; k < members.size(); ++k) {
            const std::size_t i = k < from_base ? own + k : k - from_base;
            print(path + "." + members[i].name, o.values[i]);
        }
    }

    const graph& g_;
    const text_hints& hints_;
    std::string out_;
    // From node id to printed number. The numbers follow the order of printing, so they do not
    // depend on how the graph assigned its ids.
    std::unordered_map<std::uint32_t, int> ids_;
    int next_ = 1;
};

}  // namespace

std::string shortest_text(float v) { return shortest(v); }
std::string shortest_text(double v) { return shortest(v); }

std::string dump_text(const graph& g, node_id root, const text_hints& hints) { return dumper(g, hints).run(root); }

}  // namespace nrbf_test
