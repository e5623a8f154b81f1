// MS-NRBF reader. First every record is parsed and checked into compact tables (object id ->
// record, each object's slots), because references usually point forward; then the graph is built
// from the root, creating only what the root reaches and checking each reference against the type
// its member declares. Slots that make no object of their own are read a second time from the
// stream while building, so what parsing keeps grows with the stream's objects, never with its
// primitives or nulls. Malformed input throws read_error inside and becomes the result's message.
#include "platform/nrbf_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <new>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/nrbf_id_table.h"
#include "platform/nrbf_type_names.h"
#include "platform/nrbf_wire.h"

namespace engine::nrbf {

namespace {

using wire::binary_type;
using wire::record;

struct read_error {
    std::string message;
};

[[noreturn]] void fail_plain(std::string message) { throw read_error{std::move(message)}; }

// A name from the stream, shortened and made printable for a message.
std::string quoted(std::string_view s) {
    constexpr std::size_t most = 120;
    std::string out = "'";
    for (std::size_t i = 0; i < s.size() && i < most; ++i) out += static_cast<unsigned char>(s[i]) < 0x20 ? '?' : s[i];
    if (s.size() > most) out += "...";
    return out + "'";
}

using wire::utf8_sequence;

// Each byte that does not start a valid sequence becomes U+FFFD; nullopt when all is valid.
std::optional<std::string> repaired_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = utf8_sequence(s, i);
        if (n == 0) break;
        i += n;
    }
    if (i == s.size()) return std::nullopt;
    std::string out(s.substr(0, i));
    while (i < s.size()) {
        const std::size_t n = utf8_sequence(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool integral(primitive_type p) {
    switch (p) {
        case primitive_type::byte:
        case primitive_type::sbyte:
        case primitive_type::int16:
        case primitive_type::uint16:
        case primitive_type::int32:
        case primitive_type::uint32:
        case primitive_type::int64:
        case primitive_type::uint64: return true;
        default: return false;
    }
}

constexpr std::string_view generic_prefix = "System.Collections.Generic.";

bool is_comparer(std::string_view base, std::size_t args) {
    if (!base.starts_with(generic_prefix)) return false;
    base.remove_prefix(generic_prefix.size());
    if (args == 0) return base == "ByteEqualityComparer";
    return args == 1 && (base == "GenericEqualityComparer`1" || base == "EnumEqualityComparer`1" ||
                         base == "ObjectEqualityComparer`1");
}

// What a member or element is declared as. Besides the public types, a Dictionary's records
// declare its comparer, its pairs and the array of pairs.
enum class special : std::uint8_t { none, comparer, pair, pair_array };
struct declared {
    binary_type kind = binary_type::object;
    primitive_type primitive = primitive_type::int32;
    const type* t = nullptr;  // the public type, unless special
    special sp = special::none;
    const type* key = nullptr;  // pair and pair array: K and V; comparer: the compared type
    const type* mapped = nullptr;
};

enum class role : std::uint8_t { user_class, user_enum, list, dictionary, pair, comparer };

struct raw_member {
    std::string_view name;
    const declared* d = nullptr;
};

struct raw_layout {
    std::string_view name;
    role r = role::user_class;
    bool value_type = false;                       // met inline: written where it is used
    std::vector<raw_member> members;
    const class_layout* layout = nullptr;          // user class: defined in the graph on first use
    const type* self = nullptr;                    // enum: itself; list: element; dictionary and pair: key; comparer: compared
    const type* mapped = nullptr;                  // dictionary and pair
    // Positions of the members a system type is read through (-1: absent).
    int key_at = -1, value_at = -1;                      // pair: key, value
    int items_at = -1, size_at = -1;                     // list: _items, _size
    int version_at = -1;                                 // list _version, dictionary Version
    int comparer_at = -1, hash_size_at = -1, pairs_at = -1;  // dictionary: Comparer, HashSize, KeyValuePairs
    const declared& member(int i) const { return *members[static_cast<std::size_t>(i)].d; }
};

// A slot as the graph is built from it: a plain value, a reference by id, an object or a string of
// the stream, or a run of nulls.
struct raw_value {
    enum class tag : std::uint8_t { plain, reference, object, string, null_run };
    tag what = tag::plain;
    std::uint32_t n = 0;  // reference: id bits; object: raw object index; string: where its text starts; null run: count
    value v;              // plain: null or a primitive
};

// A slot as parsing keeps it. Slots that make no object (primitives, nulls, references, boxed
// primitives) are not kept one by one: a run of them is kept by where it starts and read again
// from the stream when the graph is built, so a stream costs memory by its objects, not its bytes.
struct stored_slot {
    enum class tag : std::uint8_t { run, object, string };
    tag what = tag::run;
    std::uint32_t slots = 0;  // run: how many slots
    std::uint32_t n = 0;      // run and string: stream offset; object: raw object index
};

struct raw_object {
    enum class kind : std::uint8_t { instance, array };
    kind what = kind::instance;
    bool packed = false;       // an array of primitives: `first` is where its values start in the stream
    std::int32_t id = 0;
    std::uint32_t length = 0;  // array
    std::uint32_t first = 0, count = 0;
    std::uint32_t node = 0;    // node index + 1, once made
    union {
        const raw_layout* layout = nullptr;  // instance
        const declared* element;             // array
    };
};

// A SystemClass or Class member type resolved against an allow-list, its types owned by the list.
struct resolved_name {
    special sp = special::none;
    const type* t = nullptr;
    const type* key = nullptr;
    const type* mapped = nullptr;
};

// A member type name with its hash worked out once: the names are long, and a new one is looked up
// both in the stream's table and in the allow-list's.
struct hashed_name {
    std::string_view text;
    std::size_t hash;
    explicit hashed_name(std::string_view t) : text(t), hash(std::hash<std::string_view>{}(t)) {}
};

struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    std::size_t operator()(const hashed_name& n) const { return n.hash; }
};

struct text_equal {
    using is_transparent = void;
    static std::string_view text(std::string_view s) { return s; }
    static std::string_view text(const hashed_name& n) { return n.text; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return text(a) == text(b);
    }
};

// One allow-list as readers use it, kept for the process: the names it allows, and the member type
// names streams have resolved against it (the same few in every save of a kind).
class allow_list {
public:
    allow_list(const read_options& o)
        : class_list_(o.classes), enum_list_(o.enums), max_depth_(o.limits.max_depth) {
        for (const std::string& c : class_list_) classes_.insert(c);
        for (const std::string& e : enum_list_) enums_.insert(e);
    }
    bool is(const read_options& o) const {
        return o.classes == class_list_ && o.enums == enum_list_ && o.limits.max_depth == max_depth_;
    }
    bool allows_class(std::string_view name) const { return classes_.contains(name); }
    bool allows_enum(std::string_view name) const { return enums_.contains(name); }

    const resolved_name* find(std::size_t table, const hashed_name& name) {
        const std::lock_guard guard(lock_);
        const auto it = names_[table].find(name);
        return it == names_[table].end() ? nullptr : &it->second;
    }
    // The kept copy, or nullptr once the list keeps as many names as it may (a stream may name
    // many types; the list must not grow with every stream read).
    const resolved_name* keep(std::size_t table, std::string_view name, special sp, const std::optional<type>& t,
                              const std::optional<type>& key, const std::optional<type>& mapped) {
        const std::lock_guard guard(lock_);
        if (names_[0].size() + names_[1].size() >= max_names) return nullptr;
        const auto [it, inserted] = names_[table].try_emplace(std::string(name));
        if (!inserted) return &it->second;
        const auto own = [&](const std::optional<type>& x) -> const type* {
            return x ? &types_.emplace_back(*x) : nullptr;
        };
        it->second = {sp, own(t), own(key), own(mapped)};
        return &it->second;
    }

    // The list for these options; lists of other options are kept too, up to a few.
    static std::shared_ptr<allow_list> of(const read_options& o) {
        // Never destroyed, like the shapes: a save read while the process exits still works.
        struct lists {
            std::mutex lock;
            std::vector<std::shared_ptr<allow_list>> known;
        };
        static lists& all = *new lists;
        const std::lock_guard guard(all.lock);
        for (const auto& l : all.known)
            if (l->is(o)) return l;
        auto made = std::make_shared<allow_list>(o);
        if (all.known.size() < max_lists) all.known.push_back(made);
        return made;
    }

private:
    static constexpr std::size_t max_names = 4096;
    static constexpr std::size_t max_lists = 16;
    using text_set = std::unordered_set<std::string, text_hash, std::equal_to<>>;
    std::vector<std::string> class_list_, enum_list_;
    int max_depth_;  // type names nest at most this deep
    text_set classes_, enums_;
    std::mutex lock_;
    std::unordered_map<std::string, resolved_name, text_hash, text_equal> names_[2];
    std::deque<type> types_;
};

// In the id table, a string stands for itself: where its text starts, with this bit set.
constexpr std::uint32_t string_bit = 0x8000'0000u;

// A large stream starts with room for an id every 24 bytes, so a dense one grows its table rarely and
// a sparse one does not pay for a table it cannot fill. Small streams start small.
std::size_t expected_ids(std::size_t bytes) { return bytes > (std::size_t{1} << 20) ? bytes / 24 : bytes / 64; }

class stream_reader : wire::cursor<stream_reader> {
    friend class wire::cursor<stream_reader>;

public:
    stream_reader(std::span<const std::uint8_t> bytes, const read_options& options, graph& g)
        : cursor(bytes),
          limits_(options.limits),
          g_(g),
          allowed_(allow_list::of(options)),
          ids_(expected_ids(bytes.size())) {
        if (bytes.size() >= string_bit) fail_plain("a stream of 2 GiB or more is over the limit");
        // Guesses from typical streams; every record takes at least a few bytes.
        objects_.reserve(bytes.size() / 64 + 16);
        values_.reserve(bytes.size() / 32 + 16);
        object_type_ = &g_.intern(type::object());
        string_type_ = &g_.intern(type::string());
        object_declared_ = pooled({binary_type::object, {}, object_type_});
        string_declared_ = pooled({binary_type::string, {}, string_type_});
    }

    node_id run() {
        const std::int32_t root_id = header();
        for (;;) {
            const std::uint8_t r = u8();
            if (r == static_cast<std::uint8_t>(record::message_end)) break;
            if (r == static_cast<std::uint8_t>(record::binary_library)) {
                library();
                continue;
            }
            object_record(r, 0);
        }
        const auto root = root_id == 0 ? std::nullopt : ids_.find(root_id);
        if (const auto twice = ids_.twice()) fail_plain("object id " + std::to_string(*twice) + " is defined twice");
        if (!root) fail_plain("the root object " + std::to_string(root_id) + " is not in the stream");
        if (*root & string_bit) fail_plain("the root is a string, not an object");
        const node_id result = node_of(*root, "the root");
        while (!work_.empty()) {
            const std::uint32_t i = work_.back();
            work_.pop_back();
            fill(i);
        }
        return result;
    }

private:
    // ---- bytes ----

    std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
    std::uint32_t here() const { return static_cast<std::uint32_t>(offset()); }
    [[noreturn]] void fail(const std::string& message) const {
        fail_plain("at byte " + std::to_string(offset()) + ": " + message);
    }
    void need(std::size_t n) const {
        if (left() < n) fail("the stream ends early (truncated)");
    }

    std::string_view str() {
        std::uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = u8();
            if (shift == 28 && b > 0x07) fail("a string length is over 2^31 or takes more than 5 bytes");
            n |= std::uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        if (n > limits_.max_string_bytes) fail("a string of " + std::to_string(n) + " bytes is over the limit");
        need(n);
        const std::string_view s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }

    std::size_t count(const char* what) {
        const std::int32_t n = i32();
        if (n < 0) fail(std::string("a negative ") + what);
        return static_cast<std::size_t>(n);
    }

    // ---- records ----

    std::int32_t header() {
        if (u8() != static_cast<std::uint8_t>(record::header)) fail("not an MS-NRBF stream (no serialization header)");
        const std::int32_t root = i32();
        i32();  // header id
        const std::int32_t major = i32(), minor = i32();
        if (major != wire::major_version || minor != wire::minor_version)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        return root;
    }

    void library() {
        const std::int32_t id = i32();
        str();
        if (!libraries_.insert(id, 0)) fail("library id " + std::to_string(id) + " is defined twice");
    }

    void known_library() {
        const std::int32_t id = i32();
        if (!libraries_.find(id)) fail("library id " + std::to_string(id) + " is not defined");
    }

    void enter(int depth) const {
        if (depth > limits_.max_depth) fail("records nest deeper than " + std::to_string(limits_.max_depth));
    }

    void add_id(std::int32_t id, std::uint32_t entry) {
        if (id == 0) fail("object id 0");
        ids_.insert_soon(id, entry);
        if (const auto twice = ids_.twice()) fail("object id " + std::to_string(*twice) + " is defined twice");
    }

    std::uint32_t add_object(const raw_object& o) {
        const auto index = static_cast<std::uint32_t>(objects_.size());
        add_id(o.id, index);
        objects_.push_back(o);
        return index;
    }

    // Moves the slots parsed for object i from the stack to its range.
    void finish(std::uint32_t i, std::size_t mark) {
        objects_[i].first = static_cast<std::uint32_t>(values_.size());
        objects_[i].count = static_cast<std::uint32_t>(stack_.size() - mark);
        values_.insert(values_.end(), stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
        stack_.resize(mark);
    }

    // Parses one record that holds an object or a string, and the slot that stands for it.
    stored_slot object_record(std::uint8_t r, int depth) {
        enter(depth);
        switch (static_cast<record>(r)) {
            case record::object_string: {
                const std::int32_t id = i32();
                const std::uint32_t at = here();
                str();
                add_id(id, string_bit | at);
                return {stored_slot::tag::string, 1, at};
            }
            case record::class_with_id:
            case record::system_class_with_members_and_types:
            case record::class_with_members_and_types: return object_slot(instance(static_cast<record>(r), depth));
            case record::binary_array: return object_slot(binary_array(depth));
            case record::array_single_primitive: return object_slot(primitive_array());
            case record::array_single_object: return object_slot(record_array(object_declared_, depth));
            case record::array_single_string: return object_slot(record_array(string_declared_, depth));
            case record::system_class_with_members:
            case record::class_with_members: fail("class records without member types are not supported");
            default: fail("unexpected record type " + std::to_string(r));
        }
    }

    static stored_slot object_slot(std::uint32_t index) { return {stored_slot::tag::object, 1, index}; }

    // A slot read again later: the run on top of the stack grows, or one starts here.
    void push_rereadable(std::size_t mark, std::uint32_t at) {
        if (stack_.size() > mark && stack_.back().what == stored_slot::tag::run) {
            ++stack_.back().slots;
            return;
        }
        stack_.push_back({stored_slot::tag::run, 1, at});
    }

    // The slot where a member or an array element is expected. Answers how many elements it
    // fills (a run of nulls fills many).
    std::size_t push_slot(const declared& d, int depth, bool in_array, std::size_t mark) {
        const std::uint32_t at = here();
        if (d.kind == binary_type::primitive) {
            skip_primitive(d.primitive);
            push_rereadable(mark, at);
            return 1;
        }
        for (;;) {
            const std::uint8_t r = u8();
            switch (static_cast<record>(r)) {
                case record::binary_library: library(); continue;
                case record::object_null: push_rereadable(mark, at); return 1;
                case record::object_null_multiple_256:
                case record::object_null_multiple: {
                    if (!in_array) fail("a run of nulls outside an array");
                    const std::size_t n =
                        r == static_cast<std::uint8_t>(record::object_null_multiple_256) ? u8() : count("null count");
                    if (n == 0) fail("an empty run of nulls");
                    if (n > limits_.max_array_length)
                        fail("a run of " + std::to_string(n) + " nulls is over the limit");
                    push_rereadable(mark, at);
                    return n;
                }
                case record::member_reference:
                    i32();
                    push_rereadable(mark, at);
                    return 1;
                case record::member_primitive_typed:
                    skip_primitive(primitive_code());
                    push_rereadable(mark, at);
                    return 1;
                default: {
                    const stored_slot nested = object_record(r, depth + 1);
                    stack_.push_back(nested);
                    return 1;
                }
            }
        }
    }

    primitive_type primitive_code() {
        const std::uint8_t p = u8();
        if (!wire::is_primitive_code(p)) fail("bad primitive type " + std::to_string(p));
        return static_cast<primitive_type>(p);
    }

    // Checks one primitive without making its value.
    void skip_primitive(primitive_type p) {
        switch (p) {
            case primitive_type::date_time: date_time(); return;
            case primitive_type::char_: character(); return;
            case primitive_type::decimal: str(); return;
            default: {
                const std::size_t size = wire::fixed_size(p);
                need(size);
                p_ += size;
            }
        }
    }

    value primitive(primitive_type p) {
        switch (p) {
            case primitive_type::boolean: return value(u8() != 0);
            case primitive_type::byte: return value(u8());
            case primitive_type::sbyte: return value(static_cast<std::int8_t>(u8()));
            case primitive_type::int16: return value(static_cast<std::int16_t>(little<std::uint16_t>()));
            case primitive_type::uint16: return value(little<std::uint16_t>());
            case primitive_type::int32: return value(i32());
            case primitive_type::uint32: return value(little<std::uint32_t>());
            case primitive_type::int64: return value(static_cast<std::int64_t>(little<std::uint64_t>()));
            case primitive_type::uint64: return value(little<std::uint64_t>());
            case primitive_type::time_span: return value::time_span(static_cast<std::int64_t>(little<std::uint64_t>()));
            case primitive_type::single: {
                const std::uint32_t bits = little<std::uint32_t>();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return value(f);
            }
            case primitive_type::double_: {
                const std::uint64_t bits = little<std::uint64_t>();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return value(d);
            }
            case primitive_type::date_time: return date_time();
            case primitive_type::char_: return character();
            case primitive_type::decimal: return g_.decimal(str());
        }
        fail("bad primitive type");
    }

    value date_time() {
        const std::uint64_t raw = little<std::uint64_t>();
        const auto ticks = static_cast<std::int64_t>(raw & ((std::uint64_t{1} << wire::date_kind_shift) - 1));
        if (ticks > max_date_ticks) fail("a DateTime is past the year 9999");
        const auto bits = raw >> wire::date_kind_shift;
        // Kind 3 is a local time in the ambiguous hour of a DST change: still local.
        const time_kind kind = bits == 0 ? time_kind::unspecified : bits == 1 ? time_kind::utc : time_kind::local;
        return value(date_ticks{ticks, kind});
    }

    // One UTF-16 unit written as UTF-8.
    value character() {
        const std::uint8_t c = u8();
        if (c < 0x80) return value(char32_t{c});
        const std::size_t n = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : 0;
        if (n == 0) fail("a char is not one UTF-16 unit of UTF-8");
        need(n - 1);
        const std::string_view seq(reinterpret_cast<const char*>(p_ - 1), n);
        if (utf8_sequence(seq, 0) != n) fail("a char is not valid UTF-8");
        char32_t cp = c & (n == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(seq[k]) & 0x3F);
        p_ += n - 1;
        return value(cp);
    }

    std::uint32_t instance(record r, int depth) {
        raw_object o;
        o.what = raw_object::kind::instance;
        o.id = i32();
        if (r == record::class_with_id) {
            const std::int32_t meta = i32();
            const auto found = described_.find(meta);
            if (!found)
                fail("ClassWithId refers to class record " + std::to_string(meta) + ", which is not defined");
            o.layout = objects_[*found].layout;
        } else {
            o.layout = class_record(r == record::system_class_with_members_and_types, depth > 0);
        }
        const raw_layout& l = *o.layout;
        const std::uint32_t index = add_object(o);
        if (r != record::class_with_id && !described_.insert(o.id, index))
            fail("object id " + std::to_string(o.id) + " is defined twice");
        const std::size_t mark = stack_.size();
        for (const raw_member& member : l.members) push_slot(*member.d, depth, false, mark);
        finish(index, mark);
        return index;
    }

    // ---- class records and their types ----

    struct member_type {
        binary_type kind;
        primitive_type primitive = primitive_type::int32;
        std::string_view name;
    };

    member_type member_type_info(binary_type kind) {
        member_type m{kind, primitive_type::int32, {}};
        switch (kind) {
            case binary_type::primitive:
            case binary_type::primitive_array: m.primitive = primitive_code(); break;
            case binary_type::system_class: m.name = str(); break;
            case binary_type::class_:
                m.name = str();
                known_library();
                break;
            default: break;
        }
        return m;
    }

    binary_type binary_kind() {
        const std::uint8_t b = u8();
        if (b > static_cast<std::uint8_t>(binary_type::primitive_array)) fail("bad member type " + std::to_string(b));
        return static_cast<binary_type>(b);
    }

    // Layouts live in a deque, so pointers to them stay valid as nested records add more.
    const raw_layout* class_record(bool system, bool value_type) {
        raw_layout l;
        l.name = str();
        l.value_type = value_type;
        const std::size_t n = count("member count");
        if (n > limits_.max_members)
            fail("class " + quoted(l.name) + " has " + std::to_string(n) + " members, over the limit");
        need(2 * n);  // at least a name byte and a type byte each
        l.members.resize(n);
        for (raw_member& m : l.members) m.name = str();
        const std::uint8_t* kinds = p_;  // checked here, used from the stream below
        for (std::size_t i = 0; i < n; ++i) binary_kind();
        for (std::size_t i = 0; i < n; ++i) l.members[i].d = declared_of(member_type_info(static_cast<binary_type>(kinds[i])));
        if (!system) known_library();
        no_member_twice(l);
        if (system)
            system_role(l);
        else
            user_role(l);
        return &layouts_.emplace_back(std::move(l));
    }

    // Sorted, so a class of many members costs n log n, not n².
    void no_member_twice(const raw_layout& l) const {
        constexpr std::size_t on_stack = 64;
        std::array<std::string_view, on_stack> few;
        std::vector<std::string_view> many;
        if (l.members.size() > on_stack) many.resize(l.members.size());
        const std::span<std::string_view> names =
            many.empty() ? std::span(few).first(l.members.size()) : std::span(many);
        for (std::size_t i = 0; i < l.members.size(); ++i) names[i] = l.members[i].name;
        std::sort(names.begin(), names.end());
        const auto twice = std::adjacent_find(names.begin(), names.end());
        if (twice != names.end()) fail("class " + quoted(l.name) + " names member " + quoted(*twice) + " twice");
    }

    void user_role(raw_layout& l) {
        if (allowed_->allows_enum(l.name)) {
            l.r = role::user_enum;
            l.self = &g_.intern(type::user_enum(std::string(l.name)));
            if (l.members.size() != 1 || l.members[0].name != "value__" || l.member(0).kind != binary_type::primitive ||
                !integral(l.member(0).primitive))
                fail("enum " + quoted(l.name) + " is not a single integral value__");
            return;
        }
        if (!allowed_->allows_class(l.name)) fail("class " + quoted(l.name) + " is not allowed");
        for (const raw_member& m : l.members)
            if (!m.d->t) fail("member " + quoted(m.name) + " of " + quoted(l.name) + " has an unsupported type");
    }

    // The graph's class of a user layout, defined when an object of it is first built.
    const class_layout& graph_layout(raw_layout& l) {
        if (l.layout) return *l.layout;
        std::vector<member> members;
        members.reserve(l.members.size());
        for (const raw_member& m : l.members) members.push_back({std::string(m.name), m.d->t});
        l.layout = &g_.define_class(std::string(l.name), std::move(members), l.value_type);
        return *l.layout;
    }

    static int member_at(const raw_layout& l, std::string_view name) {
        for (std::size_t i = 0; i < l.members.size(); ++i)
            if (l.members[i].name == name) return static_cast<int>(i);
        return -1;
    }

    static bool is_int32(const raw_layout& l, int i) {
        return l.member(i).kind == binary_type::primitive && l.member(i).primitive == primitive_type::int32;
    }

    void system_role(raw_layout& l) {
        const declared& d = *declared_of({binary_type::system_class, {}, l.name});
        const auto what = [&] { return "system class " + quoted(l.name); };
        if (d.sp == special::comparer) {
            l.r = role::comparer;
            l.self = d.key;
            if (!l.members.empty()) fail(what() + " has members");
        } else if (d.sp == special::pair) {
            l.r = role::pair;
            l.self = d.key;
            l.mapped = d.mapped;
            l.key_at = member_at(l, "key");
            l.value_at = member_at(l, "value");
            if (l.key_at < 0 || l.value_at < 0 || !same(l.member(l.key_at).t, d.key) ||
                !same(l.member(l.value_at).t, d.mapped))
                fail(what() + " does not have the key and value of its type");
        } else if (d.t && d.t->kind() == type_kind::list) {
            l.r = role::list;
            l.self = &g_.intern(d.t->element());
            l.items_at = member_at(l, "_items");
            l.size_at = member_at(l, "_size");
            l.version_at = member_at(l, "_version");
            const declared* items = l.items_at < 0 ? nullptr : &l.member(l.items_at);
            if (!items || !items->t || items->t->kind() != type_kind::array || items->t->element() != *l.self ||
                l.size_at < 0 || !is_int32(l, l.size_at) || (l.version_at >= 0 && !is_int32(l, l.version_at)))
                fail(what() + " lacks _items or _size of its type");
        } else if (d.t && d.t->kind() == type_kind::dictionary) {
            l.r = role::dictionary;
            l.self = &g_.intern(d.t->key());
            l.mapped = &g_.intern(d.t->mapped());
            l.version_at = member_at(l, "Version");
            l.comparer_at = member_at(l, "Comparer");
            l.hash_size_at = member_at(l, "HashSize");
            l.pairs_at = member_at(l, "KeyValuePairs");
            dictionary_members(l);
        } else {
            fail(what() + " is not allowed");
        }
    }

    void dictionary_members(const raw_layout& l) const {
        const auto what = [&] { return "system class " + quoted(l.name); };
        if (l.hash_size_at < 0 || !is_int32(l, l.hash_size_at) || (l.version_at >= 0 && !is_int32(l, l.version_at)))
            fail(what() + " lacks HashSize");
        if (l.comparer_at >= 0 &&
            (l.member(l.comparer_at).sp != special::comparer || !compares(l.member(l.comparer_at).key, *l.self)))
            fail(what() + " has a comparer of another type");
        if (l.pairs_at >= 0 &&
            (l.member(l.pairs_at).sp != special::pair_array || !same(l.member(l.pairs_at).key, l.self) ||
             !same(l.member(l.pairs_at).mapped, l.mapped)))
            fail(what() + " has pairs of another type");
    }

    static bool same(const type* a, const type* b) { return a && b && *a == *b; }

    // ByteEqualityComparer names no type: it compares bytes.
    static bool compares(const type* compared, const type& key) {
        if (!compared) return key.kind() == type_kind::primitive && key.primitive() == primitive_type::byte;
        return *compared == key;
    }

    const declared* pooled(const declared& d) { return &declared_pool_.emplace_back(d); }

    // Member types repeat in every record of their kind: each is worked out once.
    const declared* declared_of(const member_type& m) {
        if (m.kind != binary_type::class_ && m.kind != binary_type::system_class) {
            const declared*& known =
                unnamed_[static_cast<std::size_t>(m.kind)][static_cast<std::size_t>(m.primitive) % primitive_slots];
            if (!known) known = pooled(declared_unnamed(m));
            return known;
        }
        // One lookup for hit and miss alike: the names are long, hashing them is the cost. A failed
        // resolve throws and ends the read, so the empty entry is never seen.
        const hashed_name name(m.name);
        const auto [it, inserted] = named_[m.kind == binary_type::class_ ? 0 : 1].try_emplace(name, nullptr);
        if (inserted) it->second = pooled(declared_named(m, name));
        return it->second;
    }

    declared declared_unnamed(const member_type& m) {
        declared d{m.kind, m.primitive};
        switch (m.kind) {
            case binary_type::primitive: d.t = &g_.intern(type::of(m.primitive)); return d;
            case binary_type::string: d.t = string_type_; return d;
            case binary_type::object: d.t = object_type_; return d;
            case binary_type::object_array: d.t = &g_.intern(type::array_of(type::object())); return d;
            case binary_type::string_array: d.t = &g_.intern(type::array_of(type::string())); return d;
            case binary_type::primitive_array: d.t = &g_.intern(type::array_of(type::of(m.primitive))); return d;
            default: return d;
        }
    }

    // A named member type, resolved once per allow-list and made the graph's own once per stream.
    declared declared_named(const member_type& m, const hashed_name& name) {
        const std::size_t table = m.kind == binary_type::class_ ? 0 : 1;
        const resolved_name* r = allowed_->find(table, name);
        if (!r) {
            special sp = special::none;
            std::optional<type> t, key, mapped;
            resolve_named(m, sp, t, key, mapped);
            r = allowed_->keep(table, m.name, sp, t, key, mapped);
            if (!r) {
                declared d{m.kind, m.primitive, t ? &g_.intern(*t) : nullptr, sp};
                d.key = key ? &g_.intern(*key) : nullptr;
                d.mapped = mapped ? &g_.intern(*mapped) : nullptr;
                return d;
            }
        }
        declared d{m.kind, m.primitive, local(r->t), r->sp};
        d.key = local(r->key);
        d.mapped = local(r->mapped);
        return d;
    }

    const type* local(const type* kept) {
        if (!kept) return nullptr;
        const auto [it, inserted] = localized_.try_emplace(kept, nullptr);
        if (inserted) it->second = &g_.intern(*kept);
        return it->second;
    }

    void resolve_named(const member_type& m, special& sp, std::optional<type>& t, std::optional<type>& key,
                       std::optional<type>& mapped) {
        if (m.kind == binary_type::class_) {
            t = user_type(m.name);
            return;
        }
        const auto parsed = parse_type_name(m.name, limits_.max_depth);
        if (!parsed) fail("malformed or too deeply nested type name " + quoted(m.name));
        const type_name& n = *parsed;
        if (n.base == "System.Collections.Generic.KeyValuePair`2" && n.args.size() == 2 && n.arrays <= 1) {
            sp = n.arrays == 0 ? special::pair : special::pair_array;
            key = public_type(n.args[0]);
            mapped = public_type(n.args[1]);
            return;
        }
        if (is_comparer(n.base, n.args.size()) && n.arrays == 0) {
            sp = special::comparer;
            if (!n.args.empty()) key = public_type(n.args[0]);
            return;
        }
        t = public_type(n);
    }

    // A Class member's type: a user class or enum, or a one-dimensional array of one.
    type user_type(std::string_view name) {
        bool array = false;
        if (name.ends_with("[]")) {
            name.remove_suffix(2);
            array = true;
        }
        type t;
        if (allowed_->allows_enum(name))
            t = type::user_enum(std::string(name));
        else if (allowed_->allows_class(name))
            t = type::user_class(std::string(name));
        else
            fail("type " + quoted(name) + " is not allowed");
        return array ? type::array_of(std::move(t)) : t;
    }

    type public_type(const type_name& n) {
        if (n.arrays > 1) fail("arrays of arrays are not supported (" + quoted(n.base) + ")");
        type t = base_type(n);
        return n.arrays == 1 ? type::array_of(std::move(t)) : t;
    }

    type base_type(const type_name& n) {
        if (n.args.empty()) {
            if (const auto p = primitive_from_name(n.base)) return type::of(*p);
            if (n.base == "System.String") return type::string();
            if (n.base == "System.Object") return type::object();
            if (allowed_->allows_enum(n.base)) return type::user_enum(std::string(n.base));
            if (allowed_->allows_class(n.base)) return type::user_class(std::string(n.base));
        } else if (n.base == "System.Collections.Generic.List`1" && n.args.size() == 1) {
            return type::list_of(public_type(n.args[0]));
        } else if (n.base == "System.Collections.Generic.Dictionary`2" && n.args.size() == 2) {
            return type::dictionary_of(public_type(n.args[0]), public_type(n.args[1]));
        }
        fail("type " + quoted(n.base) + " is not allowed");
    }

    // ---- arrays ----

    std::uint32_t array_length() {
        const std::size_t n = count("array length");
        if (n > limits_.max_array_length) fail("an array of " + std::to_string(n) + " elements is over the limit");
        return static_cast<std::uint32_t>(n);
    }

    std::uint32_t binary_array(int depth) {
        const std::int32_t id = i32();
        const std::uint8_t shape = u8();
        if (shape != 0)
            fail("only single-dimension zero-based arrays are supported (array type " + std::to_string(shape) + ")");
        if (i32() != 1) fail("a single-dimension array with a rank other than 1");
        const std::uint32_t length = array_length();
        const declared* element = declared_of(member_type_info(binary_kind()));
        if (element->kind == binary_type::primitive) return primitive_values(id, element, length);
        return record_array_with_id(id, element, length, depth);
    }

    std::uint32_t primitive_array() {
        const std::int32_t id = i32();
        const std::uint32_t length = array_length();
        const primitive_type p = primitive_code();
        return primitive_values(id, declared_of({binary_type::primitive, p, {}}), length);
    }

    // Checked now, made into values only if the graph reaches the array.
    std::uint32_t primitive_values(std::int32_t id, const declared* element, std::uint32_t length) {
        const primitive_type p = element->primitive;
        const std::size_t size = wire::fixed_size(p);
        need(std::size_t{length} * (size ? size : 1));
        raw_object o;
        o.what = raw_object::kind::array;
        o.packed = true;
        o.id = id;
        o.element = element;
        o.length = length;
        o.first = here();
        const std::uint32_t index = add_object(o);
        if (p == primitive_type::date_time || size == 0)
            for (std::uint32_t i = 0; i < length; ++i) skip_primitive(p);
        else
            p_ += std::size_t{length} * size;
        return index;
    }

    std::uint32_t record_array(const declared* element, int depth) {
        const std::int32_t id = i32();
        return record_array_with_id(id, element, array_length(), depth);
    }

    std::uint32_t record_array_with_id(std::int32_t id, const declared* element, std::uint32_t length, int depth) {
        raw_object o;
        o.what = raw_object::kind::array;
        o.id = id;
        o.element = element;
        o.length = length;
        const std::uint32_t index = add_object(o);
        const std::size_t mark = stack_.size();
        std::size_t filled = 0;
        while (filled < length) {
            if (element->kind != binary_type::primitive && left() > 0 &&
                *p_ == static_cast<std::uint8_t>(record::object_null)) {
                filled += single_nulls(length - filled, mark);
                continue;
            }
            const std::size_t n = push_slot(*element, depth, true, mark);
            if (n > length - filled) fail("a run of nulls runs past the end of its array");
            filled += n;
        }
        finish(index, mark);
        return index;
    }

    // Nulls written one byte each, taken together: they join the run on top of the stack.
    std::size_t single_nulls(std::size_t most, std::size_t mark) {
        const std::uint32_t at = here();
        std::size_t n = 0;
        while (n < most && n < left() && p_[n] == static_cast<std::uint8_t>(record::object_null)) ++n;
        push_rereadable(mark, at);
        stack_.back().slots += static_cast<std::uint32_t>(n - 1);
        p_ += n;
        return n;
    }

    // ---- reading slots back ----

    // One slot of a run, read again from where `at` points: it was checked while parsing.
    raw_value reread(const declared& d, const std::uint8_t*& at) {
        p_ = at;
        raw_value v;
        if (d.kind == binary_type::primitive) {
            v.v = primitive(d.primitive);
        } else {
            std::uint8_t r = u8();
            while (r == static_cast<std::uint8_t>(record::binary_library)) {
                i32();
                str();
                r = u8();
            }
            switch (static_cast<record>(r)) {
                case record::object_null: break;
                case record::object_null_multiple_256: v = {raw_value::tag::null_run, u8(), {}}; break;
                case record::object_null_multiple:
                    v = {raw_value::tag::null_run, static_cast<std::uint32_t>(i32()), {}};
                    break;
                case record::member_reference: v = {raw_value::tag::reference, static_cast<std::uint32_t>(i32()), {}}; break;
                case record::member_primitive_typed: v.v = primitive(static_cast<primitive_type>(u8())); break;
                default: fail("a slot changed between two readings");
            }
        }
        at = p_;
        return v;
    }

    // The slots of one object in order.
    class slot_cursor {
    public:
        slot_cursor(stream_reader& r, const raw_object& o)
            : r_(r), next_(r.values_.data() + o.first), end_(next_ + o.count) {}

        bool done() const { return left_ == 0 && next_ == end_; }

        raw_value take(const declared& d) {
            if (left_ == 0) {
                if (next_ == end_) fail_plain("an object has fewer slots than its class");
                const stored_slot& s = *next_++;
                if (s.what == stored_slot::tag::object) return {raw_value::tag::object, s.n, {}};
                if (s.what == stored_slot::tag::string) return {raw_value::tag::string, s.n, {}};
                at_ = r_.begin_ + s.n;
                left_ = s.slots;
            }
            --left_;
            return r_.reread(d, at_);
        }

    private:
        stream_reader& r_;
        const stored_slot* next_;
        const stored_slot* end_;
        const std::uint8_t* at_ = nullptr;
        std::uint32_t left_ = 0;
    };

    // All members of an instance, for the system types that are read by position.
    void members_of(const raw_object& o, std::vector<raw_value>& out) {
        out.clear();
        out.reserve(o.layout->members.size());
        slot_cursor c(*this, o);
        for (const raw_member& m : o.layout->members) out.push_back(c.take(*m.d));
    }

    // ---- building the graph ----

    struct where {
        std::string_view owner;
        std::string_view part;
    };

    [[noreturn]] static void mismatch(const where& w, const std::string& found, const declared& d) {
        fail_plain(std::string(w.owner) + "." + std::string(w.part) + ": found " + found + " where " +
                   (d.t ? display_name(*d.t) : std::string("a dictionary part")) + " is declared");
    }

    std::string describe(const raw_value& v) const {
        if (v.what == raw_value::tag::string) return "a string";
        if (v.what != raw_value::tag::object) return "a plain value";
        const raw_object& o = objects_[v.n];
        if (o.what == raw_object::kind::array)
            return o.element->t ? display_name(type::array_of(*o.element->t)) : "an array of pairs";
        const raw_layout& l = *o.layout;
        switch (l.r) {
            case role::user_enum: return "enum " + std::string(l.name);
            case role::pair: return "a KeyValuePair";
            case role::comparer: return "a comparer";
            default: return "a " + quoted(l.name) + " object";
        }
    }

    void count_elements(std::size_t n) {
        total_ += n;
        if (total_ > limits_.max_total_elements)
            fail_plain("the graph has more than " + std::to_string(limits_.max_total_elements) + " elements");
    }

    // A reference turned into the object or string it names.
    raw_value resolved(const raw_value& v) {
        if (v.what != raw_value::tag::reference) return v;
        const auto id = static_cast<std::int32_t>(v.n);
        const auto found = id == 0 ? std::nullopt : ids_.find(id);
        if (!found) fail_plain("a reference to object " + std::to_string(id) + ", which is not in the stream");
        if (*found & string_bit) return {raw_value::tag::string, *found & ~string_bit, {}};
        return {raw_value::tag::object, *found, {}};
    }

    // The object a slot stands for, or nullptr.
    const raw_object* object_at(const raw_value& v) const {
        return v.what == raw_value::tag::object ? &objects_[v.n] : nullptr;
    }

    // A string made once however often it is referenced.
    value text_at(std::uint32_t at) {
        if (const auto made = made_strings_.find(static_cast<std::int32_t>(at + 1))) return strings_[*made];
        p_ = begin_ + at;
        const std::string_view s = str();
        const auto repaired = repaired_utf8(s);
        const value v = g_.text(repaired ? *repaired : s);
        made_strings_.insert(static_cast<std::int32_t>(at + 1), static_cast<std::uint32_t>(strings_.size()));
        strings_.push_back(v);
        return v;
    }

    value convert(const raw_value& slot, const declared& d, const where& w) {
        const raw_value v = resolved(slot);
        if (v.what == raw_value::tag::plain) {
            if (v.v.is_null()) {
                if (d.kind == binary_type::class_ && d.t->kind() == type_kind::user_enum) mismatch(w, "null", d);
                return v.v;
            }
            if (d.kind != binary_type::primitive && d.kind != binary_type::object)
                mismatch(w, "a boxed primitive", d);
            return v.v;
        }
        if (v.what == raw_value::tag::string) {
            if (d.kind != binary_type::string && d.kind != binary_type::object) mismatch(w, "a string", d);
            return text_at(v.n);
        }
        const raw_object& o = objects_[v.n];
        if (o.what == raw_object::kind::instance && o.layout->r == role::user_enum) {
            const raw_layout& l = *o.layout;
            if (d.kind != binary_type::object && !(d.t && d.t->kind() == type_kind::user_enum && d.t->name() == l.name))
                mismatch(w, describe(v), d);
            slot_cursor c(*this, o);
            const value number = c.take(l.member(0)).v;
            return g_.enumeration(*l.self, number.as_signed(static_cast<std::int64_t>(number.as_unsigned())));
        }
        if (d.kind != binary_type::object && !fits(d, o)) mismatch(w, describe(v), d);
        return node_of(v.n, w.owner);
    }

    // Whether a reference object may stand where d is declared. Any class object may stand
    // for a class (it may derive from it), and so may arrays of them.
    bool fits(const declared& d, const raw_object& o) const {
        if (!d.t) return false;
        if (o.what == raw_object::kind::array) {
            if (d.t->kind() != type_kind::array || !o.element->t) return false;
            const type& want = d.t->element();
            return want == *o.element->t ||
                   (want.kind() == type_kind::user_class && o.element->t->kind() == type_kind::user_class);
        }
        const raw_layout& l = *o.layout;
        switch (l.r) {
            case role::user_class: return d.t->kind() == type_kind::user_class;
            case role::list: return d.t->kind() == type_kind::list && d.t->element() == *l.self;
            case role::dictionary:
                return d.t->kind() == type_kind::dictionary && d.t->key() == *l.self && d.t->mapped() == *l.mapped;
            default: return false;
        }
    }

    // The node of a class object, array, list or dictionary, made on first use.
    node_id node_of(std::uint32_t i, std::string_view context) {
        raw_object& o = objects_[i];
        if (o.node) return static_cast<node_id>(o.node - 1);
        node_id n{};
        if (o.what == raw_object::kind::array && o.element->t) {
            n = g_.add_array(*o.element->t, {});
        } else if (o.what == raw_object::kind::instance) {
            raw_layout& l = const_cast<raw_layout&>(*o.layout);
            switch (l.r) {
                case role::user_class: n = g_.add_object(graph_layout(l), {}); break;
                case role::list: n = g_.add_list(*l.self, {}); break;
                case role::dictionary: n = g_.add_dictionary(*l.self, *l.mapped, {}); break;
                default: fail_plain(std::string(context) + " is " + describe({raw_value::tag::object, i, {}}) +
                                    ", not an object");
            }
        } else {
            fail_plain(std::string(context) + " is " + describe({raw_value::tag::object, i, {}}) + ", not an object");
        }
        o.node = static_cast<std::uint32_t>(n) + 1;
        work_.push_back(i);
        return n;
    }

    void fill(std::uint32_t i) {
        const raw_object& o = objects_[i];
        const auto n = static_cast<node_id>(o.node - 1);
        if (o.what == raw_object::kind::array) {
            auto elements = expand(o, o.length, {"array", "element"});
            g_.array(n)->elements = std::move(elements);
            return;
        }
        const raw_layout& l = *o.layout;
        switch (l.r) {
            case role::user_class: {
                std::vector<value> values;
                values.reserve(l.members.size());
                slot_cursor c(*this, o);
                for (const raw_member& m : l.members) values.push_back(convert(c.take(*m.d), *m.d, {l.name, m.name}));
                g_.object(n)->values = std::move(values);
                return;
            }
            case role::list: return fill_list(o, l);
            case role::dictionary: return fill_dictionary(o, l, n);
            default: return;
        }
    }

    // The first `length` elements of a raw array, null runs spelled out.
    std::vector<value> expand(const raw_object& a, std::size_t length, const where& w) {
        count_elements(length);
        std::vector<value> out;
        out.reserve(length);
        const declared& element = *a.element;
        if (a.packed) {
            p_ = begin_ + a.first;
            for (std::size_t k = 0; k < length; ++k) out.push_back(primitive(element.primitive));
            return out;
        }
        slot_cursor c(*this, a);
        while (out.size() < length && !c.done()) {
            const raw_value v = c.take(element);
            if (v.what == raw_value::tag::null_run) {
                out.resize(std::min<std::size_t>(out.size() + v.n, length));
                if (element.kind == binary_type::class_ && element.t->kind() == type_kind::user_enum)
                    mismatch(w, "null", element);
            } else {
                out.push_back(convert(v, element, w));
            }
        }
        return out;
    }

    static std::int32_t int_member(const std::vector<raw_value>& members, int m, std::int32_t fallback) {
        return m < 0 ? fallback : members[static_cast<std::size_t>(m)].v.as_int32(fallback);
    }

    void fill_list(const raw_object& o, const raw_layout& l) {
        std::vector<raw_value>& members = fill_members_;
        members_of(o, members);
        const std::int32_t size = int_member(members, l.size_at, 0);
        if (size < 0) fail_plain(quoted(l.name) + " has a negative _size");
        const raw_value items = resolved(members[static_cast<std::size_t>(l.items_at)]);
        std::vector<value> out;
        std::int32_t capacity = 0;
        if (items.what == raw_value::tag::plain) {
            if (!items.v.is_null() || size > 0) fail_plain(quoted(l.name) + " has no _items array");
        } else {
            const raw_object* a = object_at(items);
            if (!a || a->what != raw_object::kind::array || !a->element->t || *a->element->t != *l.self)
                fail_plain(quoted(l.name) + " has _items of another type: " + describe(items));
            if (static_cast<std::uint32_t>(size) > a->length)
                fail_plain(quoted(l.name) + " has _size " + std::to_string(size) + " past its " +
                           std::to_string(a->length) + " _items");
            out = expand(*a, static_cast<std::size_t>(size), {"list", "item"});
            capacity = static_cast<std::int32_t>(a->length);
        }
        list_object& list = *g_.list(static_cast<node_id>(o.node - 1));
        list.items = std::move(out);
        list.capacity = capacity;
        if (l.version_at >= 0) list.version = int_member(members, l.version_at, 0);
    }

    void fill_dictionary(const raw_object& o, const raw_layout& l, node_id n) {
        std::vector<raw_value>& members = fill_members_;
        members_of(o, members);
        const std::int32_t hash_size = int_member(members, l.hash_size_at, 0);
        if (hash_size < 0) fail_plain(quoted(l.name) + " has a negative HashSize");
        if (l.comparer_at >= 0) {
            const raw_value c = resolved(members[static_cast<std::size_t>(l.comparer_at)]);
            if (c.what != raw_value::tag::plain) {
                const raw_object* comparer = object_at(c);
                if (!comparer || comparer->what != raw_object::kind::instance || comparer->layout->r != role::comparer ||
                    !compares(comparer->layout->self, *l.self))
                    fail_plain(quoted(l.name) + " has a comparer of another type: " + describe(c));
            }
        }
        std::vector<std::pair<value, value>> entries;
        if (l.pairs_at >= 0) {
            const raw_value t = resolved(members[static_cast<std::size_t>(l.pairs_at)]);
            if (t.what != raw_value::tag::plain) entries = pairs(t, l);
        }
        if (const auto dup = find_duplicate_key(entries))
            fail_plain(quoted(l.name) + " has the same key twice (entry " + std::to_string(*dup) + ")");
        dictionary_object& d = *g_.dictionary(n);
        d.entries = std::move(entries);
        if (l.version_at >= 0) d.version = int_member(members, l.version_at, 0);
        d.hash_size = hash_size;
    }

    std::vector<std::pair<value, value>> pairs(const raw_value& array, const raw_layout& dict) {
        const raw_object* a = object_at(array);
        if (!a || a->what != raw_object::kind::array || a->element->sp != special::pair ||
            !same(a->element->key, dict.self) || !same(a->element->mapped, dict.mapped))
            fail_plain(quoted(dict.name) + " has KeyValuePairs of another type: " + describe(array));
        count_elements(a->length);
        std::vector<std::pair<value, value>> out;
        out.reserve(a->length);
        std::vector<raw_value> members;
        slot_cursor c(*this, *a);
        while (!c.done()) {
            const raw_value slot = resolved(c.take(*a->element));
            const raw_object* pair = object_at(slot);
            if (!pair || pair->what != raw_object::kind::instance || pair->layout->r != role::pair)
                fail_plain(quoted(dict.name) + " has an entry that is not a KeyValuePair");
            const raw_layout& pl = *pair->layout;
            members_of(*pair, members);
            const auto key_at = static_cast<std::size_t>(pl.key_at), value_at = static_cast<std::size_t>(pl.value_at);
            value key = convert(members[key_at], *pl.members[key_at].d, {"dictionary", "key"});
            if (key.is_null()) fail_plain(quoted(dict.name) + " has a null key");
            out.emplace_back(key, convert(members[value_at], *pl.members[value_at].d, {"dictionary", "value"}));
        }
        return out;
    }

    static constexpr std::size_t primitive_slots = 17;

    const read_limits& limits_;
    graph& g_;
    const type* object_type_ = nullptr;
    const type* string_type_ = nullptr;
    std::shared_ptr<allow_list> allowed_;
    std::unordered_map<const type*, const type*> localized_;  // a type of the allow-list -> the graph's

    std::deque<declared> declared_pool_;
    const declared* object_declared_ = nullptr;
    const declared* string_declared_ = nullptr;
    const declared* unnamed_[8][primitive_slots] = {};
    std::unordered_map<hashed_name, const declared*, text_hash, text_equal> named_[2];  // Class and SystemClass member types, by name

    id_table libraries_;
    id_table ids_;  // object id -> raw object, or string_bit | where the string's text starts
    id_table described_;  // id of a record that described its class -> its raw object, for ClassWithId
    std::deque<raw_layout> layouts_;
    std::vector<raw_object> objects_;
    std::vector<raw_value> fill_members_;  // members of the list or dictionary being filled, kept for the next
    std::vector<stored_slot> values_;
    std::vector<stored_slot> stack_;  // slots of the records being parsed

    id_table made_strings_;  // where a string's text starts, plus one -> its value in strings_
    std::vector<value> strings_;
    std::vector<std::uint32_t> work_;  // nodes made but not yet filled
    std::size_t total_ = 0;
};

}  // namespace

read_result read(std::span<const std::uint8_t> bytes, const read_options& options) {
    read_result result;
    try {
        result.root = stream_reader(bytes, options, result.content).run();
    } catch (const read_error& e) {
        result.error = e.message;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory while reading";
    }
    if (!result.ok()) result.content = graph();
    return result;
}

}  // namespace engine::nrbf
