// The game's records in the binary save format (MS-NRBF, as .NET's BinaryFormatter writes it). Any
// record with a field table maps onto the object graph generically: fields become members under
// their own names (a derived class's own fields first, then its base's, as .NET lists them), a
// std::vector becomes a List<T>, a shared vector an array T[], an ordered_map a Dictionary<K,V>, and
// a record held by shared_ptr one object written once however often it is referenced, read back as
// one shared record. Reading builds only the classes reachable from the record asked for.
#pragma once
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/date_time.h"
#include "platform/nrbf_graph.h"
#include "platform/nrbf_reader.h"
#include "platform/nrbf_record_reader.h"
#include "platform/nrbf_record_writer.h"
#include "platform/nrbf_type_names.h"
#include "platform/nrbf_writer.h"
#include "platform/ordered_map.h"
#include "platform/reflection.h"

namespace 存档格式 {

namespace 细节 {

// The T of a function signature as the compiler spells it: "... [with T = 名; ...]" or "... [T = 名]".
constexpr std::string_view 签名中的类型(std::string_view 签名) {
#if defined(__clang__)
    constexpr std::string_view 前缀 = "[T = ";
#else
    constexpr std::string_view 前缀 = "[with T = ";
#endif
    const auto 起 = 签名.find(前缀) + 前缀.size();
    return 签名.substr(起, 签名.find_first_of(";]", 起) - 起);
}

}  // namespace 细节

// A type's name as the compiler spells it ("词条类型"); enums are named like this in the stream.
template <class T>
std::string_view 编译器类型名() {
    static const std::string_view 名 = 细节::签名中的类型(__PRETTY_FUNCTION__);
    return 名;
}

namespace 细节 {

template <class T>
inline constexpr bool 是基本值 =
    std::is_same_v<T, bool> || std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::uint8_t> ||
    std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::int32_t> ||
    std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double>;

template <class T>
struct 是共享数组 : std::false_type {};
template <class E, class A>
struct 是共享数组<std::shared_ptr<std::vector<E, A>>> : std::true_type {};

template <class T>
constexpr bool 是整数枚举() {
    if constexpr (std::is_enum_v<T>) return std::is_same_v<std::underlying_type_t<T>, std::int32_t>;
    else return false;
}

template <class T>
constexpr bool 可映射();

template <class R>
constexpr bool 字段可映射() {
    return std::apply(
        [](const auto&... 字段) {
            return (可映射<typename std::remove_cvref_t<decltype(字段)>::member_type>() && ...);
        },
        R::fields);
}

template <class R>
constexpr bool 是可映射记录() {
    if constexpr (engine::reflected<R>) return 字段可映射<R>();
    else return false;
}

template <class K>
constexpr bool 可作键() {
    return (是基本值<K> && !std::is_same_v<K, bool> && !std::is_floating_point_v<K>) ||
           std::is_same_v<K, std::string> || 是整数枚举<K>();
}

template <class T>
constexpr bool 可映射() {
    if constexpr (是基本值<T> || std::is_same_v<T, std::string> || std::is_same_v<T, engine::date_time>) {
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        return 是整数枚举<T>();
    } else if constexpr (是共享数组<T>::value) {
        return 可映射<typename T::element_type::value_type>();
    } else if constexpr (engine::is_shared_ptr<T>::value) {
        return 是可映射记录<typename T::element_type>();
    } else if constexpr (engine::is_vector<T>::value) {
        return 可映射<typename T::value_type>();
    } else if constexpr (engine::is_ordered_map<T>::value) {
        return 可作键<typename T::key_type>() && 可映射<typename T::mapped_type>();
    } else {
        return 是可映射记录<T>();
    }
}

}  // namespace 细节

// A record the format can write and read: a field table whose every field maps.
template <class T>
concept 可存档 = 细节::是可映射记录<T>();

struct 写入结果 {
    std::vector<std::uint8_t> 字节;
    std::string 错误;  // empty on success
    bool 成功() const { return 错误.empty(); }
};

// Limits of what one read may build beyond the stream's own bounds: a by-value member referenced from
// many places is copied for each, so copies are counted too.
inline constexpr std::size_t 最多元素 = std::size_t{1} << 20;
inline constexpr std::size_t 最多文本字节 = std::size_t{1} << 26;

namespace 细节 {

using engine::nrbf::node_id;
using engine::nrbf::value;

template <class T>
engine::nrbf::type 生成声明类型();

// The .NET type a C++ field is declared as; one instance per C++ type, so its address tells types apart.
template <class T>
const engine::nrbf::type& 声明类型() {
    static const engine::nrbf::type 类型 = 生成声明类型<T>();
    return 类型;
}

template <class T>
engine::nrbf::type 生成声明类型() {
    using engine::nrbf::primitive_type;
    using engine::nrbf::type;
    if constexpr (std::is_same_v<T, bool>) return type::of(primitive_type::boolean);
    else if constexpr (std::is_same_v<T, std::int8_t>) return type::of(primitive_type::sbyte);
    else if constexpr (std::is_same_v<T, std::uint8_t>) return type::of(primitive_type::byte);
    else if constexpr (std::is_same_v<T, std::int16_t>) return type::of(primitive_type::int16);
    else if constexpr (std::is_same_v<T, std::uint16_t>) return type::of(primitive_type::uint16);
    else if constexpr (std::is_same_v<T, std::int32_t>) return type::of(primitive_type::int32);
    else if constexpr (std::is_same_v<T, std::uint32_t>) return type::of(primitive_type::uint32);
    else if constexpr (std::is_same_v<T, std::int64_t>) return type::of(primitive_type::int64);
    else if constexpr (std::is_same_v<T, std::uint64_t>) return type::of(primitive_type::uint64);
    else if constexpr (std::is_same_v<T, float>) return type::of(primitive_type::single);
    else if constexpr (std::is_same_v<T, double>) return type::of(primitive_type::double_);
    else if constexpr (std::is_same_v<T, std::string>) return type::string();
    else if constexpr (std::is_same_v<T, engine::date_time>) return type::of(primitive_type::date_time);
    else if constexpr (std::is_enum_v<T>) return type::user_enum(std::string(编译器类型名<T>()));
    else if constexpr (是共享数组<T>::value) return type::array_of(声明类型<typename T::element_type::value_type>());
    else if constexpr (engine::is_shared_ptr<T>::value) return type::user_class(std::string(T::element_type::type_name));
    else if constexpr (engine::is_vector<T>::value) return type::list_of(声明类型<typename T::value_type>());
    else if constexpr (engine::is_ordered_map<T>::value)
        return type::dictionary_of(声明类型<typename T::key_type>(), 声明类型<typename T::mapped_type>());
    else return type::user_class(std::string(T::type_name));
}

// The classes and enums reachable from T, by name: the reader's allow-list.
struct 类型清单 {
    std::vector<std::string> 类;
    std::vector<std::string> 枚举;
};

void 加入(std::vector<std::string>& 名单, std::string_view 名);
bool 含有(const std::vector<std::string>& 名单, std::string_view 名);

template <class T>
void 收集(类型清单& 清单);

template <class R>
void 收集记录(类型清单& 清单) {
    if (含有(清单.类, R::type_name)) return;
    加入(清单.类, R::type_name);
    engine::for_each_field<R>(
        [&](const auto& 字段) { 收集<typename std::remove_cvref_t<decltype(字段)>::member_type>(清单); });
}

template <class T>
void 收集(类型清单& 清单) {
    if constexpr (std::is_enum_v<T>) {
        加入(清单.枚举, 编译器类型名<T>());
    } else if constexpr (是共享数组<T>::value) {
        收集<typename T::element_type::value_type>(清单);
    } else if constexpr (engine::is_shared_ptr<T>::value) {
        收集记录<typename T::element_type>(清单);
    } else if constexpr (engine::is_vector<T>::value) {
        收集<typename T::value_type>(清单);
    } else if constexpr (engine::is_ordered_map<T>::value) {
        收集<typename T::key_type>(清单);
        收集<typename T::mapped_type>(清单);
    } else if constexpr (engine::reflected<T>) {
        收集记录<T>(清单);
    }
}

// For each field of R, its position among the members as .NET lists them: the fields of the most
// derived class first, then each base's, each group in declaration order.
template <class R>
const std::vector<std::size_t>& 成员位置() {
    static const std::vector<std::size_t> 位置 = [] {
        std::vector<const std::type_info*> 所属;
        engine::for_each_field<R>([&](const auto& 字段) {
            所属.push_back(&typeid(typename std::remove_cvref_t<decltype(字段)>::class_type));
        });
        std::vector<std::size_t> 组(所属.size());
        for (std::size_t i = 1; i < 所属.size(); ++i) 组[i] = 组[i - 1] + (*所属[i] != *所属[i - 1] ? 1 : 0);
        std::vector<std::size_t> 结果(所属.size());
        std::size_t 下一个 = 0;
        for (std::size_t g = 所属.empty() ? 0 : 组.back() + 1; g-- > 0;)
            for (std::size_t i = 0; i < 所属.size(); ++i)
                if (组[i] == g) 结果[i] = 下一个++;
        return 结果;
    }();
    return 位置;
}

template <class R>
std::vector<engine::nrbf::member_spec> 成员说明() {
    std::vector<engine::nrbf::member_spec> 说明(std::tuple_size_v<std::remove_cvref_t<decltype(R::fields)>>);
    std::size_t i = 0;
    engine::for_each_field<R>([&](const auto& 字段) {
        using 成员 = typename std::remove_cvref_t<decltype(字段)>::member_type;
        说明[成员位置<R>()[i++]] = {std::string(字段.name), 声明类型<成员>()};
    });
    return 说明;
}

// Builds the object graph of one record.
class 图写入器 {
public:
    engine::nrbf::graph 图;

