// MS-NRBF records as BinaryFormatter writes them: its id generator, its breadth-first queue, its
// reuse of class records, and the record shapes of each type, made once per process.
#include "platform/nrbf_record_writer.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/nrbf_type_names.h"

namespace engine::nrbf {

using wire::binary_type;
using wire::record;

// It throws on every call and so does not return, which lets info_for end a case with it. Whatever
// the writer has put in out_ by then is only part of a stream.
void fail_write(std::string message) { throw write_error{std::move(message)}; }

namespace {

// The bucket count .NET's Dictionary reaches when filled by Add alone: it starts at 3 and
// grows to the next prime of its table at or above twice the count.
constexpr std::int32_t hash_primes[] = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// A plain scan for the first table entry not below `wanted`: 6 gives 7 and 14 gives 17. Past the
// last entry the wanted number itself comes back, capped so that the cast to Int32 cannot
// overflow.
std::int32_t prime_at_least(std::int64_t wanted) {
    for (std::int32_t p : hash_primes)
        if (p >= wanted) return p;
    return static_cast<std::int32_t>(std::min<std::int64_t>(wanted, std::numeric_limits<std::int32_t>::max()));
}

using member_info = record_shape::member_info;

// Tells how a member of the declared type is described in a class record: its binary type, plus
// either a primitive code or a type name. Every kind but an array returns from the first switch;
// arrays break out and are judged by their element in the second. element() below also uses it,
// with an empty name, to describe array elements.
member_info info_for(std::string name, const type& declared, std::string_view library) {
    member_info m{std::move(name), binary_type::primitive, primitive_type::int32, {}};
    switch (declared.kind()) {
        case type_kind::primitive: m.primitive = declared.primitive(); return m;
        case type_kind::string: m.kind = binary_type::string; return m;
        case type_kind::object: m.kind = binary_type::object; return m;
        case type_kind::user_class:
        case type_kind::user_enum:
            // The kind class_ matters beyond this member: extra_info puts a library id after its
            // type name, and the shape or element then needs the library record written before it.
            m.kind = binary_type::class_;
            m.type_name = declared.name();
            return m;
        case type_kind::list:
        case type_kind::dictionary:
            m.kind = binary_type::system_class;
            m.type_name = dotnet_name(declared, library);
            return m;
        case type_kind::array: break;
    }
    const type& element = declared.element();
    switch (element.kind()) {
        case type_kind::primitive:
            m.kind = binary_type::primitive_array;
            m.primitive = element.primitive();
            return m;
        case type_kind::string: m.kind = binary_type::string_array; return m;
        case type_kind::object: m.kind = binary_type::object_array; return m;
        case type_kind::user_class:
        case type_kind::user_enum: m.kind = binary_type::class_; break;
        case type_kind::list:
        case type_kind::dictionary: m.kind = binary_type::system_class; break;
        case type_kind::array: fail_write("arrays of arrays are not supported (" + display_name(declared) + ")");
    }
    // Reached only for arrays of classes, enums, lists and dictionaries. The name is that of the
    // declared array type, not of its element.
    m.type_name = dotnet_name(declared, library);
    return m;
}

// A string as the stream carries it: its byte count in groups of seven bits, then its bytes.
void append_length_prefixed(std::vector<std::uint8_t>& out, std::string_view s) {
    // The top bit of each length byte says that another follows. A size of 300 leaves the low
    // seven bits 0x2C and a rest of 2, so it is written as AC 02. The loop tests at its end, so an
    // empty string still gets its one zero byte.
    auto n = static_cast<std::uint32_t>(s.size());
    do {
        const auto low = static_cast<std::uint8_t>(n & 0x7F);
        n >>= 7;
        out.push_back(n ? low | 0x80 : low);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
}

// Bytes with the places where the stream's library id goes.
struct encoder {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> library_at;

    void u8(std::uint8_t v) { bytes.push_back(v); }
    void i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    // The library's id differs from stream to stream while these bytes are kept for the whole
    // process, so four zero bytes hold the place and their offset is remembered.
    // record_writer::patched writes the real id there, and the record reader skips the same
    // offsets when it compares.
    void library() {
        library_at.push_back(static_cast<std::uint32_t>(bytes.size()));
        i32(0);
    }
    void str(std::string_view s) { append_length_prefixed(bytes, s); }
    void extra_info(const member_info& m) {
        switch (m.kind) {
            case binary_type::primitive:
            case binary_type::primitive_array: u8(static_cast<std::uint8_t>(m.primitive)); break;
            case binary_type::system_class: str(m.type_name); break;
            case binary_type::class_:
                str(m.type_name);
                library();
                break;
            default: break;
        }
    }
};

}  // namespace

// Every shape and element shape of the process. Shapes are made while writing the first stream that
// needs them, possibly on several threads at once.
struct shape_registry {
    std::mutex lock;
    // A deque, because its elements stay where they are when more are added at the end. Callers
    // keep references to shapes, and class_header tells shapes apart by address, so a container
    // that moves them would break both.
    std::deque<record_shape> shapes;
    // All shapes of one name, in the order they were made. They share the name index of the first.
    std::unordered_map<std::string, std::vector<const record_shape*>> by_name;
    std::deque<element_shape> elements;

