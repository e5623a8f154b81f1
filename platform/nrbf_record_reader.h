// The quick way back from bytes: streams laid out exactly as the record writer lays them out, read
// straight into the caller's objects. It is stricter than nrbf::read, never looser: any record,
// shape, order, library, id or value it does not expect — or that the bounded reader would refuse —
// makes it give up (gave_up), and the caller reads the same bytes with nrbf::read, which accepts or
// refuses them and words the message. So the quick way decides nothing on its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nrbf_graph.h"
#include "platform/nrbf_record_writer.h"
#include "platform/nrbf_wire.h"

namespace engine::nrbf {

struct gave_up {};
[[noreturn]] void give_up();

class record_reader : wire::cursor<record_reader> {
    friend class wire::cursor<record_reader>;

public:
    // Fills the object a reference asked for from its record: `code` is the record's first byte,
    // the reader stands at its object id.
    using fill_fn = void (*)(record_reader& r, void* target, std::uint32_t aux, std::uint8_t code);
    // What a reference expects, one static object per expectation. A shared kind may be referenced
    // from many places: when its record comes, `make` makes its one object and `assign` puts it in
    // every slot that referenced it (no make: a record that is only checked, like a comparer). Any
    // other kind is referenced once.
    struct kind {
        fill_fn fill;
        bool shared = false;
        std::shared_ptr<void> (*make)(void*& target) = nullptr;
        void (*assign)(void* slot, const std::shared_ptr<void>& made) = nullptr;
    };

    // The bounds of the bounded reader's defaults, where the quick way gives up.
    static constexpr std::size_t max_string_bytes = std::size_t{1} << 20;
    static constexpr std::size_t max_array_length = std::size_t{1} << 20;

    // max_elements and max_text_bytes bound what the caller's objects may hold in all: elements of
    // lists, arrays and dictionaries, and bytes of text.
    record_reader(std::span<const std::uint8_t> bytes, std::size_t max_elements, std::size_t max_text_bytes);

    // The header; answers the root's id.
    std::int32_t header();
    // The records after the header up to the end record, each filling what a reference asked for.
    // Every reference must have been answered by then.
    void run();

    // ---- values ----
    using cursor::i32;
    using cursor::left;
    using cursor::little;
    using cursor::u8;
    void skip(std::size_t n) {
        need(n);
        p_ += n;
    }
    // A count that must not be negative nor over max_array_length.
    std::uint32_t length();
    date_ticks date_time();
    // The code of the next record in a member or element slot, libraries passed over.
    std::uint8_t slot_code();

    // Counted against the bounds of the caller's objects.
    void elements(std::size_t n) {
        if (n > elements_left_) give_up();
        elements_left_ -= n;
    }
    void text_bytes(std::size_t n) {
        if (n > text_left_) give_up();
        text_left_ -= n;
    }

    // ---- strings ----
    // After the ObjectString code: a new string.
    std::string_view new_string();
    // After the MemberReference code: a string met earlier.
    std::string_view string_reference();

    // ---- class records ----
    // A class record of shape s (full, or ClassWithId after the first of s), after its code. An inline
    // record (enum values, pairs) brings an id of its own; a top-level record's id was checked by run().
    void class_record(const record_shape& s, std::uint8_t code, bool inline_record);
    // One of two shapes of a name (a dictionary with and without pairs): answers which.
    const record_shape& class_record(const record_shape& a, const record_shape& b, std::uint8_t code);

    // ---- top-level array records from their code; they answer the length ----
    std::uint32_t primitive_array(std::uint8_t code, primitive_type p);
    std::uint32_t string_array(std::uint8_t code);
    std::uint32_t binary_array(std::uint8_t code, const element_shape& e);
    std::uint32_t pair_array(std::uint8_t code, const record_shape& pair);

    // ---- references: the id after a MemberReference code ----
    // An object that one slot holds (a list, a dictionary, a record by value).
    void reference(std::int32_t id, const kind& k, void* target, std::uint32_t aux = 0);
    // A shared object (a record or array behind a shared_ptr, or a record that is only checked): its
    // one object goes into `slot` once made, which is when its record comes. A slot stays put until then.
    void shared_reference(std::int32_t id, const kind& k, void* slot = nullptr);

    // Called once all records are read, in the order they were asked for (dictionaries move their
    // entries in once the objects the entries hold are complete).
    void at_end(void (*fn)(void* state), std::shared_ptr<void> state);

private:
    enum class state : std::uint8_t { unseen, waiting, read, string, inline_record };
    struct entry {
        const kind* k = nullptr;
        void* target = nullptr;  // string: its text
        std::uint32_t aux = 0;   // string: its length; shared: the first slot waiting, plus one
        std::uint32_t holder = 0;  // shared: its object's place in holders_, plus one
        state s = state::unseen;
    };

    void need(std::size_t n) const {
        if (left() < n) give_up();
    }
    std::string_view text();
    void library();
    bool known_library(std::int32_t id) const;
    entry& at(std::int32_t id);
    void claim(std::int32_t id);
    void made(entry& e);
    bool matches(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint32_t>& library_at);
    void described(std::int32_t id, const record_shape& s);
    const record_shape* description(std::int32_t id, const record_shape& s) const;
    bool matches_text(std::string_view s);
    std::uint32_t binary_array_start(std::uint8_t code);

    std::size_t id_bound_;  // ids past this are left to the bounded reader
    std::vector<entry> entries_;            // by positive id
    std::vector<std::uint64_t> negative_;   // bits of the negative ids taken
    std::vector<std::shared_ptr<void>> holders_;
    struct waiting_slot {
        void* slot;
        std::uint32_t next;  // plus one; 0 ends the chain
    };
    std::vector<waiting_slot> slots_;
    std::size_t waiting_ = 0;
    std::size_t elements_left_, text_left_;
    std::vector<std::int32_t> libraries_;
    std::vector<std::pair<std::int32_t, const record_shape*>> described_;  // by name index
    std::vector<std::pair<void (*)(void*), std::shared_ptr<void>>> at_end_;
};

}  // namespace engine::nrbf