    template <class R>
    node_id 写记录(const R& 记录) {
        std::vector<value> 值们(std::tuple_size_v<std::remove_cvref_t<decltype(R::fields)>>);
        std::size_t i = 0;
        engine::for_each_field<R>([&](const auto& 字段) { 值们[成员位置<R>()[i++]] = 值(记录.*(字段.pointer)); });
        return 图.add_object(布局<R>(), std::move(值们));
    }

private:
    // A shared object is known by its address and its C++ type.
    struct 身份 {
        const void* 地址;
        const engine::nrbf::type* 类型;
        friend bool operator==(const 身份&, const 身份&) = default;
    };
    struct 身份哈希 {
        std::size_t operator()(const 身份& k) const {
            return std::hash<const void*>()(k.地址) ^ (std::hash<const void*>()(k.类型) << 1);
        }
    };

    template <class R>
    const engine::nrbf::class_layout& 布局() {
        const auto 已有 = 布局表.find(R::type_name);
        if (已有 != 布局表.end()) return *已有->second;
        const auto& 新 = 图.define_class(std::string(R::type_name), 成员说明<R>());
        布局表.emplace(R::type_name, &新);
        return 新;
    }

    // The graph's own copy of a declared type, found once per type: the graph's own lookup compares
    // whole types.
    template <class T>
    const engine::nrbf::type& 驻留() {
        const engine::nrbf::type* 键 = &声明类型<T>();
        for (const auto& [静态, 图中] : 驻留表)
            if (静态 == 键) return *图中;
        const engine::nrbf::type& 图中 = 图.intern(*键);
        驻留表.emplace_back(键, &图中);
        return 图中;
    }

