// The JSON text form of a record: its fields, in table order, written and read back generically.
// Used for deep copies as a fall-back and for human-readable dumps.
#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/date_time.h"
#include "platform/reflection.h"

namespace engine {

using json = nlohmann::ordered_json;

// Turns values into JSON and back by picking a branch from the type at compile time and recursing
// through pointees, elements and fields down to plain values. to_json_form and from_json_form are
// the entries to detail::write and detail::read, whose branches mirror each other, so a new kind
// of type needs a branch in both. Reading fills the output in place, so an exception can leave it
// partly changed.
template <class T>
json to_json_form(const T& value);
template <class T>
void from_json_form(const json& in, T& out);

namespace detail {

template <class T>
json write(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        // Stored as the number, so renumbering the enumerators changes what older text means.
        return static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_same_v<T, date_time>) {
        return json{{"ticks", v.ticks()}, {"kind", static_cast<int>(v.kind())}};
    } else if constexpr (is_shared_ptr<T>::value) {
        // Sharing is not kept: two pointers to one object are written twice and read back as two
        // objects. The pointers must form no cycle, or the recursion would not end.
        return v ? write(*v) : json(nullptr);
    } else if constexpr (is_vector<T>::value) {
        json a = json::array();
        for (const auto& e : v) a.push_back(write(e));
        return a;
    } else if constexpr (is_ordered_map<T>::value) {
        // An array of pairs allows keys that are not strings and keeps the map's order: 3 mapped
        // to 7 becomes one entry with key 3 and value 7.
        json a = json::array();
        for (const auto& [k, e] : v) a.push_back(json{{"key", write(k)}, {"value", write(e)}});
        return a;
    } else {
        static_assert(reflected<T>, "no JSON form for this type");
        json o = json::object();
        for_each_field<T>([&](const auto& f) { o[std::string(f.name)] = write(v.*(f.pointer)); });
        return o;
    }
}

template <class T>
void read(const json& in, T& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        out = in.get<T>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(in.get<std::underlying_type_t<T>>());
    } else if constexpr (std::is_same_v<T, date_time>) {
        out = date_time(in.at("ticks").get<std::int64_t>(), static_cast<date_kind>(in.at("kind").get<int>()));
    } else if constexpr (is_shared_ptr<T>::value) {
        if (in.is_null()) {
            out.reset();
        } else {
            // A fresh object, so other holders of the old pointee do not see it change.
            out = std::make_shared<typename T::element_type>();
            read(in, *out);
        }
    } else if constexpr (is_vector<T>::value) {
        out.clear();
        for (const auto& e : in) read(e, out.emplace_back());
    } else if constexpr (is_ordered_map<T>::value) {
        out = T{};
        for (const auto& e : in) {
            typename T::key_type k{};
            read(e.at("key"), k);
            read(e.at("value"), out[k]);
        }
    } else {
        for_each_field<T>([&](const auto& f) {
            // A field missing from the text keeps the value it had in out, and names the type does
            // not have are ignored.
            if (auto it = in.find(std::string(f.name)); it != in.end()) read(*it, out.*(f.pointer));
        });
    }
}

}  // namespace detail

template <class T>
json to_json_form(const T& value) {
    return detail::write(value);
}

// Throws nlohmann::json::exception when the text does not fit the type.
template <class T>
void from_json_form(const json& in, T& out) {
    detail::read(in, out);
}

}  // namespace engine
