// arcade save dump FILE: a save file (game save or settings record) as JSON, fields in declaration
// order, the record's class under "$class", a record held in several places marked "$id" where it
// first appears and "$ref" after.
// arcade save check FILE: exit 0 when the game can load the file, 1 with the reason when it cannot.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "app/commands.h"
#include "data/游戏存档数据.h"
#include "platform/json_form.h"
#include "services/存档格式.h"
#include "services/存档管理.h"
#include "services/游戏设置数据.h"

namespace arcade {
namespace {

using engine::json;

// The file read as one of the game's save records.
struct 存档文件 {
    std::shared_ptr<游戏存档数据> 游戏存档;
    std::shared_ptr<游戏设置数据> 设置;
    std::string 错误;
    const 基础存档数据* 记录() const {
        return 游戏存档 ? static_cast<const 基础存档数据*>(游戏存档.get()) : 设置.get();
    }
    std::string 类名() const { return std::string(游戏存档 ? 游戏存档数据::type_name : 游戏设置数据::type_name); }
};

// A file may hold either kind of save record: the reader allows the classes of both.
engine::nrbf::read_options 两种存档的类() {
    engine::nrbf::read_options 选项 = 存档格式::读取选项<游戏存档数据>();
    const engine::nrbf::read_options& 设置 = 存档格式::读取选项<游戏设置数据>();
    auto 并入 = [](std::vector<std::string>& 名单, const std::vector<std::string>& 另一份) {
        for (const auto& 名 : 另一份)
            if (std::find(名单.begin(), 名单.end(), 名) == 名单.end()) 名单.push_back(名);
    };
    并入(选项.classes, 设置.classes);
    并入(选项.enums, 设置.enums);
    return 选项;
}

存档文件 读取(const std::filesystem::path& 文件) {
    存档文件 结果;
    const auto 字节 = 存档管理::读取存档字节(文件, 结果.错误);
    if (!字节) return 结果;
    const engine::nrbf::read_result 图 = engine::nrbf::read(*字节, 两种存档的类());
    if (!图.ok()) {
        结果.错误 = 图.error;
        return 结果;
    }
    const engine::nrbf::class_object* 根 = 图.content.object(图.root);
    if (!根) {
        结果.错误 = "the stream's root is " + 存档格式::节点描述(图.content, 图.root) + ", not a save record";
        return 结果;
    }
    const std::string& 根类 = 根->class_name();
    if (根类 == 游戏设置数据::type_name)
        结果.设置 = 存档格式::从图读取<游戏设置数据>(图.content, 图.root, 结果.错误);
    else
        结果.游戏存档 = 存档格式::从图读取<游戏存档数据>(图.content, 图.root, 结果.错误);
    return 结果;
}

// Writes the JSON of a record; shared records are counted first so the first use can be marked.
class 存档JSON {
public:
    template <class R>
    static json 转换(const R& 记录) {
        存档JSON j;
        j.计数(记录);
        return j.对象(记录);
    }

private:
    template <class T>
    void 计数(const T& v) {
        if constexpr (engine::is_shared_ptr<T>::value) {
            if (v && ++次数[v.get()] == 1) 计数(*v);
        } else if constexpr (engine::is_vector<T>::value) {
            for (const auto& e : v) 计数(static_cast<const typename T::value_type&>(e));
        } else if constexpr (engine::is_ordered_map<T>::value) {
            for (const auto& [k, e] : v) 计数(e);
        } else if constexpr (engine::reflected<T>) {
            engine::for_each_field<T>([&](const auto& f) { 计数(v.*(f.pointer)); });
        }
    }

    template <class R>
    json 对象(const R& 记录) {
        json o = json::object();
        engine::for_each_field<R>([&](const auto& f) { o[std::string(f.name)] = 值(记录.*(f.pointer)); });
        return o;
    }

    // A record or array held in more than one place: "$id" the first time, "$ref" after.
    template <class F>
    json 共享(const void* 地址, F&& 内容) {
        if (次数[地址] < 2) return 内容();
        if (const auto 已有 = 编号.find(地址); 已有 != 编号.end()) return json{{"$ref", 已有->second}};
        const int n = static_cast<int>(编号.size()) + 1;
        编号.emplace(地址, n);
        json o{{"$id", n}};
        json 本体 = 内容();
        if (本体.is_object()) o.update(本体);
        else o["$values"] = std::move(本体);
        return o;
    }

