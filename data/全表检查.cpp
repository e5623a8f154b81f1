// The workbook check: each registered sheet converted as the game converts it, with every problem
// kept with its sheet, row and column, then the contracts on the resulting tables.
#include "data/全表检查.h"

#include <map>
#include <set>
#include <tuple>

#include "data/全表约定.h"
#include "services/Excel页面配置.h"

namespace {

// Turns a workbook into a list of problem lines by running its sheets through the page converter.
// 运行 first reads the registered sheets, where 读取页面 fills 字典_ with records and 记录行_ with their
// rows, and only then checks the contracts, since these compare one table with another. A contract
// names a record by ID, and 所在行 leads back from there to the row. Rows and columns are 0-based
// inside and shown as a spreadsheet counts them: row 4, column 2 reads 第5行 C列.
std::string 位置(std::string_view 文件名, std::string_view 工作表, std::int32_t 行, std::optional<std::int32_t> 列 = {}) {
    std::string 文本 = std::string(文件名) + ": 工作表 " + std::string(工作表) + " 第" + std::to_string(行 + 1) + "行";
    if (列) 文本 += " " + 列名(*列) + "列";
    return 文本;
}

class 全表检查 {
public:
    explicit 全表检查(std::string_view 文件名) : 文件名_(文件名) {}

    std::vector<std::string> 运行(const engine::workbook& 工作簿) {
        遍历表格注册([&](auto 类型, std::string_view 表名, auto 键) {
            using T = typename decltype(类型)::type;
            const engine::workbook_sheet* 数据页 = 工作簿.find_sheet(表名);
            if (!数据页) {
                问题_.push_back(std::string(文件名_) + ": 缺少工作表 " + std::string(表名));
                缺少的表_.insert(std::string(表名));
                return;
            }
            读取页面<T>(*数据页, 键);
        });
        const 配置表引用 表{std::get<配置字典<设施类>>(字典_), std::get<配置字典<顾客类>>(字典_),
                            std::get<配置字典<活动类>>(字典_), std::get<配置字典<游戏类>>(字典_),
                            std::get<配置字典<设备类>>(字典_), std::get<配置字典<员工类>>(字典_),
                            std::get<配置字典<游戏厅排名>>(字典_)};
        for (const 约定问题& 问题 : 检查表格约定(表)) {
            if (缺少的表_.contains(问题.工作表)) continue;  // its one line says it all
            // A contract on a whole table carries no ID, so its line names the sheet alone.
            const auto 行 = 问题.记录ID ? 所在行(问题.工作表, *问题.记录ID) : std::nullopt;
            const std::string 开头 = 行 ? 位置(文件名_, 问题.工作表, *行)
                                        : std::string(文件名_) + ": 工作表 " + 问题.工作表;
            问题_.push_back(开头 + ": " + 问题.描述);
        }
        // Moves the list out, so one object serves one run; 检查全表 builds a new one per call.
        return std::move(问题_);
    }

private:
    template <class T, class 键类型>
    void 读取页面(const engine::workbook_sheet& 数据页, 键类型 键) {
        const std::string 表名(数据页.name());
        std::vector<std::int32_t> 数据行;
        // Row 0 holds the headers. 收到 pairs the nth record with the nth entry here, which relies
        // on the converter delivering one record per data row in this same order.
        for (const auto& 行 : 数据页.rows())
            if (行.index() > 0) 数据行.push_back(行.index());
        std::size_t 第几条 = 0;
        std::set<std::int32_t> 已报表头;
        auto& 字典 = std::get<配置字典<T>>(字典_);
        const auto 收到 = [&](std::shared_ptr<T> 记录) {
            const std::int32_t 行 = 第几条 < 数据行.size() ? 数据行[第几条] : 0;
            ++第几条;
            const std::int32_t ID = (*记录).*键;
            auto& 行号 = 记录行_[表名];
            // With ID 5 on rows 3 and 7, the line stands at 第8行 and points to 第4行. The stored row
            // then becomes 7, so a third copy points to 第8行.
            if (const auto 之前 = 行号.find(ID); 之前 != 行号.end())
                问题_.push_back(位置(文件名_, 表名, 行) + ": ID " + std::to_string(ID) + " 与第" +
                                std::to_string(之前->second + 1) + "行重复，后一行会替换前一行");
            行号[ID] = 行;
            字典.insert_or_assign(ID, std::move(记录));
        };
        const auto 报告 = [&](const 表格问题& 问题) {
            switch (问题.类型) {
                case 表格问题::种类::缺少表头:
                    问题_.push_back(std::string(文件名_) + ": 工作表 " + 表名 + " 第1行: 缺少表头行，整张表不会被读取");
                    break;
                case 表格问题::种类::无此字段:
                    // One line per unknown column, however often it is reported.
                    if (已报表头.insert(问题.列).second)
                        问题_.push_back(位置(文件名_, 表名, 0, 问题.列) + ": 表头 \"" + 问题.表头 + "\" 不是 " +
                                        std::string(T::type_name) + " 的字段，此列不会被读取");
                    break;
                case 表格问题::种类::转换失败:
                    问题_.push_back(位置(文件名_, 表名, 问题.行, 问题.列) + ": " + 问题.描述);
                    break;
            }
        };
        Excel页面配置::创建<T>(收到).处理(&数据页, 报告);
    }

    std::optional<std::int32_t> 所在行(const std::string& 工作表, std::int32_t ID) const {
        const auto 表 = 记录行_.find(工作表);
        if (表 == 记录行_.end()) return std::nullopt;
        const auto 行 = 表->second.find(ID);
        if (行 == 表->second.end()) return std::nullopt;
        return 行->second;
    }

    std::string_view 文件名_;
    std::tuple<配置字典<设施类>, 配置字典<顾客类>, 配置字典<活动类>, 配置字典<游戏类>, 配置字典<设备类>,
               配置字典<员工类>, 配置字典<游戏厅排名>>
        字典_;
    std::map<std::string, std::map<std::int32_t, std::int32_t>> 记录行_;  // sheet → ID → 0-based row
    std::set<std::string> 缺少的表_;
    std::vector<std::string> 问题_;
};

}  // namespace

std::string 列名(std::int32_t 列) {
    std::string 名;
    // There is no zero digit, hence the n - 1 in both places: column 25 gives Z, 26 gives AA and
    // 27 gives AB.
    for (std::int32_t n = 列 + 1; n > 0; n = (n - 1) / 26) 名.insert(名.begin(), static_cast<char>('A' + (n - 1) % 26));
    return 名;
}

std::vector<std::string> 检查全表(const engine::workbook& 工作簿, std::string_view 文件名) {
    return 全表检查(文件名).运行(工作簿);
}
