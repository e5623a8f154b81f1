// The base of every save record: identity, display name, creation and last-save times and kind.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/date_time.h"
#include "platform/reflection.h"

class 基础存档数据 {
public:
    static constexpr std::string_view type_name = "基础存档数据";

    std::string 存档ID;
    std::string 存档名称;
    engine::date_time 创建时间;
    engine::date_time 最后保存时间;
    std::int32_t 存档类型 = 1;

    // Empty fields, for a record about to be read from a file.
    基础存档数据() = default;
    // A fresh random ID, both times stamped now and the name "名称_yyyy-MM-dd HH:mm:ss".
    基础存档数据(std::int32_t 存档类型, std::string_view 存档名称);
    // Saves are cached and handed out by their base; the cache tells the kinds apart.
    virtual ~基础存档数据() = default;
    基础存档数据(const 基础存档数据&) = default;
    基础存档数据& operator=(const 基础存档数据&) = default;
    基础存档数据(基础存档数据&&) = default;
    基础存档数据& operator=(基础存档数据&&) = default;

    // A derived record's table starts with these (their class is this one, which tells a writer
    // which fields are the base's).
    static constexpr auto fields = std::tuple{
        engine::field("存档ID", &基础存档数据::存档ID),
        engine::field("存档名称", &基础存档数据::存档名称),
        engine::field("创建时间", &基础存档数据::创建时间),
        engine::field("最后保存时间", &基础存档数据::最后保存时间),
        engine::field("存档类型", &基础存档数据::存档类型),
    };
};

// A random version-4 UUID, 36 lowercase characters with hyphens.
std::string 新存档ID();