    template <class T>
    value 值(const T& 成员) {
        if constexpr (是基本值<T>) {
            return value(成员);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return 图.text(成员);
        } else if constexpr (std::is_same_v<T, engine::date_time>) {
            return value(engine::nrbf::date_ticks{成员.ticks(), static_cast<engine::nrbf::time_kind>(成员.kind())});
        } else if constexpr (std::is_enum_v<T>) {
            return 图.enumeration(驻留<T>(), static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(成员)));
        } else if constexpr (是共享数组<T>::value) {
            if (!成员) return {};
            const 身份 键{成员.get(), &声明类型<T>()};
            if (const auto 已写 = 已写对象.find(键); 已写 != 已写对象.end()) return 已写->second;
            const node_id 节点 = 图.add_array(驻留<typename T::element_type::value_type>(), 各项(*成员));
            已写对象.emplace(键, 节点);
            return 节点;
        } else if constexpr (engine::is_shared_ptr<T>::value) {
            if (!成员) return {};
            const 身份 键{成员.get(), &声明类型<T>()};
            if (const auto 已写 = 已写对象.find(键); 已写 != 已写对象.end()) return 已写->second;
            // Records cannot hold themselves (no record type reaches its own), so a record is
            // complete before anything else can refer to it.
            const node_id 节点 = 写记录(*成员);
            已写对象.emplace(键, 节点);
            return 节点;
        } else if constexpr (engine::is_vector<T>::value) {
            return 图.add_list(驻留<typename T::value_type>(), 各项(成员));
        } else if constexpr (engine::is_ordered_map<T>::value) {
            std::vector<std::pair<value, value>> 条目;
            条目.reserve(成员.size());
            for (const auto& [键, 项] : 成员) 条目.emplace_back(值(键), 值(项));
            return 图.add_dictionary(驻留<typename T::key_type>(), 驻留<typename T::mapped_type>(), std::move(条目));
        } else {
            return 写记录(成员);
        }
    }

    template <class V>
    std::vector<value> 各项(const V& 容器) {
        std::vector<value> 结果;
        结果.reserve(容器.size());
        for (const auto& 项 : 容器) 结果.push_back(值(static_cast<const typename V::value_type&>(项)));
        return 结果;
    }

    std::unordered_map<身份, node_id, 身份哈希> 已写对象;
    std::unordered_map<std::string_view, const engine::nrbf::class_layout*> 布局表;
    std::vector<std::pair<const engine::nrbf::type*, const engine::nrbf::type*>> 驻留表;
};

// Writes a record and everything it reaches straight to bytes, as the graph of 图写入器 would be
// written: each record type's shape and .NET names are worked out once per process.
namespace 直写 {

using engine::nrbf::record_shape;
using engine::nrbf::record_writer;
inline constexpr std::string_view 库 = engine::nrbf::default_library;

template <class R>
const record_shape& 记录形状() {
    static const record_shape& 形状 = engine::nrbf::class_shape(R::type_name, 成员说明<R>(), 库);
    return 形状;
}

template <class E>
const record_shape& 枚举形状() {
    static const record_shape& 形状 = engine::nrbf::enum_shape(声明类型<E>(), 库);
    return 形状;
}

template <class E>
const engine::nrbf::element_shape& 元素形状() {
    static const engine::nrbf::element_shape& 形状 = engine::nrbf::element_shape_of(声明类型<E>(), 库);
    return 形状;
}

template <class E>
const record_shape& 列表形状() {
    static const record_shape& 形状 = engine::nrbf::list_shape(声明类型<E>(), 库);
    return 形状;
}

template <class M, bool 有条目>
const record_shape& 字典形状() {
    static const record_shape& 形状 = engine::nrbf::dictionary_shape(
        声明类型<typename M::key_type>(), 声明类型<typename M::mapped_type>(), 有条目, 库);
    return 形状;
}

template <class M>
const record_shape& 条目形状() {
    static const record_shape& 形状 =
        engine::nrbf::pair_shape(声明类型<typename M::key_type>(), 声明类型<typename M::mapped_type>(), 库);
    return 形状;
}

template <class K>
const record_shape& 比较器形状() {
    static const record_shape& 形状 = engine::nrbf::comparer_shape(声明类型<K>(), 库);
    return 形状;
}

template <class T>
void 写值(record_writer& w, const T& 成员);

template <class R, std::size_t I>
void 写字段(record_writer& w, const R& 记录) {
    写值(w, 记录.*(std::get<I>(R::fields).pointer));
}

// R's fields in the order its class record lists them.
template <class R>
const auto& 字段写法() {
    constexpr std::size_t 个数 = std::tuple_size_v<std::remove_cvref_t<decltype(R::fields)>>;
    using 写法 = void (*)(record_writer&, const R&);
    static const std::array<写法, 个数> 表 = []<std::size_t... I>(std::index_sequence<I...>) {
        std::array<写法, 个数> t{};
        ((t[成员位置<R>()[I]] = &写字段<R, I>), ...);
        return t;
    }(std::make_index_sequence<个数>{});
    return 表;
}

template <class R>
void 记录任务(record_writer& w, const void*, const void* 对象, std::int32_t id) {
    const R& 记录 = *static_cast<const R*>(对象);
    w.class_header(记录形状<R>(), id);
    for (const auto 写 : 字段写法<R>()) 写(w, 记录);
}

template <class E>
bool 是空(const E& 项) {
    if constexpr (engine::is_shared_ptr<E>::value) return !项;
    else return false;
}

// The elements of an array record `length` long: past the vector's end, padding (zero, enum 0, or null).
template <class E>
void 写数组(record_writer& w, const std::vector<E>& 项们, std::size_t 长度, std::int32_t id) {
    const std::size_t 填充 = 长度 - 项们.size();
    if constexpr (是基本值<E> || std::is_same_v<E, engine::date_time>) {
        const engine::nrbf::primitive_type p = 声明类型<E>().primitive();
        w.primitive_array(id, 长度, p);
        if constexpr (std::endian::native == std::endian::little && std::is_arithmetic_v<E> && !std::is_same_v<E, bool>)
            w.raw(项们.data(), 项们.size() * sizeof(E));
        else
            for (const E& 项 : 项们) 写值(w, 项);
        w.zeros(填充 * engine::nrbf::wire::fixed_size(p));
    } else if constexpr (std::is_enum_v<E>) {
        w.binary_array(id, 长度, 元素形状<E>());
        for (const E& 项 : 项们) 写值(w, 项);
        for (std::size_t i = 0; i < 填充; ++i) w.enum_value(枚举形状<E>(), 0);
    } else {
        if constexpr (std::is_same_v<E, std::string>) w.string_array(id, 长度);
        else w.binary_array(id, 长度, 元素形状<E>());
        std::size_t i = 0;
        while (i < 长度) {
            if (i < 项们.size() && !是空(项们[i])) {
                写值(w, 项们[i++]);
                continue;
            }
            std::size_t j = i;
            while (j < 长度 && (j >= 项们.size() || 是空(项们[j]))) ++j;
            w.nulls(j - i);
            i = j;
        }
    }
}

template <class E>
void 数组任务(record_writer& w, const void*, const void* 对象, std::int32_t id) {
    const auto& 项们 = *static_cast<const std::vector<E>*>(对象);
    写数组(w, 项们, 项们.size(), id);
}

template <class E>
void 列表项任务(record_writer& w, const void*, const void* 对象, std::int32_t id) {
    const auto& 项们 = *static_cast<const std::vector<E>*>(对象);
    写数组(w, 项们, static_cast<std::size_t>(engine::nrbf::added_capacity(项们.size())), id);
}

template <class E>
void 列表任务(record_writer& w, const void*, const void* 对象, std::int32_t id) {
    const auto& 项们 = *static_cast<const std::vector<E>*>(对象);
    w.list(列表形状<E>(), id, 元素形状<E>(), 项们.size(), engine::nrbf::added_capacity(项们.size()),
           static_cast<std::int32_t>(项们.size()), &列表项任务<E>, nullptr, &项们);
}

template <class M>
void 条目任务(record_writer& w, const void*, const void* 对象, std::int32_t id) {
    const M& 字典 = *static_cast<const M*>(对象);
    const record_shape& 形状 = 条目形状<M>();
    w.pair_array(id, 字典.size(), 形状);
    for (const auto& [键, 项] : 字典) {
        w.class_header(形状, w.inline_id());
        写值(w, 键);
        写值(w, 项);
    }
}

template <class M>
void 字典任务(record_writer& w, const void*, const void* 对象, std::int32_t id) {
    const M& 字典 = *static_cast<const M*>(对象);
    const record_shape& 形状 = 字典.size() == 0 ? 字典形状<M, false>() : 字典形状<M, true>();
    w.dictionary(形状, id, 比较器形状<typename M::key_type>(), 字典.size(), static_cast<std::int32_t>(字典.size()),
                 engine::nrbf::added_hash_size(字典.size()), &条目任务<M>, nullptr, &字典);
}

template <class T>
void 写值(record_writer& w, const T& 成员) {
    if constexpr (std::is_same_v<T, bool>) {
        w.u8(成员 ? 1 : 0);
    } else if constexpr (std::is_same_v<T, float>) {
        w.single(成员);
    } else if constexpr (std::is_same_v<T, double>) {
        w.double_(成员);
    } else if constexpr (是基本值<T>) {
        w.little(static_cast<std::make_unsigned_t<T>>(成员));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.string(成员);
    } else if constexpr (std::is_same_v<T, engine::date_time>) {
        w.date_time({成员.ticks(), static_cast<engine::nrbf::time_kind>(成员.kind())});
    } else if constexpr (std::is_enum_v<T>) {
        w.enum_value(枚举形状<T>(), static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(成员)));
    } else if constexpr (是共享数组<T>::value) {
        if (!成员) return w.null();
        w.reference(&数组任务<typename T::element_type::value_type>, nullptr, 成员.get());
    } else if constexpr (engine::is_shared_ptr<T>::value) {
        if (!成员) return w.null();
        w.reference(&记录任务<typename T::element_type>, nullptr, 成员.get());
    } else if constexpr (engine::is_vector<T>::value) {
        w.reference(&列表任务<typename T::value_type>, nullptr, &成员);
    } else if constexpr (engine::is_ordered_map<T>::value) {
        w.reference(&字典任务<T>, nullptr, &成员);
    } else {
        w.reference(&记录任务<T>, nullptr, &成员);
    }
}

// The size of the last stream of a T, so the next one starts with room for it.
template <class T>
inline std::atomic<std::size_t> 上次字节数{4096};

}  // namespace 直写