    template <class T>
    static std::string 键文本(const T& k) {
        if constexpr (std::is_same_v<T, std::string>) return k;
        else if constexpr (std::is_same_v<T, 词条类型>) return 词条类型名称(k);
        else return std::to_string(k);
    }

    template <class T>
    json 值(const T& v) {
        if constexpr (std::is_same_v<T, float>) {
            // The float's own shortest digits, not those of the double it widens to.
            char 文本[32];
            const auto 尾 = std::to_chars(文本, 文本 + sizeof 文本, v).ptr;
            return std::strtod(std::string(文本, 尾).c_str(), nullptr);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return v;
        } else if constexpr (std::is_same_v<T, 词条类型>) {
            return 词条类型名称(v);
        } else if constexpr (std::is_same_v<T, engine::date_time>) {
            static const char* 种类[] = {"Unspecified", "Utc", "Local"};
            return v.format("yyyy-MM-dd'T'HH:mm:ss.fffffff") + " " + 种类[static_cast<int>(v.kind())];
        } else if constexpr (engine::is_shared_ptr<T>::value) {
            if (!v) return nullptr;
            return 共享(v.get(), [&] { return 值(*v); });
        } else if constexpr (engine::is_vector<T>::value) {
            json a = json::array();
            for (const auto& e : v) a.push_back(值(static_cast<const typename T::value_type&>(e)));
            return a;
        } else if constexpr (engine::is_ordered_map<T>::value) {
            json o = json::object();
            for (const auto& [k, e] : v) o[键文本(k)] = 值(e);
            return o;
        } else {
            return 对象(v);
        }
    }

    std::unordered_map<const void*, int> 次数;
    std::unordered_map<const void*, int> 编号;
};

int 失败(const char* 命令, const std::filesystem::path& 文件, const std::string& 原因) {
    std::fprintf(stderr, "arcade save %s: %s: %s\n", 命令, 文件.string().c_str(), 原因.c_str());
    return 1;
}

}  // namespace

int run_save_dump(const options&, const std::filesystem::path& file) {
    const 存档文件 存档 = 读取(file);
    if (!存档.错误.empty()) return 失败("dump", file, 存档.错误);
    json 全部{{"$class", 存档.类名()}};
    全部.update(存档.游戏存档 ? 存档JSON::转换(*存档.游戏存档) : 存档JSON::转换(*存档.设置));
    std::printf("%s\n", 全部.dump(2, ' ', false, json::error_handler_t::replace).c_str());
    return 0;
}

namespace {

// What the game corrects when it loads the file: it takes a save's ID from its file name, and gives
// a machine back the affix types it lost.
std::string 读取时的更正(const 基础存档数据& 记录, const 游戏存档数据* 游戏存档, const std::filesystem::path& 文件) {
    std::string 说明;
    const auto 记下 = [&](const std::string& 这条) { 说明 += (说明.empty() ? "" : "；") + 这条; };
    if (const std::string 文件名ID = 文件.stem().string(); 记录.存档ID != 文件名ID)
        记下("存档ID与文件名不符，游戏读取时会改为 \"" + 存档管理::可显示(文件名ID) + "\"");
    if (游戏存档)
        for (const std::string& 设备 : 游戏存档->缺少词条的设备()) 记下(设备 + "，游戏读取时会补为 0 级");
    return 说明.empty() ? "没有问题" : 说明;
}

}  // namespace

int run_save_check(const options&, const std::filesystem::path& file) {
    const 存档文件 存档 = 读取(file);
    if (!存档.错误.empty()) return 失败("check", file, 存档.错误);
    const 基础存档数据& 记录 = *存档.记录();
    if (存档.游戏存档)
        if (const std::string 位置 = 存档.游戏存档->空记录位置(); !位置.empty())
            return 失败("check", file, 位置 + " 没有记录，游戏无法使用这个存档");
    std::printf("%s: %s \"%s\" (ID: %s): %s\n", file.string().c_str(), 存档.类名().c_str(), 记录.存档名称.c_str(),
                存档管理::可显示(记录.存档ID).c_str(),
                读取时的更正(记录, 存档.游戏存档.get(), file).c_str());
    return 0;
}

}  // namespace arcade
