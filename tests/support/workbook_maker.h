// Small workbooks for tests, built from tab-separated sheets by the same generator the build uses
// for 全表.xlsx, and the real sheet sources to start from.
#pragma once
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace test_workbooks {

// A fresh folder removed with everything in it at the end of the scope.
class temp_folder {
public:
    temp_folder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("arcade_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~temp_folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sheet name and its tab-separated text, in workbook order.
using sheet_list = std::vector<std::pair<std::string, std::string>>;

inline std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'') q.append("'\\''");
        else q.push_back(c);
    }
    return q + "'";
}

inline std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_text(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Writes the workbook; false when the generator refused.
inline bool make(const std::filesystem::path& out, const sheet_list& sheets) {
    temp_folder sources;
    std::string command = quoted(ARCADE_MAKE_WORKBOOK);
    command.append(" ").append(quoted(out.string()));
    for (const auto& [name, text] : sheets) {
        const auto file = sources.path() / (name + ".tsv");
        write_text(file, text);
        command.append(" ").append(quoted(file.string()));
    }
    std::filesystem::create_directories(out.parent_path());
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// Runs a few lines of Python with openpyxl imported and a fresh empty workbook `book`, then saves it
// to out: for shapes the generator refuses to write. Debian's python has openpyxl.
inline bool make_with_openpyxl(const std::filesystem::path& out, const std::string& body) {
    temp_folder scratch;
    const auto script = scratch.path() / "make.py";
    write_text(script, "import openpyxl, sys\nbook = openpyxl.Workbook()\nbook.remove(book.active)\n" + body +
                           "\nbook.save(sys.argv[1])\n");
    std::filesystem::create_directories(out.parent_path());
    return std::system(("/usr/bin/python3 " + quoted(script.string()) + " " + quoted(out.string())).c_str()) == 0;
}

inline const std::vector<std::string>& sheet_names() {
    static const std::vector<std::string> names{"辅助设施表", "顾客表", "活动表", "游戏表", "游戏主机升级", "员工表", "游戏厅排行榜"};
    return names;
}

// The seven sheets the game ships, read from their sources.
inline sheet_list real_sheets() {
    sheet_list sheets;
    for (const auto& name : sheet_names())
        sheets.emplace_back(name, read_text(std::filesystem::path(ARCADE_SOURCE_DIR) / "assets/workbook" / (name + ".tsv")));
    return sheets;
}

inline std::string& sheet(sheet_list& sheets, const std::string& name) {
    for (auto& [n, text] : sheets)
        if (n == name) return text;
    sheets.emplace_back(name, "");
    return sheets.back().second;
}

inline void remove_sheet(sheet_list& sheets, const std::string& name) {
    std::erase_if(sheets, [&](const auto& s) { return s.first == name; });
}

// Replaces the first occurrence of a text in a sheet (a row or a cell); a text that is not there
// is a mistake in the test.
inline void replace(sheet_list& sheets, const std::string& name, const std::string& from, const std::string& to) {
    std::string& text = sheet(sheets, name);
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("no \"" + from + "\" in sheet " + name);
    text.replace(at, from.size(), to);
}

// Replaces the whole row that starts with this text.
inline void replace_row(sheet_list& sheets, const std::string& name, const std::string& start, const std::string& row) {
    std::string& text = sheet(sheets, name);
    const auto at = text.find("\n" + start);
    if (at == std::string::npos) throw std::logic_error("no row \"" + start + "\" in sheet " + name);
    const auto end = text.find('\n', at + 1);
    text.replace(at + 1, end - at - 1, row);
}

// The built workbook the game ships.
inline std::filesystem::path shipped_workbook() { return std::filesystem::path(ARCADE_BINARY_DIR) / "assets/全表.xlsx"; }

}  // namespace test_workbooks