// Reads a stream laid out as 直写 writes it straight into the records, giving up (gave_up) on
// anything else; 读取 then reads the same bytes through the graph, which decides and words the message.
namespace 直读 {

using engine::nrbf::give_up;
using engine::nrbf::record_reader;
using 种类 = record_reader::kind;

inline constexpr std::uint8_t 码(engine::nrbf::wire::record r) { return static_cast<std::uint8_t>(r); }
inline constexpr std::uint8_t 引用码 = 码(engine::nrbf::wire::record::member_reference);
inline constexpr std::uint8_t 空码 = 码(engine::nrbf::wire::record::object_null);
inline constexpr std::uint8_t 空串256码 = 码(engine::nrbf::wire::record::object_null_multiple_256);
inline constexpr std::uint8_t 空串码 = 码(engine::nrbf::wire::record::object_null_multiple);
inline constexpr std::uint8_t 新串码 = 码(engine::nrbf::wire::record::object_string);

// Values read where they stand; any other is an object of its own in the stream, and its slot is
// filled when its record comes.
template <class V>
inline constexpr bool 就地读出 =
    是基本值<V> || std::is_same_v<V, std::string> || std::is_same_v<V, engine::date_time> || std::is_enum_v<V>;

template <class T>
void 读值(record_reader& r, T& 出);
template <class T>
void 读码值(record_reader& r, std::uint8_t 码, T& 出);

template <class R, std::size_t I>
void 读字段(record_reader& r, R& 记录) {
    读值(r, 记录.*(std::get<I>(R::fields).pointer));
}

// R's fields in the order its class record lists them.
template <class R>
const auto& 字段读法() {
    constexpr std::size_t 个数 = std::tuple_size_v<std::remove_cvref_t<decltype(R::fields)>>;
    using 读法 = void (*)(record_reader&, R&);
    static const std::array<读法, 个数> 表 = []<std::size_t... I>(std::index_sequence<I...>) {
        std::array<读法, 个数> t{};
        ((t[成员位置<R>()[I]] = &读字段<R, I>), ...);
        return t;
    }(std::make_index_sequence<个数>{});
    return 表;
}

template <class R>
void 填记录(record_reader& r, void* 目标, std::uint32_t, std::uint8_t 码) {
    r.class_record(直写::记录形状<R>(), 码, false);
    R& 记录 = *static_cast<R*>(目标);
    for (const auto 读 : 字段读法<R>()) 读(r, 记录);
}

template <class T>
std::shared_ptr<void> 造(void*& 目标) {
    auto 新 = std::make_shared<T>();
    目标 = 新.get();
    return 新;
}

template <class T>
void 放入(void* 槽, const std::shared_ptr<void>& 新) {
    *static_cast<std::shared_ptr<T>*>(槽) = std::static_pointer_cast<T>(新);
}

template <class E>
std::uint32_t 数组头(record_reader& r, std::uint8_t 码) {
    if constexpr (是基本值<E> || std::is_same_v<E, engine::date_time>) return r.primitive_array(码, 声明类型<E>().primitive());
    else if constexpr (std::is_same_v<E, std::string>) return r.string_array(码);
    else return r.binary_array(码, 直写::元素形状<E>());
}

// An element past the end of a list: what 直写 pads with, nothing else.
template <class E>
void 跳过填充(record_reader& r, std::uint8_t 码) {
    if constexpr (std::is_enum_v<E>) {
        r.class_record(直写::枚举形状<E>(), 码, true);
        r.i32();
    } else {
        give_up();
    }
}

// The first `个数` of an array's `长` elements into 出; the rest are padding. The elements are made
// before they are read (the objects they hold fill them later), so only as many as the bytes left
// could hold: a long run of nulls near the end is left to the bounded reader.
template <class E>
void 读元素(record_reader& r, std::vector<E>& 出, std::size_t 个数, std::size_t 长) {
    if constexpr (是基本值<E> || std::is_same_v<E, engine::date_time>) {
        if (r.left() / engine::nrbf::wire::fixed_size(声明类型<E>().primitive()) < 长) give_up();
    } else {
        if (r.left() < 个数) give_up();
    }
    出.resize(个数);
    if constexpr (是基本值<E> || std::is_same_v<E, engine::date_time>) {
        for (std::size_t i = 0; i < 个数; ++i) {
            E 项{};
            读值(r, 项);
            出[i] = 项;
        }
        if constexpr (std::is_same_v<E, engine::date_time>)
            for (std::size_t i = 个数; i < 长; ++i) r.date_time();
        else
            r.skip((长 - 个数) * sizeof(E));
    } else {
        std::size_t i = 0;
        while (i < 长) {
            const std::uint8_t 码 = r.slot_code();
            if (码 == 空码 || 码 == 空串256码 || 码 == 空串码) {
                // Nulls leave the elements as made; an enum is never null.
                const std::size_t 空 = 码 == 空码 ? 1 : 码 == 空串256码 ? r.u8() : r.length();
                if (空 == 0 || 空 > 长 - i || std::is_enum_v<E>) give_up();
                i += 空;
                continue;
            }
            if (i < 个数) 读码值(r, 码, 出[i]);
            else 跳过填充<E>(r, 码);
            ++i;
        }
    }
}

template <class E>
void 填列表项(record_reader& r, void* 目标, std::uint32_t 个数, std::uint8_t 码) {
    const std::uint32_t 长 = 数组头<E>(r, 码);
    if (个数 > 长) give_up();
    r.elements(个数);
    读元素(r, *static_cast<std::vector<E>*>(目标), 个数, 长);
}

// The array of an empty list, shared by every empty list of its type: only checked.
template <class E>
void 查空项(record_reader& r, void*, std::uint32_t, std::uint8_t 码) {
    std::vector<E> 无;
    读元素(r, 无, 0, 数组头<E>(r, 码));
}

template <class E>
void 填数组(record_reader& r, void* 目标, std::uint32_t, std::uint8_t 码) {
    const std::uint32_t 长 = 数组头<E>(r, 码);
    r.elements(长);
    读元素(r, *static_cast<std::vector<E>*>(目标), 长, 长);
}

template <class R>
inline const 种类 记录种类{&填记录<R>};
template <class R>
inline const 种类 共享记录种类{&填记录<R>, true, &造<R>, &放入<R>};
template <class E>
inline const 种类 列表项种类{&填列表项<E>};
template <class E>
inline const 种类 空项种类{&查空项<E>, true};
template <class E>
inline const 种类 共享数组种类{&填数组<E>, true, &造<std::vector<E>>, &放入<std::vector<E>>};

template <class E>
void 填列表(record_reader& r, void* 目标, std::uint32_t, std::uint8_t 码) {
    r.class_record(直写::列表形状<E>(), 码, false);
    const std::uint8_t 项码 = r.slot_code();
    if (项码 != 引用码 && 项码 != 空码) give_up();
    const std::int32_t 项 = 项码 == 引用码 ? r.i32() : 0;
    const std::int32_t 个数 = r.i32();  // _size
    r.i32();                            // _version
    if (个数 < 0 || (项码 == 空码 && 个数 > 0)) give_up();
    if (项码 == 空码) return;
    if (个数 == 0) r.shared_reference(项, 空项种类<E>);
    else r.reference(项, 列表项种类<E>, 目标, static_cast<std::uint32_t>(个数));
}

template <class K>
void 查比较器(record_reader& r, void*, std::uint32_t, std::uint8_t 码) {
    r.class_record(直写::比较器形状<K>(), 码, false);
}

template <class K>
void 读键(record_reader& r, K& 键) {
    if constexpr (std::is_same_v<K, std::string>) {
        const std::uint8_t 码 = r.slot_code();
        if (码 == 空码) give_up();  // a null key
        读码值(r, 码, 键);
    } else {
        读值(r, 键);
    }
}

// Entries whose values are filled later wait here, where they stay put, and move into the
// dictionary once every record is read.
template <class M>
struct 待移条目 {
    M* 字典;
    std::vector<std::pair<typename M::key_type, typename M::mapped_type>> 条目;
    static void 移入(void* 状态) {
        auto& 待 = *static_cast<待移条目*>(状态);
        for (auto& [键, 项] : 待.条目)
            if (!待.字典->try_emplace(键, std::move(项)).second) give_up();  // the same key twice
    }
};

template <class M>
void 填条目(record_reader& r, void* 目标, std::uint32_t, std::uint8_t 码) {
    M& 字典 = *static_cast<M*>(目标);
    const auto& 形状 = 直写::条目形状<M>();
    const std::uint32_t 长 = r.pair_array(码, 形状);
    r.elements(长);
    const auto 条目头 = [&] {
        const std::uint8_t 条码 = r.slot_code();
        r.class_record(形状, 条码, true);
    };
    if constexpr (!就地读出<typename M::mapped_type>) {
        if (r.left() < 长) give_up();  // entries made before they are read
        auto 待 = std::make_shared<待移条目<M>>();
        待->字典 = &字典;
        待->条目.reserve(长);
        for (std::uint32_t i = 0; i < 长; ++i) {
            条目头();
            auto& [键, 项] = 待->条目.emplace_back();
            读键(r, 键);
            读值(r, 项);
        }
        r.at_end(&待移条目<M>::移入, std::move(待));
    } else {
        for (std::uint32_t i = 0; i < 长; ++i) {
            条目头();
            typename M::key_type 键{};
            读键(r, 键);
            const auto [位置, 新] = 字典.try_emplace(键);
            if (!新) give_up();  // the same key twice
            读值(r, 位置->second);
        }
    }
}

template <class K>
inline const 种类 比较器种类{&查比较器<K>, true};
template <class M>
inline const 种类 条目种类{&填条目<M>};

template <class M>
void 填字典(record_reader& r, void* 目标, std::uint32_t, std::uint8_t 码) {
    const auto& 有条目 = 直写::字典形状<M, true>();
    const bool 带条目 = &r.class_record(有条目, 直写::字典形状<M, false>(), 码) == &有条目;
    r.i32();  // Version
    const std::uint8_t 比码 = r.slot_code();
    if (比码 == 引用码) r.shared_reference(r.i32(), 比较器种类<typename M::key_type>);
    else if (比码 != 空码) give_up();
    if (r.i32() < 0) give_up();  // HashSize
    if (!带条目) return;
    const std::uint8_t 条码 = r.slot_code();
    if (条码 == 引用码) r.reference(r.i32(), 条目种类<M>, 目标);
    else if (条码 != 空码) give_up();
}

template <class E>
inline const 种类 列表种类{&填列表<E>};
template <class M>
inline const 种类 字典种类{&填字典<M>};

template <class T>
void 读值(record_reader& r, T& 出) {
    if constexpr (std::is_same_v<T, bool>) {
        出 = r.u8() != 0;
    } else if constexpr (std::is_same_v<T, float>) {
        出 = std::bit_cast<float>(r.little<std::uint32_t>());
    } else if constexpr (std::is_same_v<T, double>) {
        出 = std::bit_cast<double>(r.little<std::uint64_t>());
    } else if constexpr (是基本值<T>) {
        出 = static_cast<T>(r.little<std::make_unsigned_t<T>>());
    } else if constexpr (std::is_same_v<T, engine::date_time>) {
        const engine::nrbf::date_ticks 时刻 = r.date_time();
        出 = engine::date_time(时刻.ticks, static_cast<engine::date_kind>(时刻.kind));
    } else {
        读码值(r, r.slot_code(), 出);
    }
}

template <class T>
void 读码值(record_reader& r, std::uint8_t 码, T& 出) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (码 == 空码) return 出.clear();
        if (码 != 引用码 && 码 != 新串码) give_up();
        const std::string_view 文本 = 码 == 引用码 ? r.string_reference() : r.new_string();
        r.text_bytes(文本.size());
        出.assign(文本);
    } else if constexpr (std::is_enum_v<T>) {
        r.class_record(直写::枚举形状<T>(), 码, true);
        出 = static_cast<T>(r.i32());
    } else if constexpr (是共享数组<T>::value) {
        if (码 == 空码) return 出.reset();
        if (码 != 引用码) give_up();
        using E = typename T::element_type::value_type;
        r.shared_reference(r.i32(), 共享数组种类<E>, &出);
    } else if constexpr (engine::is_shared_ptr<T>::value) {
        using R = typename T::element_type;
        if (码 == 空码) return 出.reset();
        if (码 != 引用码) give_up();
        r.shared_reference(r.i32(), 共享记录种类<R>, &出);
    } else {
        出 = T{};
        if (码 == 空码) return;
        if (码 != 引用码) give_up();
        if constexpr (engine::is_vector<T>::value) r.reference(r.i32(), 列表种类<typename T::value_type>, &出);
        else if constexpr (engine::is_ordered_map<T>::value) r.reference(r.i32(), 字典种类<T>, &出);
        else r.reference(r.i32(), 记录种类<T>, &出);
    }
}