    // Never destroyed: a save written while the process exits still finds its shapes.
    static shape_registry& get() {
        static shape_registry& r = *new shape_registry;
        return r;
    }

    // Finds or makes the one shape with this name, system flag and member list, under the lock
    // throughout. Equal input gives the same object back, which is what lets the writer and the
    // reader compare shapes by address.
    const record_shape& shape(std::string name, bool system, std::vector<member_info> members) {
        const std::lock_guard guard(lock);
        auto [it, inserted] = by_name.try_emplace(name);
        for (const record_shape* s : it->second)
            if (s->system_ == system && s->members_ == members) return *s;
        // Names are not removed, so the number of names less one is the next free index. Indexes
        // therefore run 0, 1, 2 without gaps and can address a plain vector in each writer and
        // reader.
        const std::size_t index = inserted ? by_name.size() - 1 : it->second.front()->name_index_;
        record_shape& s = shapes.emplace_back();
        s.name_ = std::move(name);
        s.system_ = system;
        s.members_ = std::move(members);
        s.name_index_ = index;
        // A class that is not a system one names its library at the end of its record. A system
        // class needs the library only when a member is of kind class_, such as a list whose array
        // holds user objects.
        s.needs_library_ = !system;
        for (const member_info& m : s.members_)
            if (m.kind == binary_type::class_) s.needs_library_ = true;
        encoder e;
        // The order is fixed by the format: class name, member count, all member names, all binary
        // types, all extra type information, then the library id for classes that are not system
        // ones. The object id is left out, since it changes with each record and stands before
        // these bytes.
        e.str(s.name_);
        e.i32(static_cast<std::int32_t>(s.members_.size()));
        for (const member_info& m : s.members_) e.str(m.name);
        for (const member_info& m : s.members_) e.u8(static_cast<std::uint8_t>(m.kind));
        for (const member_info& m : s.members_) e.extra_info(m);
        if (!system) e.library();
        s.tail_ = std::move(e.bytes);
        s.library_at_ = std::move(e.library_at);
        it->second.push_back(&s);
        return s;
    }

