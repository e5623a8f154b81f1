// The quick reader of the record writer's streams. It keeps no record of its own: each record fills
// the object a reference asked for, so it needs a table by id and little else.
#include "platform/nrbf_record_reader.h"

#include <algorithm>
#include <cstring>

namespace engine::nrbf {

using wire::record;

void give_up() { throw gave_up{}; }

namespace {

constexpr std::uint8_t code_of(record r) { return static_cast<std::uint8_t>(r); }

// Streams this size or larger are over the bounded reader's limit.
constexpr std::size_t too_large = std::size_t{1} << 31;

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (i + 8 <= s.size()) {
            std::uint64_t eight;
            std::memcpy(&eight, s.data() + i, 8);
            if ((eight & 0x8080'8080'8080'8080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t n = wire::utf8_sequence(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace

// Every id the writer hands out costs the stream at least five bytes (a reference, a string, a
// record's header or the library), so an id past a quarter of the stream's size is not its. Saves
// have a few thousand ids; a stream of more is left to the bounded reader, which keeps the tables
// here small whatever a stream claims.
constexpr std::size_t most_ids = std::size_t{1} << 16;

record_reader::record_reader(std::span<const std::uint8_t> bytes, std::size_t max_elements,
                             std::size_t max_text_bytes)
    : cursor(bytes),
      id_bound_(std::min(bytes.size() / 4 + 64, most_ids)),
      elements_left_(max_elements),
      text_left_(max_text_bytes) {
    if (bytes.size() >= too_large) give_up();
    // Room for the ids of a usual save; a stream that names more grows the table as it goes.
    entries_.resize(std::min<std::size_t>({id_bound_ + 1, bytes.size() / 32 + 16, 4096}));
}

std::int32_t record_reader::header() {
    if (u8() != code_of(record::header)) give_up();
    const std::int32_t root = i32();
    i32();  // header id
    const std::int32_t major = i32(), minor = i32();
    if (major != wire::major_version || minor != wire::minor_version) give_up();
    return root;
}

void record_reader::run() {
    for (;;) {
        const std::uint8_t code = u8();
        if (code == code_of(record::message_end)) break;
        if (code == code_of(record::binary_library)) {
            library();
            continue;
        }
        need(4);
        entry& e = at(wire::load_little<std::int32_t>(p_));  // looked at, left for the record's own reading
        if (e.s != state::waiting) give_up();
        e.s = state::read;
        --waiting_;
        if (e.k->make) made(e);
        const entry asked = e;  // filling may grow the table
        asked.k->fill(*this, asked.target, asked.aux, code);
    }
    if (waiting_ != 0) give_up();
    // Innermost first: a dictionary inside another's entry moves in before that entry moves.
    for (auto it = at_end_.rbegin(); it != at_end_.rend(); ++it) it->first(it->second.get());
}

std::uint32_t record_reader::length() {
    const std::int32_t n = i32();
    if (n < 0 || static_cast<std::size_t>(n) > max_array_length) give_up();
    return static_cast<std::uint32_t>(n);
}

date_ticks record_reader::date_time() {
    const std::uint64_t raw = little<std::uint64_t>();
    const auto ticks = static_cast<std::int64_t>(raw & ((std::uint64_t{1} << wire::date_kind_shift) - 1));
    if (ticks > max_date_ticks) give_up();
    const auto bits = raw >> wire::date_kind_shift;
    // Kind 3 is a local time in the ambiguous hour of a DST change: still local.
    return {ticks, bits == 0 ? time_kind::unspecified : bits == 1 ? time_kind::utc : time_kind::local};
}

std::uint8_t record_reader::slot_code() {
    for (;;) {
        const std::uint8_t code = u8();
        if (code != code_of(record::binary_library)) return code;
        library();
    }
}

std::string_view record_reader::text() {
    std::uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = u8();
        if (shift == 28 && b > 0x07) give_up();
        n |= std::uint32_t{b & 0x7Fu} << shift;
        if (!(b & 0x80)) break;
    }
    if (n > max_string_bytes) give_up();
    need(n);
    const std::string_view s(reinterpret_cast<const char*>(p_), n);
    if (!valid_utf8(s)) give_up();
    p_ += n;
    return s;
}

// The stream's next string is s, in the writer's encoding of its length; known text needs no check.
bool record_reader::matches_text(std::string_view s) {
    std::uint8_t prefix[5];
    std::size_t n = 0;
    for (auto left = static_cast<std::uint32_t>(s.size());; left >>= 7) {
        prefix[n++] = static_cast<std::uint8_t>((left & 0x7F) | (left >= 0x80 ? 0x80 : 0));
        if (left < 0x80) break;
    }
    if (static_cast<std::size_t>(end_ - p_) < n + s.size() || std::memcmp(p_, prefix, n) != 0 ||
        std::memcmp(p_ + n, s.data(), s.size()) != 0)
        return false;
    p_ += n + s.size();
    return true;
}

std::string_view record_reader::new_string() {
    const std::int32_t id = i32();
    entry& e = at(id);
    if (e.s != state::unseen) give_up();
    const std::string_view s = text();
    e.s = state::string;
    e.target = const_cast<char*>(s.data());
    e.aux = static_cast<std::uint32_t>(s.size());
    return s;
}

std::string_view record_reader::string_reference() {
    const entry& e = at(i32());
    if (e.s != state::string) give_up();
    return {static_cast<const char*>(e.target), e.aux};
}

void record_reader::library() {
    const std::int32_t id = i32();
    text();
    if (known_library(id) || libraries_.size() >= 16) give_up();
    libraries_.push_back(id);
}

bool record_reader::known_library(std::int32_t id) const {
    return std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end();
}

record_reader::entry& record_reader::at(std::int32_t id) {
    if (id <= 0 || static_cast<std::size_t>(id) > id_bound_) give_up();
    const auto i = static_cast<std::size_t>(id);
    if (i >= entries_.size()) entries_.resize(std::min(std::max(i + 1, 2 * entries_.size()), id_bound_ + 1));
    return entries_[i];
}

// An inline record's id: taken once in the whole stream.
void record_reader::claim(std::int32_t id) {
    if (id > 0) {
        entry& e = at(id);
        if (e.s != state::unseen) give_up();
        e.s = state::inline_record;
        return;
    }
    const std::int64_t n = -static_cast<std::int64_t>(id);
    if (n == 0 || static_cast<std::size_t>(n) > id_bound_) give_up();
    const auto word = static_cast<std::size_t>(n / 64);
    const std::uint64_t bit = std::uint64_t{1} << (n % 64);
    if (word >= negative_.size()) negative_.resize(std::min(std::max(word + 1, 2 * negative_.size()), id_bound_ / 64 + 1));
    if (negative_[word] & bit) give_up();
    negative_[word] |= bit;
}

// The bytes as they stand, but for the library ids, which must name a library of the stream.
bool record_reader::matches(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint32_t>& library_at) {
    if (static_cast<std::size_t>(end_ - p_) < bytes.size()) return false;
    std::size_t from = 0;
    for (const std::uint32_t at : library_at) {
        if (std::memcmp(p_ + from, bytes.data() + from, at - from) != 0) return false;
        if (!known_library(wire::load_little<std::int32_t>(p_ + at))) return false;
        from = at + 4;
    }
    if (std::memcmp(p_ + from, bytes.data() + from, bytes.size() - from) != 0) return false;
    p_ += bytes.size();
    return true;
}

// The first full record of each name, which the writer's ClassWithId records point back to.
void record_reader::described(std::int32_t id, const record_shape& s) {
    if (s.name_index() >= described_.size()) described_.resize(s.name_index() + 1);
    if (!described_[s.name_index()].second) described_[s.name_index()] = {id, &s};
}

const record_shape* record_reader::description(std::int32_t id, const record_shape& s) const {
    if (s.name_index() >= described_.size()) return nullptr;
    const auto& [first, shape] = described_[s.name_index()];
    return first == id ? shape : nullptr;
}

void record_reader::class_record(const record_shape& s, std::uint8_t code, bool inline_record) {
    const std::int32_t id = i32();
    if (inline_record) claim(id);
    if (code == code_of(record::class_with_id)) {
        if (description(i32(), s) != &s) give_up();
        return;
    }
    const record full = s.system() ? record::system_class_with_members_and_types : record::class_with_members_and_types;
    if (code != code_of(full) || !matches(s.tail_, s.library_at_)) give_up();
    described(id, s);
}

const record_shape& record_reader::class_record(const record_shape& a, const record_shape& b, std::uint8_t code) {
    const std::int32_t id = i32();
    if (code == code_of(record::class_with_id)) {
        const record_shape* s = description(i32(), a);
        if (s != &a && s != &b) give_up();
        return *s;
    }
    const record full = a.system() ? record::system_class_with_members_and_types : record::class_with_members_and_types;
    if (code != code_of(full) || a.system() != b.system()) give_up();
    const record_shape& s = matches(a.tail_, a.library_at_) ? a : matches(b.tail_, b.library_at_) ? b : (give_up(), a);
    described(id, s);
    return s;
}

std::uint32_t record_reader::primitive_array(std::uint8_t code, primitive_type p) {
    if (code != code_of(record::array_single_primitive)) give_up();
    i32();  // the id, checked by run()
    const std::uint32_t n = length();
    if (u8() != static_cast<std::uint8_t>(p)) give_up();
    return n;
}

std::uint32_t record_reader::string_array(std::uint8_t code) {
    if (code != code_of(record::array_single_string)) give_up();
    i32();
    return length();
}

std::uint32_t record_reader::binary_array_start(std::uint8_t code) {
    if (code != code_of(record::binary_array)) give_up();
    i32();
    if (u8() != 0 || i32() != 1) give_up();  // single, one dimension
    return length();
}

std::uint32_t record_reader::binary_array(std::uint8_t code, const element_shape& e) {
    const std::uint32_t n = binary_array_start(code);
    if (!matches(e.head_, e.library_at_)) give_up();
    return n;
}

std::uint32_t record_reader::pair_array(std::uint8_t code, const record_shape& pair) {
    const std::uint32_t n = binary_array_start(code);
    if (u8() != static_cast<std::uint8_t>(wire::binary_type::system_class) || !matches_text(pair.name())) give_up();
    return n;
}

void record_reader::reference(std::int32_t id, const kind& k, void* target, std::uint32_t aux) {
    entry& e = at(id);
    if (e.s != state::unseen) give_up();
    e = {&k, target, aux, 0, state::waiting};
    ++waiting_;
}

void record_reader::shared_reference(std::int32_t id, const kind& k, void* slot) {
    entry& e = at(id);
    if (e.s == state::unseen) {
        e.k = &k;
        e.s = state::waiting;
        ++waiting_;
    } else if ((e.s != state::waiting && e.s != state::read) || e.k != &k || !k.shared) {
        give_up();
    }
    if (!slot || !k.make) return;
    if (e.s == state::read) return k.assign(slot, holders_[e.holder - 1]);
    slots_.push_back({slot, e.aux});
    e.aux = static_cast<std::uint32_t>(slots_.size());
}

// A shared object made as its record comes, and put in the slots that wait for it.
void record_reader::made(entry& e) {
    holders_.push_back(e.k->make(e.target));
    e.holder = static_cast<std::uint32_t>(holders_.size());
    for (std::uint32_t at = e.aux; at != 0; at = slots_[at - 1].next) e.k->assign(slots_[at - 1].slot, holders_.back());
    e.aux = 0;
}

void record_reader::at_end(void (*fn)(void* state), std::shared_ptr<void> state) {
    at_end_.emplace_back(fn, std::move(state));
}

}  // namespace engine::nrbf