template <class T>
std::shared_ptr<T> 读取(std::span<const std::uint8_t> 字节) {
    try {
        record_reader r(字节, 最多元素, 最多文本字节);
        std::shared_ptr<T> 记录;
        r.shared_reference(r.header(), 共享记录种类<T>, &记录);
        r.run();
        return 记录;
    } catch (const engine::nrbf::gave_up&) {
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

}  // namespace 直读

struct 映射错误 {
    std::string 描述;
};

std::string 值的描述(const engine::nrbf::graph& 图, const value& v);

// Where a value sits, for messages: the member and the class that holds it.
struct 位置 {
    std::string_view 成员;
    std::string_view 类;
};

// Fills records from a graph that the reader built; throws 映射错误.
class 图读取器 {
public:
    explicit 图读取器(const engine::nrbf::graph& 图) : 图(图), 已读位置(图.size()) {}

    template <class R>
    std::shared_ptr<R> 读根(node_id 根) {
        const engine::nrbf::class_object* 对象 = 图.object(根);
        if (!对象) throw 映射错误{"the stream's root is not a class object"};
        if (对象->class_name() != R::type_name)
            throw 映射错误{"the stream holds a \"" + 对象->class_name() + "\", not a \"" + std::string(R::type_name) +
                           "\""};
        auto 记录 = std::make_shared<R>();
        记下(根, 已读项{&声明类型<std::shared_ptr<R>>(), 记录});
        填写(*对象, *记录);
        return 记录;
    }

private:
    struct 已读项 {
        const engine::nrbf::type* 类型;
        std::shared_ptr<void> 对象;
    };

    [[noreturn]] void 不符(const value& v, const 位置& 处, const engine::nrbf::type& 期望) const {
        throw 映射错误{"member \"" + std::string(处.成员) + "\" of \"" + std::string(处.类) + "\" should be " +
                       engine::nrbf::display_name(期望) + ", not " + 值的描述(图, v)};
    }

    void 计入元素(std::size_t 个数) {
        if (个数 > 剩余元素) throw 映射错误{"the records hold more than " + std::to_string(最多元素) + " elements"};
        剩余元素 -= 个数;
    }
    void 计入文本(std::size_t 字节) {
        if (字节 > 剩余文本) throw 映射错误{"the records hold more than " + std::to_string(最多文本字节) + " bytes of text"};
        剩余文本 -= 字节;
    }

    // For each field of R, the index of its member in the class record, or -1 when the record lacks it.
    // A record as we write it lists each field where 成员位置 puts it: looked for there first.
    template <class R>
    const std::vector<int>& 字段索引(const engine::nrbf::class_layout& 布局) {
        const auto 已有 = 索引表.find(&布局);
        if (已有 != 索引表.end()) return 已有->second;
        std::vector<int>& 索引 = 索引表[&布局];
        const auto& 成员 = 布局.members();
        std::size_t 第 = 0;
        engine::for_each_field<R>([&](const auto& 字段) {
            const std::size_t 应在 = 成员位置<R>()[第++];
            if (应在 < 成员.size() && 成员[应在].name == 字段.name) return 索引.push_back(static_cast<int>(应在));
            const auto i = 布局.index_of(字段.name);
            索引.push_back(i ? static_cast<int>(*i) : -1);
        });
        return 索引;
    }

    template <class R>
    void 填写(const engine::nrbf::class_object& 对象, R& 记录) {
        const std::vector<int>& 索引 = 字段索引<R>(*对象.layout);
        std::size_t i = 0;
        engine::for_each_field<R>([&](const auto& 字段) {
            const int 成员 = 索引[i++];
            if (成员 >= 0) 读(对象.values[static_cast<std::size_t>(成员)], 记录.*(字段.pointer), {字段.name, R::type_name});
        });
    }

    template <class T>
    void 读基本值(const value& v, T& 出, const 位置& 处) {
        const engine::nrbf::type& 类型 = 声明类型<T>();
        if (!v.is(类型.primitive())) 不符(v, 处, 类型);
        if constexpr (std::is_same_v<T, bool>) 出 = v.as_bool();
        else if constexpr (std::is_same_v<T, float>) 出 = v.as_single();
        else if constexpr (std::is_same_v<T, double>) 出 = v.as_double();
        else if constexpr (std::is_signed_v<T>) 出 = static_cast<T>(v.as_signed());
        else 出 = static_cast<T>(v.as_unsigned());
    }

    template <class T>
    void 读(const value& v, T& 出, const 位置& 处) {
        if constexpr (是基本值<T>) {
            读基本值(v, 出, 处);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (v.is_null()) return 出.clear();
            if (v.kind() != engine::nrbf::value_kind::string) 不符(v, 处, 声明类型<T>());
            计入文本(v.as_string().size());
            出.assign(v.as_string());
        } else if constexpr (std::is_same_v<T, engine::date_time>) {
            if (!v.is(engine::nrbf::primitive_type::date_time)) 不符(v, 处, 声明类型<T>());
            const auto 时刻 = v.as_date_time();
            出 = engine::date_time(时刻.ticks, static_cast<engine::date_kind>(时刻.kind));
        } else if constexpr (std::is_enum_v<T>) {
            const engine::nrbf::type* 类型 = v.enum_type();
            if (!类型 || 类型->name() != 编译器类型名<T>()) 不符(v, 处, 声明类型<T>());
            出 = static_cast<T>(static_cast<std::int32_t>(v.as_enum()));
        } else if constexpr (是共享数组<T>::value) {
            if (v.is_null()) return 出.reset();
            const engine::nrbf::array_object* 数组 = 图.array(v);
            if (!数组) 不符(v, 处, 声明类型<T>());
            出 = 共享<typename T::element_type>(v, [&](auto& 新) { 读各项(数组->elements, 新, 处); });
        } else if constexpr (engine::is_shared_ptr<T>::value) {
            using R = typename T::element_type;
            if (v.is_null()) return 出.reset();
            const engine::nrbf::class_object* 对象 = 记录对象<R>(v, 处);
            出 = 共享<R>(v, [&](R& 新) { 填写(*对象, 新); });
        } else if constexpr (engine::is_vector<T>::value) {
            出.clear();
            if (v.is_null()) return;
            const engine::nrbf::list_object* 列表 = 图.list(v);
            if (!列表) 不符(v, 处, 声明类型<T>());
            读各项(列表->items, 出, 处);
        } else if constexpr (engine::is_ordered_map<T>::value) {
            出 = T{};
            if (v.is_null()) return;
            const engine::nrbf::dictionary_object* 字典 = 图.dictionary(v);
            if (!字典) 不符(v, 处, 声明类型<T>());
            计入元素(字典->entries.size());
            for (const auto& [键值, 项值] : 字典->entries) {
                typename T::key_type 键{};
                读(键值, 键, 处);
                typename T::mapped_type 项{};
                读(项值, 项, 处);
                出.insert_or_assign(std::move(键), std::move(项));
            }
        } else {
            出 = T{};
            if (v.is_null()) return;
            填写(*记录对象<T>(v, 处), 出);
        }
    }

    template <class V>
    void 读各项(const std::vector<value>& 各值, V& 出, const 位置& 处) {
        计入元素(各值.size());
        出.reserve(各值.size());
        for (const value& 项值 : 各值) {
            typename V::value_type 项{};
            读(项值, 项, 处);
            出.push_back(std::move(项));
        }
    }

    template <class R>
    const engine::nrbf::class_object* 记录对象(const value& v, const 位置& 处) const {
        const engine::nrbf::class_object* 对象 = 图.object(v);
        if (!对象 || 对象->class_name() != R::type_name) 不符(v, 处, 声明类型<R>());
        return 对象;
    }

    // The one C++ object of a node, made and filled on its first use.
    template <class E, class F>
    std::shared_ptr<E> 共享(const value& v, F&& 填) {
        const engine::nrbf::type* 类型 = &声明类型<std::shared_ptr<E>>();
        if (const std::uint32_t 第 = 已读位置.at(static_cast<std::size_t>(*v.node()))) {
            const 已读项& 已读 = 已读对象[第 - 1];
            if (已读.类型 != 类型) throw 映射错误{"one object of the stream is read as two different types"};
            return std::static_pointer_cast<E>(已读.对象);
        }
        auto 新 = std::make_shared<E>();
        记下(*v.node(), 已读项{类型, 新});
        填(*新);
        return 新;
    }

    const engine::nrbf::graph& 图;
    void 记下(node_id 节点, 已读项 项) {
        已读对象.push_back(std::move(项));
        已读位置.at(static_cast<std::size_t>(节点)) = static_cast<std::uint32_t>(已读对象.size());
    }

    std::vector<已读项> 已读对象;
    std::vector<std::uint32_t> 已读位置;  // by node: where in 已读对象, plus one; 0 while unread
    std::unordered_map<const engine::nrbf::class_layout*, std::vector<int>> 索引表;
    std::size_t 剩余元素 = 最多元素;
    std::size_t 剩余文本 = 最多文本字节;
};

}  // namespace 细节

