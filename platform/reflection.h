// Field tables: a record class lists its public fields once, in declaration order, as
//     static constexpr auto fields = std::tuple{engine::field("名称", &T::名称), ...};
// and every generic service (text assignment by name, the JSON form, deep copies, the binary save
// format) walks that table instead of hand-written code per class.
#pragma once
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/ordered_map.h"

namespace engine {

template <class Class, class Member>
struct field_info {
    using class_type = Class;
    using member_type = Member;
    std::string_view name;
    Member Class::*pointer;
};

template <class Class, class Member>
constexpr field_info<Class, Member> field(std::string_view name, Member Class::*pointer) {
    return {name, pointer};
}

template <class T>
concept reflected = requires {
    T::fields;
    { T::type_name } -> std::convertible_to<std::string_view>;
};

// Calls f(info) for each field of T, in table order.
template <reflected T, class F>
constexpr void for_each_field(F&& f) {
    std::apply([&](const auto&... info) { (f(info), ...); }, T::fields);
}

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};

template <class T>
struct is_shared_ptr : std::false_type {};
template <class T>
struct is_shared_ptr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct is_ordered_map : std::false_type {};
template <class K, class V, class H, class E>
struct is_ordered_map<ordered_map<K, V, H, E>> : std::true_type {};

}  // namespace engine
