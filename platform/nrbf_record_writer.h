// The byte side of an MS-NRBF stream as BinaryFormatter writes it, for callers that walk their own
// objects: the serialization header, BinaryFormatter's object ids, the queue of objects to write
// breadth-first, class records (the first full record of a name reused through ClassWithId), strings
// written once, arrays with their runs of nulls. The record shapes are worked out once per process:
// they depend on the types only, never on the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf_graph.h"
#include "platform/nrbf_wire.h"

namespace engine::nrbf {

// Thrown inside a write and turned into the result's message at its edge.
struct write_error {
    std::string message;
};
[[noreturn]] void fail_write(std::string message);

// A class record's description as written: name, members and their types. One object per distinct
// shape in the process, so equal shapes compare by address.
class record_shape {
public:
    struct member_info {
        std::string name;
        wire::binary_type kind = wire::binary_type::primitive;
        primitive_type primitive = primitive_type::int32;
        std::string type_name;  // class and system-class members
        bool operator==(const member_info&) const = default;
    };

    const std::string& name() const { return name_; }
    bool system() const { return system_; }
    bool needs_library() const { return needs_library_; }
    std::size_t name_index() const { return name_index_; }

private:
    friend class record_writer;
    friend class record_reader;
    friend struct shape_registry;
    std::string name_;
    bool system_ = false;
    bool needs_library_ = false;
    std::vector<member_info> members_;
    std::vector<std::uint8_t> tail_;           // the record after its object id, library ids left as 0
    std::vector<std::uint32_t> library_at_;    // where in tail_ the library id goes
    std::size_t name_index_ = 0;               // one number per distinct name in the process
};

// The shapes of a stream whose classes belong to `library`. User classes list their members in the
// serializer's order.
const record_shape& class_shape(std::string_view name, std::span<const member_spec> members, std::string_view library);
const record_shape& enum_shape(const type& e, std::string_view library);
const record_shape& list_shape(const type& element, std::string_view library);
// A dictionary never added to has no KeyValuePairs member.
const record_shape& dictionary_shape(const type& key, const type& mapped, bool with_pairs, std::string_view library);
const record_shape& pair_shape(const type& key, const type& mapped, std::string_view library);
const record_shape& comparer_shape(const type& key, std::string_view library);

// How an array of one element type is announced; one object per element type in the process.
class element_shape {
public:
    const type& element() const { return element_; }

private:
    friend class record_writer;
    friend class record_reader;
    friend struct shape_registry;
    type element_;
    std::string library_;
    std::vector<std::uint8_t> head_;         // BinaryArray: the element's binary type and its extra info
    std::vector<std::uint32_t> library_at_;  // where in head_ the library id goes
    bool needs_library_ = false;
};
const element_shape& element_shape_of(const type& element, std::string_view library);

// List<T> capacity after Add alone: 0, then 4, doubling.
std::int32_t added_capacity(std::size_t count);
// The bucket count .NET's Dictionary reaches when filled by Add alone.
std::int32_t added_hash_size(std::size_t count);

class record_writer {
public:
    // Writes the record of one queued object; `object` and `context` are the caller's.
    using job_fn = void (*)(record_writer& w, const void* context, const void* object, std::int32_t id);

    explicit record_writer(std::string_view library, std::size_t expected_bytes = 64 * 1024);

    // The whole stream: the header, `root` and every object queued while writing, the end record.
    std::vector<std::uint8_t> run(job_fn root_fn, const void* context, const void* root);

    // ---- inside a record ----

    // A class record's start: ClassWithId after the first full record of its name.
    void class_header(const record_shape& s, std::int32_t id);
    // The id of a record written inline (enums, pairs, value types).
    std::int32_t inline_id() { return -next_id(); }

    // A member that refers to an object, known by its address and its writer: queued the first time.
    void reference(job_fn fn, const void* context, const void* object);
    void string(std::string_view s);
    void enum_value(const record_shape& e, std::int64_t number);
    // An enum boxed as an object of its own.
    void enum_record(const record_shape& e, std::int32_t id, std::int64_t number);
    void null() { put(wire::record::object_null); }
    void nulls(std::size_t count);

    void u8(std::uint8_t v) { out_.push_back(v); }
    template <class T>
    void little(T v) {
        std::uint8_t b[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i)
            b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
        raw(b, sizeof b);
    }
    void i32(std::int32_t v) { little(static_cast<std::uint32_t>(v)); }
    void single(float f);
    void double_(double d);
    void date_time(date_ticks t);
    void raw(const void* p, std::size_t n) {
        const auto* bytes = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), bytes, bytes + n);
    }
    void zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
    void counted(std::size_t n);
    void length_prefixed(std::string_view s);
    void put(wire::record r) { u8(static_cast<std::uint8_t>(r)); }

    // Array records: the start; the caller writes the elements.
    void primitive_array(std::int32_t id, std::size_t length, primitive_type p);
    void string_array(std::int32_t id, std::size_t length);
    void object_array(std::int32_t id, std::size_t length);
    // Any other element type (BinaryArray, one dimension).
    void binary_array(std::int32_t id, std::size_t length, const element_shape& e);
    // The array a Dictionary keeps its pairs in.
    void pair_array(std::int32_t id, std::size_t length, const record_shape& pair);

    // List<T> and Dictionary<K,V> records, as .NET writes a collection filled by Add alone or
    // with the given capacity, version and bucket count. `items` and `pairs` are queued under
    // (fn, object) like any reference.
    void list(const record_shape& s, std::int32_t id, const element_shape& element, std::size_t size,
              std::int32_t capacity, std::int32_t version, job_fn items_fn, const void* context, const void* items);
    // `comparer_of_key` is comparer_shape(key), written once per stream.
    void dictionary(const record_shape& s, std::int32_t id, const record_shape& comparer_of_key, std::size_t count,
                    std::int32_t version, std::int32_t hash_size, job_fn pairs_fn, const void* context,
                    const void* pairs);

    // A number from BinaryFormatter's one counter for objects, inline records and the library.
    std::int32_t next_id();

private:
    struct who {
        const void* fn = nullptr;  // the writer, or a marker for strings and the library
        const void* key = nullptr;
        bool operator==(const who&) const = default;
    };
    struct job {
        job_fn fn;
        const void* context;
        const void* object;
        std::int32_t id;
    };
    // Ids by (writer, object): open addressing, grown at half full.
    struct id_slot {
        who w;
        std::int32_t id = 0;
    };
    struct string_slot {
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::int32_t id = 0;
    };

    // An element type's empty array and a key type's comparer: one each per stream.
    static void empty_array(record_writer& w, const void* context, const void* element_shape, std::int32_t id);
    static void comparer(record_writer& w, const void* context, const void* shape, std::int32_t id);

    std::pair<std::int32_t, bool> lookup(who w, std::int32_t& slot);
    std::int32_t& id_of(who w);
    string_slot& string_entry(std::string_view s);
    void ensure_library();
    void patched(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint32_t>& library_at);

    std::string_view library_;
    std::vector<std::uint8_t> out_;
    std::int32_t counter_ = 1;
    who previous_;
    std::int32_t library_id_ = 0;
    std::vector<id_slot> ids_;
    std::size_t id_count_ = 0;
    std::vector<string_slot> strings_;
    std::size_t string_count_ = 0;
    // Per distinct class name: the first full record's id and shape.
    struct name_slot {
        std::int32_t first_id = 0;
        const record_shape* first = nullptr;
    };
    std::vector<name_slot> names_;
    std::vector<job> queue_;
};

}  // namespace engine::nrbf