    // Looks, works out the bytes without the lock, then looks again before adding, since another
    // thread may have added the same element meanwhile. One object per element type and library
    // matters: list() uses its address as the identity of the shared empty array.
    const element_shape& element(const type& t, std::string_view library) {
        {
            const std::lock_guard guard(lock);
            for (const element_shape& e : elements)
                if (e.element_ == t && e.library_ == library) return e;
        }
        // Worked out unlocked: the type names may fail on an unsupported element.
        const member_info info = info_for({}, t, library);
        encoder e;
        e.u8(static_cast<std::uint8_t>(info.kind));
        e.extra_info(info);
        const std::lock_guard guard(lock);
        for (const element_shape& known : elements)
            if (known.element_ == t && known.library_ == library) return known;
        element_shape& added = elements.emplace_back();
        added.element_ = t;
        added.library_ = library;
        added.head_ = std::move(e.bytes);
        added.library_at_ = std::move(e.library_at);
        added.needs_library_ = info.kind == binary_type::class_;
        return added;
    }
};

// The members' order here is the order in which their values must follow class_header in the
// stream.
const record_shape& class_shape(std::string_view name, std::span<const member_spec> members, std::string_view library) {
    std::vector<member_info> infos;
    infos.reserve(members.size());
    for (const member_spec& m : members) infos.push_back(info_for(m.name, m.declared, library));
    return shape_registry::get().shape(std::string(name), false, std::move(infos));
}

// An enum value is a class record with a single Int32 member, which is why enum_record refuses
// wider numbers.
const record_shape& enum_shape(const type& e, std::string_view library) {
    return shape_registry::get().shape(e.name(), false, {info_for("value__", type::of(primitive_type::int32), library)});
}

// record_writer::list writes the values in this same order: the items reference, the size, the
// version. A change here needs the same change there and in whatever reads the list back.
const record_shape& list_shape(const type& element, std::string_view library) {
    return shape_registry::get().shape(dotnet_name(type::list_of(element), library), true,
                                       {info_for("_items", type::array_of(element), library),
                                        info_for("_size", type::of(primitive_type::int32), library),
                                        info_for("_version", type::of(primitive_type::int32), library)});
}

// Without pairs the last member is missing from the record altogether rather than null. The choice
// must agree with record_writer::dictionary, which writes a pairs reference unless both count and
// hash size are 0; otherwise the values would not fit the members announced.
const record_shape& dictionary_shape(const type& key, const type& mapped, bool with_pairs, std::string_view library) {
    std::vector<member_info> members{info_for("Version", type::of(primitive_type::int32), library),
                                     {"Comparer", binary_type::system_class, {}, comparer_name(key, library)},
                                     info_for("HashSize", type::of(primitive_type::int32), library)};
    if (with_pairs)
        members.push_back(
            {"KeyValuePairs", binary_type::system_class, {}, key_value_pair_name(key, mapped, library) + "[]"});
    return shape_registry::get().shape(dotnet_name(type::dictionary_of(key, mapped), library), true,
                                       std::move(members));
}

const record_shape& pair_shape(const type& key, const type& mapped, std::string_view library) {
    return shape_registry::get().shape(key_value_pair_name(key, mapped, library), true,
                                       {info_for("key", key, library), info_for("value", mapped, library)});
}

const record_shape& comparer_shape(const type& key, std::string_view library) {
    return shape_registry::get().shape(comparer_name(key, library), true, {});
}

const element_shape& element_shape_of(const type& element, std::string_view library) {
    return shape_registry::get().element(element, library);
}

// Follows the growth step by step instead of taking the first prime at or above count, as the two
// can differ. For 10 entries the size goes from 3 to 7 (at least 6) to 17 (at least 14), although
// 11 would hold them. No entries means no buckets.
std::int32_t added_hash_size(std::size_t count) {
    if (count == 0) return 0;
    std::int32_t size = 3;
    while (static_cast<std::size_t>(size) < count) size = prime_at_least(std::int64_t{size} * 2);
    return size;
}

// The capacity starts at 4 and doubles, so 5 items give 8 and 10 give 16; an empty list has 0. The
// count is done in 64 bits, so that doubling cannot overflow before the cap is applied.
std::int32_t added_capacity(std::size_t count) {
    if (count == 0) return 0;
    std::int64_t capacity = 4;
    while (static_cast<std::size_t>(capacity) < count) capacity *= 2;
    return static_cast<std::int32_t>(std::min<std::int64_t>(capacity, std::numeric_limits<std::int32_t>::max()));
}

// ---- the writer ----

namespace {
// Markers that stand for the writer of a lookup that has none.
constexpr char string_marker = 0;
constexpr char library_marker = 0;
}  // namespace

// Both tables are probed with a mask of size less one, so their sizes must be powers of two. They
// start at 64 and only double.
record_writer::record_writer(std::string_view library, std::size_t expected_bytes)
    : library_(library), ids_(64), strings_(64) {
    out_.reserve(expected_bytes);
}

// The root gets its id first because the header names it. Each job then writes one object's record
// and may queue the objects it refers to, which come out after everything already queued. The
// result is moved out of the writer, so one writer serves one run.
std::vector<std::uint8_t> record_writer::run(job_fn root_fn, const void* context, const void* root) {
    if (library_.empty()) fail_write("the library name is empty");
    const who w{reinterpret_cast<const void*>(root_fn), root};
    const std::int32_t root_id = lookup(w, id_of(w)).first;
    put(record::header);
    i32(root_id);
    i32(wire::header_id);
    i32(wire::major_version);
    i32(wire::minor_version);
    queue_.push_back({root_fn, context, root, root_id});
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        // Copied, because the job may append to the queue while it runs and a reference into the
        // queue might not survive that.
        const job j = queue_[head];
        j.fn(*this, j.context, j.object, j.id);
    }
    put(record::message_end);
    return std::move(out_);
}

std::int32_t record_writer::next_id() {
    if (counter_ == std::numeric_limits<std::int32_t>::max()) fail_write("too many objects for one stream");
    return counter_++;
}

// BinaryFormatter's id generator: the same object as the previous lookup keeps its id without
// using a number; any other lookup uses one, and a new object takes it.
std::pair<std::int32_t, bool> record_writer::lookup(who w, std::int32_t& slot) {
    if (w == previous_) return {slot, false};
    const std::int32_t candidate = next_id();
    previous_ = w;
    if (slot != 0) return {slot, false};
    slot = candidate;
    return {candidate, true};
}

// An open hash table with linear probing, where a null fn marks a free slot. The returned
// reference holds only until the next call, which may grow the table.
std::int32_t& record_writer::id_of(who w) {
    // Growing before the table is more than half full keeps free slots in it, so the probe below
    // comes to an end. The old entries go back in through id_of itself, which cannot grow again
    // here because the new table is twice as large.
    if (2 * (id_count_ + 1) > ids_.size()) {
        std::vector<id_slot> old(ids_.size() * 2);
        old.swap(ids_);
        id_count_ = 0;
        for (const id_slot& s : old)
            if (s.w.fn) id_of(s.w) = s.id;
    }
    const std::size_t mask = ids_.size() - 1;
    // Aligned addresses have equal low bits and the multiplication leaves them so, hence the slot
    // is picked from higher ones.
    const auto h = std::hash<const void*>{}(w.key) * 0x9E3779B97F4A7C15ull ^ std::hash<const void*>{}(w.fn);
    for (std::size_t i = (h >> 7) & mask;; i = (i + 1) & mask) {
        id_slot& s = ids_[i];
        if (s.w == w) return s.id;
        if (!s.w.fn) {
            s.w = w;
            ++id_count_;
            return s.id;
        }
    }
}

// Finds strings by their text, so equal strings in different buffers share one slot and one id.
// The slot keeps a pointer to the first such text, not a copy, so the caller's text must stay in
// place until the run is over.
record_writer::string_slot& record_writer::string_entry(std::string_view s) {
    if (2 * (string_count_ + 1) > strings_.size()) {
        std::vector<string_slot> old(strings_.size() * 2);
        old.swap(strings_);
        string_count_ = 0;
        for (const string_slot& e : old)
            if (e.data) string_entry({e.data, e.size}) = e;
    }
    const std::size_t mask = strings_.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(s) & mask;; i = (i + 1) & mask) {
        string_slot& e = strings_[i];
        if (!e.data) {
            // A null data pointer marks a free slot, so an empty view without a buffer borrows the
            // marker's address to count as taken.
            e.data = s.data() ? s.data() : &string_marker;
            e.size = static_cast<std::uint32_t>(s.size());
            ++string_count_;
            return e;
        }
        if (std::string_view(e.data, e.size) == s) return e;
    }
}

