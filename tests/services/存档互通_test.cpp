// Saves and the real .NET peer: the NRBF oracle (a small C# program around Mono's BinaryFormatter)
// wrote game.nrbf, which must read into our records with the content it holds; and the oracle must
// read what our writer makes with exactly our content. The oracle is built from its source into a
// temporary folder the first time a test needs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/json_form.h"
#include "services/存档格式.h"
#include "services/存档样本.h"

namespace {

namespace fs = std::filesystem;

using 存档样本::神谕目录;

std::string 读文本(const fs::path& 文件) {
    std::ifstream in(文件, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string 引用参数(const std::string& 参数) {
    std::string q = "'";
    for (char c : 参数) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::vector<std::uint8_t> 读字节(const fs::path& 文件) {
    std::ifstream in(文件, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The oracle built once per test run; removed with its folder at exit.
class 神谕 {
public:
    static const 神谕* 取得(std::string& 原因) {
        static std::string 为何没有;
        static const std::unique_ptr<神谕> 实例 = []() -> std::unique_ptr<神谕> {
            const fs::path 源 = 神谕目录() / "Oracle.cs";
            if (神谕目录().empty()) {
                为何没有 = "the NRBF oracle's folder is missing (set ARCADE_NRBF_ORACLE)";
                return nullptr;
            }
            if (std::system("command -v mcs >/dev/null && command -v mono >/dev/null") != 0) {
                为何没有 = "mcs or mono is not installed (packages mono-mcs mono-runtime, see scripts/deps.sh)";
                return nullptr;
            }
            std::string 模板 = (fs::temp_directory_path() / "save-oracle-XXXXXX").string();
            if (!::mkdtemp(模板.data())) {
                为何没有 = "no temporary folder";
                return nullptr;
            }
            std::unique_ptr<神谕> o(new 神谕(模板));
            // mcs names the assembly after the output file; the library name does not matter to us.
            const std::string 命令 = "mcs -nologo -r:System.Numerics -out:" + 引用参数(o->程序().string()) + " " +
                                   引用参数(源.string()) + " >" + 引用参数((o->目录 / "build.txt").string()) +
                                   " 2>&1";
            if (std::system(命令.c_str()) != 0) {
                为何没有 = "mcs failed: " + 读文本(o->目录 / "build.txt");
                return nullptr;
            }
            return o;
        }();
        原因 = 为何没有;
        return 实例.get();
    }

    struct 结果 {
        int 状态 = -1;
        std::string 输出;
    };

    结果 运行(const std::string& 命令名, const fs::path& 文件) const {
        const fs::path 输出 = 目录 / "out.txt";
        const std::string 命令 = "mono " + 引用参数(程序().string()) + " " + 命令名 + " " +
                               引用参数(文件.string()) + " >" + 引用参数(输出.string()) + " 2>&1";
        const int 原始 = std::system(命令.c_str());
        return {WIFEXITED(原始) ? WEXITSTATUS(原始) : -1, 读文本(输出)};
    }

    const fs::path 目录;
    ~神谕() {
        std::error_code 忽略;
        fs::remove_all(目录, 忽略);
    }

private:
    explicit 神谕(fs::path 目录) : 目录(std::move(目录)) {}
    fs::path 程序() const { return 目录 / "ArcadeGameLogic.exe"; }
};

// ---- the oracle's text form of our records ----

// Shortest round-trip digits laid out as JavaScript prints numbers, as the oracle does.
template <class F>
std::string 数字文本(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char 缓冲[64];
    const auto 尾 = std::to_chars(缓冲, 缓冲 + sizeof 缓冲, v, std::chars_format::scientific).ptr;
    std::string s(缓冲, 尾), 符号;
    if (s[0] == '-') {
        符号 = "-";
        s.erase(0, 1);
    }
    const auto e = s.find('e');
    std::string 数位 = s.substr(0, e);
    if (数位.size() > 1) 数位.erase(1, 1);
    const int k = static_cast<int>(数位.size()), n = std::stoi(s.substr(e + 1)) + 1;
    if (k <= n && n <= 21) return 符号 + 数位 + std::string(static_cast<std::size_t>(n - k), '0');
    if (0 < n && n <= 21) return 符号 + 数位.substr(0, static_cast<std::size_t>(n)) + "." + 数位.substr(static_cast<std::size_t>(n));
    if (-6 < n && n <= 0) return 符号 + "0." + std::string(static_cast<std::size_t>(-n), '0') + 数位;
    return 符号 + 数位.substr(0, 1) + (k > 1 ? "." + 数位.substr(1) : "") + (n - 1 < 0 ? "e-" : "e+") +
           std::to_string(std::abs(n - 1));
}

std::string 引号(std::string_view s) {
    std::string o = "\"";
    for (char c : s) {
        switch (c) {
            case '"': o += "\\\""; break;
            case '\\': o += "\\\\"; break;
            case '\n': o += "\\n"; break;
            case '\r': o += "\\r"; break;
            case '\t': o += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\u%04x", c);
                    o += hex;
                } else {
                    o += c;
                }
        }
    }
    return o + "\"";
}

// Prints a record as the oracle's `dump` prints what it read. The oracle's 游戏存档数据 declares
// only some of our fields; the others are not in its text.
class 神谕文本 {
public:
    template <class R>
    static std::string 打印(const R& 记录) {
        神谕文本 t;
        t.对象("$", 记录, &记录);
        return t.文本;
    }

private:
    static bool 神谕有此字段(std::string_view 类, std::string_view 字段) {
        static const std::vector<std::string_view> 存档字段{"存档ID", "存档名称", "创建时间", "最后保存时间",
                                                            "存档类型", "新存档", "钱", "设备字典", "游戏字典",
                                                            "本月热门游戏", "游戏厅全国排名", "登录时间", "当前网费倍率"};
        return 类 != "游戏存档数据" || std::find(存档字段.begin(), 存档字段.end(), 字段) != 存档字段.end();
    }

    void 行(const std::string& s) { 文本 += s + "\n"; }
    std::string 头(const std::string& 路径, const engine::nrbf::type& 类型) {
        return 路径 + " : " + engine::nrbf::display_name(类型) + " #" + std::to_string(下一个++);
    }

    // Shared objects print once, then as "-> #N".
    bool 见过(const std::string& 路径, const void* 地址) {
        const auto [项, 新] = 编号.try_emplace(地址, 下一个);
        if (!新) 行(路径 + " -> #" + std::to_string(项->second));
        return !新;
    }

    template <class R>
    void 对象(const std::string& 路径, const R& 记录, const void* 共享地址) {
        if (共享地址 && 见过(路径, 共享地址)) return;
        行(头(路径, 存档格式::细节::声明类型<R>()));
        engine::for_each_field<R>([&](const auto& 字段) {
            if (神谕有此字段(R::type_name, 字段.name)) 值(路径 + "." + std::string(字段.name), 记录.*(字段.pointer));
        });
    }

    template <class V>
    void 元素(const std::string& 路径, const V& 容器) {
        for (std::size_t i = 0; i < 容器.size(); ++i) {
            std::size_t j = i;
            if constexpr (engine::is_shared_ptr<typename V::value_type>::value)
                while (!容器[j] && j + 1 < 容器.size() && !容器[j + 1]) ++j;
            if (j > i) {
                行(路径 + "[" + std::to_string(i) + ".." + std::to_string(j) + "] = null");
                i = j;
            } else {
                值(路径 + "[" + std::to_string(i) + "]", 容器[i]);
            }
        }
    }

    template <class T>
    void 值(const std::string& 路径, const T& v) {
        const auto& 类型 = 存档格式::细节::声明类型<T>();
        const std::string 标 = 路径 + " : " + engine::nrbf::display_name(类型) + " = ";
        if constexpr (std::is_same_v<T, bool>) {
            行(标 + (v ? "true" : "false"));
        } else if constexpr (std::is_floating_point_v<T>) {
            行(标 + 数字文本(v));
        } else if constexpr (std::is_integral_v<T>) {
            行(标 + std::to_string(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
            行(标 + 引号(v));
        } else if constexpr (std::is_same_v<T, engine::date_time>) {
            static const char* 种类[] = {"Unspecified", "Utc", "Local"};
            行(标 + v.format("yyyy-MM-dd'T'HH:mm:ss.fffffff") + " " + 种类[static_cast<int>(v.kind())]);
        } else if constexpr (std::is_enum_v<T>) {
            行(标 + 词条类型名称(v) + " (" + std::to_string(static_cast<int>(v)) + ")");
        } else if constexpr (存档格式::细节::是共享数组<T>::value) {
            if (!v) return 行(路径 + " = null");
            if (见过(路径, v.get())) return;
            行(头(路径, 类型) + " length=" + std::to_string(v->size()));
            元素(路径, *v);
        } else if constexpr (engine::is_shared_ptr<T>::value) {
            if (!v) return 行(路径 + " = null");
            对象(路径, *v, v.get());
        } else if constexpr (engine::is_vector<T>::value) {
            行(头(路径, 类型) + " count=" + std::to_string(v.size()));
            元素(路径, v);
        } else if constexpr (engine::is_ordered_map<T>::value) {
            行(头(路径, 类型) + " count=" + std::to_string(v.size()));
            std::size_t i = 0;
            for (const auto& [键, 项] : v) {
                值(路径 + "{" + std::to_string(i) + "}.key", 键);
                值(路径 + "{" + std::to_string(i++) + "}.value", 项);
            }
        } else {
            对象(路径, v, nullptr);
        }
    }

    std::string 文本;
    std::unordered_map<const void*, int> 编号;
    int 下一个 = 1;
};

// ---- the tests ----

class 存档互通 : public ::testing::Test {
protected:
    void SetUp() override {
        if (神谕目录().empty()) GTEST_SKIP() << "the NRBF oracle's folder is missing (set ARCADE_NRBF_ORACLE)";
    }
};

TEST_F(存档互通, TheOracleSampleReadsIntoOurSaveWithItsContent) {
    std::string 错误;
    const auto 读 = 存档格式::读取<游戏存档数据>(读字节(神谕目录() / "game.nrbf"), 错误);
    ASSERT_TRUE(读) << 错误;
    EXPECT_EQ(engine::to_json_form(*读), engine::to_json_form(*存档样本::神谕样本存档()));
    // The hot games are the very records of the game lists.
    ASSERT_EQ(读->本月热门游戏->size(), 3u);
    EXPECT_EQ((*读->本月热门游戏)[0], 读->游戏字典[1][2]);
    EXPECT_EQ((*读->本月热门游戏)[1], 读->游戏字典[1][0]);
    EXPECT_EQ((*读->本月热门游戏)[2], 读->游戏字典[2][0]);
}

TEST_F(存档互通, OurTextOfTheSampleMatchesTheOraclesWhereOurRecordsHoldNoNulls) {
    // The one gap between the records: .NET holds null in an offer slot and in a text, we hold an
    // unrolled affix and empty text. Every line that does not touch those is the same.
    const std::string 我们 = 神谕文本::打印(*存档样本::神谕样本存档());
    const std::string 他们 = 读文本(神谕目录() / "game.txt");
    auto 行列 = [](const std::string& s) {
        std::vector<std::string> v;
        std::istringstream in(s);
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    };
    const auto 我们的行 = 行列(我们), 他们的行 = 行列(他们);
    ASSERT_GT(他们的行.size(), 100u);
    for (const std::string& l : 他们的行) {
        if (l.find("null") != std::string::npos || l.find('#') != std::string::npos || l.find("-> ") != std::string::npos)
            continue;
        EXPECT_NE(std::find(我们的行.begin(), 我们的行.end(), l), 我们的行.end()) << l;
    }
}

class 存档与神谕 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string 原因;
        o = 神谕::取得(原因);
        if (!o) GTEST_SKIP() << "NRBF oracle unavailable: " << 原因;
    }
    // Our writer's stream of the whole save, less the members whose classes the oracle does not
    // define (设施类, 顾客类, 活动类, 员工类): .NET refuses a stream naming a type it cannot load,
    // even for a member it would ignore.
    神谕::结果 交给神谕(const 游戏存档数据& 存档, const std::string& 命令名) {
        using namespace engine::nrbf;
        node_id 根{};
        graph 图 = 存档格式::构图(存档, 根);
        const class_object& 全部 = *图.object(根);
        std::vector<member_spec> 成员;
        std::vector<value> 值;
        for (std::size_t i = 0; i < 全部.layout->members().size(); ++i) {
            const member& m = 全部.layout->members()[i];
            const std::string 类型 = display_name(*m.declared);
            if (类型.find("设施类") != std::string::npos || 类型.find("顾客类") != std::string::npos ||
                类型.find("活动类") != std::string::npos || 类型.find("员工类") != std::string::npos)
                continue;
            成员.push_back({m.name, *m.declared});
            值.push_back(全部.values[i]);
        }
        EXPECT_EQ(成员.size(), 全部.layout->members().size() - 5);
        const node_id 神谕根 = 图.add_object(图.define_class("游戏存档数据", std::move(成员)), std::move(值));
        const write_result 写 = write(图, 神谕根);
        EXPECT_TRUE(写.ok()) << 写.error;
        const fs::path 文件 = o->目录 / "ours.save";
        std::ofstream(文件, std::ios::binary).write(reinterpret_cast<const char*>(写.bytes.data()),
                                                    static_cast<std::streamsize>(写.bytes.size()));
        return o->运行(命令名, 文件);
    }
    const 神谕* o = nullptr;
};

TEST_F(存档与神谕, TheOracleReadsOurLateGameSaveWithOurContent) {
    const auto 存档 = 存档样本::晚期存档();
    const auto 结果 = 交给神谕(*存档, "dump");
    ASSERT_EQ(结果.状态, 0) << 结果.输出;
    EXPECT_EQ(结果.输出, 神谕文本::打印(*存档));
    EXPECT_NE(结果.输出.find("$.本月热门游戏[0] -> #"), std::string::npos);
}

TEST_F(存档与神谕, TheOracleReadsBackTheSampleWeReadWithTheSameContent) {
    std::string 错误;
    const auto 读 = 存档格式::读取<游戏存档数据>(读字节(神谕目录() / "game.nrbf"), 错误);
    ASSERT_TRUE(读) << 错误;
    const auto 结果 = 交给神谕(*读, "dump");
    ASSERT_EQ(结果.状态, 0) << 结果.输出;
    EXPECT_EQ(结果.输出, 神谕文本::打印(*读));
}

TEST_F(存档与神谕, TheOracleSpotsTheOnlyDifferenceFromItsSample) {
    // Its own check compares with the sample graph; ours differs first at the null offer slot.
    const auto 结果 = 交给神谕(*存档样本::神谕样本存档(), "check");
    EXPECT_EQ(结果.状态, 1) << 结果.输出;
    EXPECT_NE(结果.输出.find("expected: $.设备字典{0}.value[0].当前可选词条数组[1] = null"), std::string::npos)
        << 结果.输出;
}

}  // namespace
