// The save format's allow-list helpers and the descriptions in its error messages.
#include "services/存档格式.h"

#include <algorithm>

namespace 存档格式::细节 {

// Exact, case-sensitive match by linear scan. 收集记录 also asks this before descending into a class,
// so a class reached through several fields is walked once.
bool 含有(const std::vector<std::string>& 名单, std::string_view 名) {
    return std::find(名单.begin(), 名单.end(), 名) != 名单.end();
}

// Keeps names unique and in first-seen order: an enum reached through two fields leaves one entry.
void 加入(std::vector<std::string>& 名单, std::string_view 名) {
    if (!含有(名单, 名)) 名单.emplace_back(名);
}

std::string 值的描述(const engine::nrbf::graph& 图, const value& v) {
    using engine::nrbf::value_kind;
    switch (v.kind()) {
        case value_kind::null: return "null";
        case value_kind::primitive: return engine::nrbf::display_name(engine::nrbf::type::of(v.primitive()));
        case value_kind::string: return "string";
        case value_kind::enumeration: return v.enum_type()->name();
        // The kind says only that the value refers to a graph entry; the lookups after the switch
        // find out which sort, each giving null when it does not match.
        case value_kind::node: break;
    }
    if (const auto* 对象 = 图.object(v)) return 对象->class_name();
    if (const auto* 数组 = 图.array(v)) return engine::nrbf::display_name(engine::nrbf::type::array_of(*数组->element));
    if (const auto* 列表 = 图.list(v)) return engine::nrbf::display_name(engine::nrbf::type::list_of(*列表->element));
    if (const auto* 字典 = 图.dictionary(v))
        return engine::nrbf::display_name(engine::nrbf::type::dictionary_of(*字典->key, *字典->mapped));
    // None of the four lookups matched, so the caller still gets text for its message.
    return "a missing object";
}

}  // namespace 存档格式::细节

namespace 存档格式 {

std::string 节点描述(const engine::nrbf::graph& 图, engine::nrbf::node_id 节点) {
    return 细节::值的描述(图, engine::nrbf::value(节点));
}

}  // namespace 存档格式