// Writes the library record once, when the first record needs it, and must run before that
// record's first byte. The library takes its id from the common counter and becomes the previous
// lookup, so looking up the object before it again uses up a number.
void record_writer::ensure_library() {
    if (library_id_ != 0) return;
    library_id_ = next_id();
    previous_ = {&library_marker, nullptr};
    put(record::binary_library);
    i32(library_id_);
    length_prefixed(library_);
}

// Offsets count from the start of `bytes`, so they are shifted by where the copy begins in out_.
// library_id_ must be set by now, which is why class_header and binary_array call ensure_library
// first.
void record_writer::patched(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint32_t>& library_at) {
    const std::size_t start = out_.size();
    raw(bytes.data(), bytes.size());
    for (const std::uint32_t at : library_at) {
        const auto id = static_cast<std::uint32_t>(library_id_);
        for (int i = 0; i < 4; ++i) out_[start + at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
    }
}

// Writes a full description or a short pointer to an earlier one; the member values are the
// caller's to add.
void record_writer::class_header(const record_shape& s, std::int32_t id) {
    if (s.needs_library_) ensure_library();
    if (s.name_index_ >= names_.size()) names_.resize(s.name_index_ + 1);
    name_slot& slot = names_[s.name_index_];
    if (slot.first == &s) {
        put(record::class_with_id);
        i32(id);
        i32(slot.first_id);
        return;
    }
    put(s.system_ ? record::system_class_with_members_and_types : record::class_with_members_and_types);
    i32(id);
    patched(s.tail_, s.library_at_);
    // Only the first shape of a name is remembered. If a dictionary with pairs comes first, one of
    // the same type without pairs is written in full each time, and later ones with pairs still
    // point back to the first.
    if (!slot.first) slot = {id, &s};
}

// The id goes out at once, while the record follows when run() reaches the job. Only a new object
// is queued, so shared objects are written once and cycles end.
void record_writer::reference(job_fn fn, const void* context, const void* object) {
    // The function is part of the identity because an object and its first member can have the
    // same address and still be two records.
    const who w{reinterpret_cast<const void*>(fn), object};
    const auto [id, is_new] = lookup(w, id_of(w));
    put(record::member_reference);
    i32(id);
    if (is_new) queue_.push_back({fn, context, object, id});
}

// Unlike other objects, a new string is written right in its slot rather than queued. Later uses
// of the same text are references to it.
void record_writer::string(std::string_view s) {
    string_slot& e = string_entry(s);
    const auto [id, is_new] = lookup({&string_marker, e.data}, e.id);
    if (is_new) {
        put(record::object_string);
        i32(id);
        length_prefixed(s);
    } else {
        put(record::member_reference);
        i32(id);
    }
}

void record_writer::enum_value(const record_shape& e, std::int64_t number) { enum_record(e, inline_id(), number); }

void record_writer::enum_record(const record_shape& e, std::int32_t id, std::int64_t number) {
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        fail_write("enum " + e.name() + " value " + std::to_string(number) + " does not fit Int32");
    class_header(e, id);
    i32(static_cast<std::int32_t>(number));
}

// Picks the shortest record: one byte for a single null, two for a run of up to 255, five for 256
// or more, where the count no longer fits a byte.
void record_writer::nulls(std::size_t count) {
    if (count == 1) {
        put(record::object_null);
    } else if (count < 256) {
        put(record::object_null_multiple_256);
        u8(static_cast<std::uint8_t>(count));
    } else {
        put(record::object_null_multiple);
        counted(count);
    }
}

// The bits are copied as they are, so negative zero and NaN payloads survive.
void record_writer::single(float f) { little(std::bit_cast<std::uint32_t>(f)); }
void record_writer::double_(double d) { little(std::bit_cast<std::uint64_t>(d)); }

void record_writer::date_time(date_ticks t) {
    // The range is checked before the parts are joined, as a negative count of ticks would spill
    // into the kind's bits above it. The reader splits the value at the same shift.
    if (t.ticks < 0 || t.ticks > max_date_ticks) fail_write("a DateTime is out of range: " + std::to_string(t.ticks) + " ticks");
    if (static_cast<std::uint8_t>(t.kind) > 2) fail_write("a DateTime has an unknown kind");
    little(static_cast<std::uint64_t>(t.ticks) | (static_cast<std::uint64_t>(t.kind) << wire::date_kind_shift));
}

void record_writer::counted(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        fail_write("a collection has more than 2^31 elements");
    i32(static_cast<std::int32_t>(n));
}

void record_writer::length_prefixed(std::string_view s) {
    if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        fail_write("a string is longer than 2 GiB");
    // The check above comes first because append_length_prefixed narrows the size to 32 bits.
    append_length_prefixed(out_, s);
}

// Like the other array methods, this writes only the header; exactly `length` elements must
// follow.
void record_writer::primitive_array(std::int32_t id, std::size_t length, primitive_type p) {
    put(record::array_single_primitive);
    i32(id);
    counted(length);
    u8(static_cast<std::uint8_t>(p));
}

void record_writer::string_array(std::int32_t id, std::size_t length) {
    put(record::array_single_string);
    i32(id);
    counted(length);
}

void record_writer::object_array(std::int32_t id, std::size_t length) {
    put(record::array_single_object);
    i32(id);
    counted(length);
}

// Needed for elements without an array record of their own: classes, enums, lists and
// dictionaries.
void record_writer::binary_array(std::int32_t id, std::size_t length, const element_shape& e) {
    if (e.needs_library_) ensure_library();
    put(record::binary_array);
    i32(id);
    u8(0);  // single, one dimension
    i32(1);
    counted(length);
    patched(e.head_, e.library_at_);
}

// Pairs are system classes, described by name alone, so there is no library id to fill in. A pair
// whose key or value is a user class brings the library through its own class_header.
void record_writer::pair_array(std::int32_t id, std::size_t length, const record_shape& pair) {
    put(record::binary_array);
    i32(id);
    u8(0);
    i32(1);
    counted(length);
    u8(static_cast<std::uint8_t>(binary_type::system_class));
    length_prefixed(pair.name_);
}

// A job whose object is the element shape itself. Since ids go by function and address, all lists
// in a stream with the same element shape and no capacity refer to one empty array.
void record_writer::empty_array(record_writer& w, const void*, const void* element, std::int32_t id) {
    const auto& e = *static_cast<const element_shape*>(element);
    switch (e.element_.kind()) {
        case type_kind::primitive: return w.primitive_array(id, 0, e.element_.primitive());
        case type_kind::string: return w.string_array(id, 0);
        case type_kind::object: return w.object_array(id, 0);
        default: return w.binary_array(id, 0, e);
    }
}

void record_writer::list(const record_shape& s, std::int32_t id, const element_shape& element, std::size_t size,
                         std::int32_t capacity, std::int32_t version, job_fn items_fn, const void* context,
                         const void* items) {
    class_header(s, id);
    // Only a list with no items and no capacity shares the empty array; one that is empty but has
    // room, say capacity 4, keeps an array of its own.
    if (size == 0 && capacity == 0)
        reference(&empty_array, nullptr, &element);
    else
        reference(items_fn, context, items);
    counted(size);
    i32(version);
}

// A comparer has no members, so its class header is the whole record. Its identity is the shape,
// so dictionaries with the same key type share one.
void record_writer::comparer(record_writer& w, const void*, const void* shape, std::int32_t id) {
    w.class_header(*static_cast<const record_shape*>(shape), id);
}

void record_writer::dictionary(const record_shape& s, std::int32_t id, const record_shape& comparer_of_key,
                               std::size_t count, std::int32_t version, std::int32_t hash_size, job_fn pairs_fn,
                               const void* context, const void* pairs) {
    class_header(s, id);
    i32(version);
    reference(&comparer, nullptr, &comparer_of_key);
    i32(hash_size);
    // A dictionary that has buckets but no entries still refers to a pairs array; only one with
    // neither leaves the member out, and `s` must then be the shape without pairs.
    if (count != 0 || hash_size != 0) reference(pairs_fn, context, pairs);
}

}  // namespace engine::nrbf
