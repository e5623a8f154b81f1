// The layers build upward only: platform → framework → services → data → simulation → ads → panels → app.
// A header included against that order builds fine as long as nothing links through it, so the
// includes themselves are read here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The position in this list is the layer number: a file may include from its own position or an
// earlier one. A new source folder has to be added here, or it is neither scanned nor recognised
// as a target.
const std::vector<std::string> 层次 = {"platform", "framework", "services", "data",
                                       "simulation", "ads", "panels", "app"};

// Folders outside the list give nullopt instead of a number, so includes of libraries or test
// helpers are never reported.
std::optional<std::size_t> 层号(const std::string& 文件夹) {
    const auto it = std::find(层次.begin(), 层次.end(), 文件夹);
    if (it == 层次.end()) return std::nullopt;
    return static_cast<std::size_t>(it - 层次.begin());
}

// "file:line includes x/y.h" for every include under root whose layer sits above the file's own.
std::vector<std::string> 向上的包含(const fs::path& 根) {
    // Captures the first folder of the included path. A slash is required, so <vector> does not
    // match, and the pattern starts at the beginning of the line, so an include behind a comment
    // sign does not either. Spaces around the # are allowed.
    static const std::regex 包含行(R"(^\s*#\s*include\s*[<"]([^/">]+)/[^">]*[">])");
    std::vector<std::string> 违规;
    for (std::size_t 本层 = 0; 本层 < 层次.size(); ++本层) {
        const fs::path 文件夹 = 根 / 层次[本层];
        // A layer folder may be missing, as it is in the small tree below.
        if (!fs::is_directory(文件夹)) continue;
        for (const auto& 项 : fs::recursive_directory_iterator(文件夹)) {
            const fs::path& 文件 = 项.path();
            if (!项.is_regular_file() || (文件.extension() != ".h" && 文件.extension() != ".cpp")) continue;
            std::ifstream in(文件);
            std::string 行;
            for (int 行号 = 1; std::getline(in, 行); ++行号) {
                std::smatch m;
                if (!std::regex_search(行, m, 包含行)) continue;
                const auto 目标层 = 层号(m[1].str());
                // Strictly greater, so includes within one layer are fine. From data (3), services
                // (2) is allowed and simulation (4) is reported.
                if (目标层 && *目标层 > 本层) {
                    // Cuts the matched text at its opening bracket or quote, so the report reads
                    // the same however the directive was spaced.
                    违规.push_back(fs::relative(文件, 根).string() + ":" + std::to_string(行号) + " includes " +
                                   m[0].str().substr(m[0].str().find_first_of("<\"")));
                }
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes the result comparable.
    std::sort(违规.begin(), 违规.end());
    return 违规;
}

// A scratch source tree that lives as long as the object. The process id in its name keeps test
// processes running at the same time apart.
struct 临时树 {
    fs::path 根 = fs::temp_directory_path() / ("include_order_" + std::to_string(::getpid()));
    临时树() { fs::create_directories(根); }
    ~临时树() { fs::remove_all(根); }
    void 写(const std::string& 相对路径, const std::string& 内容) const {
        fs::create_directories((根 / 相对路径).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the scan reads it.
        std::ofstream(根 / 相对路径) << 内容;
    }
};

TEST(层次包含, 源码里没有向上的包含) {
    const auto 违规 = 向上的包含(ARCADE_SOURCE_DIR);
    std::string 列表;
    for (const auto& v : 违规) 列表 += "\n  " + v;
    EXPECT_TRUE(违规.empty()) << "includes against the layer order:" << 列表;
}

TEST(层次包含, 只点名向上的那一行) {
    临时树 树;
    // Three includes in one file: same layer, lower layer, higher layer. Only the third is a
    // violation, and its odd spacing must still match.
    树.写("data/表.cpp",
          "#include \"data/表.h\"\n#include \"services/存档.h\"\n  #  include <simulation/场景.h>\n");
    树.写("data/表.h", "#include <vector>\n#include \"platform/log.h\"\n");
    树.写("simulation/场景.h", "#include \"data/表.h\"\n// #include \"panels/面板.h\" is not here\n");
    // Lies one folder deeper, so it also checks that the scan is recursive and that the layer
    // comes from the top folder.
    树.写("platform/sdl/窗口.cpp", "#include \"framework/事件.h\"\n");
    树.写("app/main.cpp", "#include \"panels/面板.h\"\n#include \"tests/support/x.h\"\n");
    // Points upward too, but is not a source file and must be ignored.
    树.写("panels/说明.txt", "#include \"app/commands.h\"\n");
    EXPECT_EQ(向上的包含(树.根), (std::vector<std::string>{"data/表.cpp:3 includes <simulation/场景.h>",
                                                          "platform/sdl/窗口.cpp:1 includes \"framework/事件.h\""}));
}

}  // namespace
