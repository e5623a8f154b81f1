// The NRBF oracle's record classes and its two sample graphs (root 游戏存档数据 and 杂项样本),
// described and built through our graph API the way the game will describe its own classes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "nrbf_text.h"
#include "platform/nrbf_graph.h"
#include "platform/nrbf_reader.h"

namespace nrbf_test {

// The oracle's C# assembly name: under it our writer can give the sample files byte for byte.
inline constexpr std::string_view oracle_library =
    "ArcadeGameLogic, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The oracle's classes, defined in one graph.
struct sample_classes {
    explicit sample_classes(engine::nrbf::graph& g);

    engine::nrbf::type affix_kind;              // enum 词条类型
    const engine::nrbf::class_layout& affix;    // 设备词条
    const engine::nrbf::class_layout& machine;  // 设备类
    const engine::nrbf::class_layout& game;     // 游戏类
    const engine::nrbf::class_layout& save;     // 游戏存档数据 (base 基础存档数据)
    const engine::nrbf::class_layout& extras;   // 杂项样本
};

engine::nrbf::read_options sample_read_options();
text_hints sample_hints();

// Samples.Game() and Samples.Extras() of the oracle, value for value.
engine::nrbf::node_id build_game_sample(engine::nrbf::graph& g);
engine::nrbf::node_id build_extras_sample(engine::nrbf::graph& g);

// A 游戏类 object.
engine::nrbf::node_id add_game(engine::nrbf::graph& g, const sample_classes& c, std::int32_t id, std::string_view name,
                               std::int32_t kind, std::int32_t price, std::int32_t popularity, bool unlocked);

engine::nrbf::date_ticks civil_ticks(int year, int month, int day, int hour, int minute, int second, int millisecond,
                                     engine::nrbf::time_kind kind);

// The oracle's folder (Oracle.cs, game.nrbf, game.txt …): $ARCADE_NRBF_ORACLE, else
// shared/reference/nrbf-oracle beside the source tree; empty when neither exists.
std::filesystem::path oracle_folder();

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file);
std::string read_text(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace nrbf_test