// The reader's allow-list for a stream whose root is a T: the classes and enums T reaches.
template <可存档 T>
const engine::nrbf::read_options& 读取选项() {
    static const engine::nrbf::read_options 选项 = [] {
        细节::类型清单 清单;
        细节::收集记录<T>(清单);
        engine::nrbf::read_options o;
        o.classes = std::move(清单.类);
        o.enums = std::move(清单.枚举);
        return o;
    }();
    return 选项;
}

// The record and everything it reaches as one graph.
template <可存档 T>
engine::nrbf::graph 构图(const T& 记录, engine::nrbf::node_id& 根) {
    细节::图写入器 写入器;
    根 = 写入器.写记录(记录);
    return std::move(写入器.图);
}

// The same bytes as writing 构图's graph, without building it.
template <可存档 T>
写入结果 写入(const T& 记录) {
    写入结果 结果;
    try {
        engine::nrbf::record_writer w(engine::nrbf::default_library, 细节::直写::上次字节数<T>.load() + 256);
        结果.字节 = w.run(&细节::直写::记录任务<T>, nullptr, &记录);
        细节::直写::上次字节数<T>.store(结果.字节.size());
    } catch (const engine::nrbf::write_error& e) {
        结果.错误 = e.message;
    } catch (const std::bad_alloc&) {
        结果.错误 = "out of memory while writing";
    }
    return 结果;
}

// The record a graph's root holds, or nothing with the reason in 错误. Members the stream lacks keep
// T's defaults; a member of another type, or a root of another class, is an error.
template <可存档 T>
std::shared_ptr<T> 从图读取(const engine::nrbf::graph& 图, engine::nrbf::node_id 根, std::string& 错误) {
    try {
        return 细节::图读取器(图).读根<T>(根);
    } catch (const 细节::映射错误& e) {
        错误 = e.描述;
    } catch (const std::bad_alloc&) {
        错误 = "out of memory while building the records";
    }
    return nullptr;
}

// What a node of a graph holds, as messages name it: a class name, "int[]", "List<int>" ….
std::string 节点描述(const engine::nrbf::graph& 图, engine::nrbf::node_id 节点);

// The bounded way: the stream parsed and checked into a graph, the graph mapped onto the records.
template <可存档 T>
std::shared_ptr<T> 经图读取(std::span<const std::uint8_t> 字节, std::string& 错误) {
    const engine::nrbf::read_result 结果 = engine::nrbf::read(字节, 读取选项<T>());
    if (!结果.ok()) {
        错误 = 结果.error;
        return nullptr;
    }
    return 从图读取<T>(结果.content, 结果.root, 错误);
}

// The quick way alone: the records of a stream laid out as 写入 lays it out, or nullptr for any
// other stream, good or bad (经图读取 decides those). It accepts nothing 经图读取 refuses and gives
// the same records.
template <可存档 T>
std::shared_ptr<T> 直接读取(std::span<const std::uint8_t> 字节) {
    return 细节::直读::读取<T>(字节);
}

template <可存档 T>
std::shared_ptr<T> 读取(std::span<const std::uint8_t> 字节, std::string& 错误) {
    if (auto 记录 = 直接读取<T>(字节)) return 记录;
    return 经图读取<T>(字节, 错误);
}

// An independent copy through the bytes of the format, as a save and a load would make it: shared
// records stay shared within the copy, nothing is shared with the source.
template <可存档 T>
std::shared_ptr<T> 复制(const T& 记录, std::string& 错误) {
    const 写入结果 写 = 写入(记录);
    if (!写.成功()) {
        错误 = 写.错误;
        return nullptr;
    }
    return 读取<T>(写.字节, 错误);
}

}  // namespace 存档格式
