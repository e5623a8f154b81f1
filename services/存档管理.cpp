// The save manager's file work: folders, atomic writes and what interrupted ones leave, reads with a
// corrupt file moved aside and an unreadable one left alone, deletion, and the ID check that keeps
// every save inside the save folder.
#include "services/存档管理.h"

#include <cstdio>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "services/方法.h"

namespace {

namespace fs = std::filesystem;

// A file name is at most 255 bytes; the extension and a moved-aside suffix must still fit.
constexpr std::size_t 最长存档ID = 200;

// No save of the game comes near this; a larger file is not read into memory.
constexpr std::uintmax_t 最大存档字节 = std::uintmax_t{64} << 20;

}  // namespace

// Escapes byte by byte: a newline becomes the four characters \x0a, while bytes from 0x80 up pass
// through unchanged, so UTF-8 Chinese text stays legible.
std::string 存档管理::可显示(std::string_view 文本) {
    std::string 结果;
    for (const char c : 文本) {
        // Where char is signed, the bytes of UTF-8 text are negative; without this cast they would
        // all fall below 0x20 and be escaped.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char 转义[8];
            std::snprintf(转义, sizeof 转义, "\\x%02x", u);
            结果 += 转义;
        } else {
            结果 += c;
        }
    }
    return 结果;
}

void 存档管理::onCreated() {
    单例基类<存档管理>::onCreated();
    if (object().marked_for_destroy()) return;  // a duplicate, already on its way out
    // The && stops at the first folder that fails, so the cleanup runs only when both exist.
    if (创建目录(存档根路径()) && 创建目录(游戏存档路径())) 清理中断的保存();
}

void 存档管理::清理中断的保存() {
    // Limits the cleanup to temporary files whose target was a save; leftovers of other writes
    // stay.
    const auto 是存档 = [](std::string_view 目标) { return 目标.ends_with(存档扩展名); };
    for (const std::string& 名 : engine::remove_unfinished_writes(游戏存档路径(), 是存档))
        engine::log_info("[存档管理] 已删除中断的保存留下的临时文件: " + 名);
}

fs::path 存档管理::存档根路径() const { return engine::data_folder() / "存档"; }

fs::path 存档管理::游戏存档路径() const { return 存档根路径() / "游戏存档"; }

// Joins the text as it is. The private paths check the ID with 存档ID问题 first, and a new caller must
// do the same or the result may lie outside the folder.
fs::path 存档管理::存档文件(std::string_view 存档ID) const {
    return 游戏存档路径() / (std::string(存档ID) + std::string(存档扩展名));
}

// The first reason found wins. Length counts bytes, not characters: at three bytes each, 66
// Chinese characters (198 bytes) pass and 67 (201) do not.
std::string 存档管理::存档ID问题(std::string_view 存档ID) {
    if (存档ID.empty()) return "存档ID为空";
    std::string 原因;
    if (存档ID.size() > 最长存档ID) 原因 = "长度超过 " + std::to_string(最长存档ID) + " 字节";
    else if (存档ID.find_first_of("/\\") != std::string_view::npos) 原因 = "含有路径分隔符";
    else if (存档ID.find("..") != std::string_view::npos) 原因 = "含有 \"..\"";
    else if (存档ID.front() == '.') 原因 = "以 \".\" 开头";
    for (const char c : 存档ID)
        if (原因.empty() && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)) 原因 = "含有控制字符";
    if (原因.empty()) return "";
    // The cut keeps an overlong ID from flooding the log line.
    return "存档ID \"" + 可显示(存档ID.substr(0, 最长存档ID)) + "\" 不能用作存档文件名: " + 原因;
}

bool 存档管理::创建目录(const fs::path& 路径) {
    std::error_code 错误;
    if (fs::is_directory(路径, 错误)) return true;
    // The error code decides, not the return value, which is also false when nothing new had to be
    // created.
    fs::create_directories(路径, 错误);
    if (!错误) return true;
    const std::string 原因 = "创建目录失败: " + 路径.string() + ": " + 错误.message();
    engine::log_error("[存档管理] " + 原因);
    // Nothing can be saved there: the player should hear of it before the first save fails.
    保存状况_.失败中 = true;
    保存状况_.原因 = 原因;
    return false;
}

bool 存档管理::保存记录(const std::shared_ptr<基础存档数据>& 记录, const 编码器& 编码) {
    if (!记录) {
        保存失败("存档数据为空");
        return false;
    }
    // Stamped before encoding, so the written bytes carry the new time.
    记录->最后保存时间 = 方法::当前时间();
    if (const std::string 问题 = 存档ID问题(记录->存档ID); !问题.empty()) {
        保存失败(问题);
        return false;
    }
    const 存档格式::写入结果 写入 = 编码(*记录);
    // Encoding and writing share one error text: a failed encoding skips the write, so the
    // previous file stays as it was.
    std::string 错误 = 写入.错误;
    if (错误.empty()) {
        const std::string_view 字节(reinterpret_cast<const char*>(写入.字节.data()), 写入.字节.size());
        engine::write_file_atomically(存档文件(记录->存档ID), 字节, 错误);
    }
    if (!错误.empty()) {
        保存失败(错误);
        return false;
    }
    保存状况_.失败中 = false;
    保存状况_.原因.clear();
    // Reached only once the file is written. The cache shares the caller's object, so later
    // changes to it show in cached reads too.
    存档缓存.insert_or_assign(记录->存档ID, 记录);
    engine::log_info("[存档管理] 成功保存游戏存档: " + 记录->存档名称 + " (ID: " + 记录->存档ID + ")");
    return true;
}

void 存档管理::保存失败(const std::string& 原因) {
    engine::log_error("[存档管理] 保存游戏存档失败: " + 原因);
    保存状况_.失败中 = true;
    保存状况_.原因 = 原因;
    ++保存状况_.失败次数;
}

bool 存档管理::可以读取(const std::string& 存档ID) {
    const std::string 问题 = 存档ID问题(存档ID);
    if (!问题.empty()) engine::log_error("[存档管理] 读取存档失败: " + 问题);
    return 问题.empty();
}

// Three outcomes: a record; neither record nor reason, when the file is missing or was moved
// aside; or no record with a reason, when it exists but is out of reach. 读取存档 passes only the last
// to 无法读取回调.
存档管理::读取结果 存档管理::读取文件(const std::string& 存档ID, const 解码器& 解码) {
    const fs::path 文件 = 存档文件(存档ID);
    std::error_code 状态;
    const bool 存在 = fs::exists(文件, 状态);
    // A missing file leaves the error code clear; a set code means the check itself failed, which
    // must not pass for "no save".
    if (!存在 && !状态) {
        engine::log_warning("[存档管理] 游戏存档不存在: " + 存档ID);
        return {};
    }
    std::string 错误 = 状态 ? 状态.message() : "";
    bool 太大 = false;
    const auto 字节 = 存在 ? 读取存档字节(文件, 错误, &太大) : std::nullopt;
    // A file that is too large skips this branch and is moved aside below like a corrupt one, its
    // size message still in 错误.
    if (!字节 && !太大) {
        // Not corrupt, only out of reach for now: a fresh game would overwrite the player's progress.
        错误 = "无法读取 " + 文件.string() + ": " + 错误;
        engine::log_error("[存档管理] 读取游戏存档缓存失败: " + 错误);
        return {nullptr, 错误};
    }
    std::shared_ptr<基础存档数据> 记录 = 字节 ? 解码(*字节, 错误) : nullptr;
    if (!记录) {
        engine::log_error("[存档管理] 读取游戏存档缓存失败: " + 错误);
        移到一旁(文件);
        return {};
    }
    // The file is the save: later saves build their path from the ID, so it must name this file.
    if (记录->存档ID != 存档ID) {
        engine::log_warning("[存档管理] 存档内的存档ID \"" + 可显示(记录->存档ID.substr(0, 最长存档ID)) + "\" 与文件名不符，已改为 \"" +
                            存档ID + "\"");
        // Corrects the record in memory only; the file gets the right ID at the next save.
        记录->存档ID = 存档ID;
    }
    存档缓存.insert_or_assign(存档ID, 记录);
    engine::log_info("[存档管理] 成功读取游戏存档: " + 记录->存档名称 + " (ID: " + 记录->存档ID + ")");
    return {记录, {}};
}

std::optional<std::vector<std::uint8_t>> 存档管理::读取存档字节(const fs::path& 文件, std::string& 错误, bool* 太大) {
    std::error_code 状态;
    const std::uintmax_t 大小 = fs::file_size(文件, 状态);
    if (状态) {
        错误 = 状态.message();
        return std::nullopt;
    }
    if (大小 > 最大存档字节) {
        错误 = "文件有 " + std::to_string(大小) + " 字节，不像是存档";
        if (太大) *太大 = true;
        return std::nullopt;
    }
    // The limit is passed again because the file may have grown since its size was taken.
    engine::file_bytes 读入 = engine::read_file(文件, 最大存档字节);
    if (!读入.bytes) 错误 = 读入.error;
    if (太大) *太大 = 读入.too_large;
    return std::move(读入.bytes);
}

void 存档管理::移到一旁(const fs::path& 文件) {
    const std::string 基名 = 文件.string() + ".corrupt-" + 方法::当前时间().format("yyyyMMdd-HHmmss");
    fs::path 去处 = 基名;
    std::error_code 错误;
    // Two moves within one second would share a name, and a POSIX rename silently replaces its
    // target; the second file therefore gets "-2", the next "-3".
    for (int 序号 = 2; fs::exists(去处, 错误); ++序号) 去处 = 基名 + "-" + std::to_string(序号);
    fs::rename(文件, 去处, 错误);
    if (错误) {
        engine::log_error("[存档管理] 无法移开读不出的存档 " + 文件.string() + ": " + 错误.message());
        return;
    }
    engine::log_warning("[存档管理] 读不出的存档已移到 " + 去处.string() + "，新游戏不会覆盖它");
}

// The parameters are taken by value so that the coroutine owns them across the wait.
engine::routine 存档管理::删除存档协程(std::string 存档ID, std::function<void(bool)> 回调方法) {
    // The manager may be destroyed during the wait, so members are reached through this reference
    // afterwards, never through this.
    const engine::ref<存档管理> 自己(this);
    co_await engine::wait_frame{};
    bool 成功 = false;
    const std::string 问题 = 存档ID问题(存档ID);
    if (存档ID.empty()) {
        engine::log_error("[存档管理] 删除存档失败: 存档ID为空");
    } else if (!问题.empty() || !自己) {
        engine::log_error("[存档管理] 删除游戏存档失败: " + (自己 ? 问题 : std::string("存档管理已销毁")));
    } else {
        const fs::path 文件 = 自己->存档文件(存档ID);
        std::error_code 错误;
        if (!fs::exists(文件, 错误) && !错误) {
            engine::log_warning("[存档管理] 要删除的游戏存档不存在: " + 存档ID);
        } else if (!错误 && fs::remove(文件, 错误) && !错误) {
            // Forgotten only after the file is gone; a failed removal keeps the cached record.
            自己->存档缓存.erase(存档ID);
            engine::log_info("[存档管理] 成功删除游戏存档: " + 存档ID);
            成功 = true;
        } else {
            engine::log_error("[存档管理] 删除游戏存档失败: " + 文件.string() + ": " + 错误.message());
        }
    }
    if (回调方法) 回调方法(成功);
}

// The record must not be null, since its ID is read at once. The same pointer comes back, which
// lets 创建新存档 cast it to its own T; a refusal reaches the callback as null.
std::shared_ptr<基础存档数据> 存档管理::登记新存档(std::shared_ptr<基础存档数据> 记录) {
    std::string 问题 = 存档ID问题(记录->存档ID);
    if (问题.empty() && 存档缓存.contains(记录->存档ID)) 问题 = "存档ID已存在: " + 记录->存档ID;
    if (!问题.empty()) {
        engine::log_error("[存档管理] 创建新存档失败: " + 问题);
        return nullptr;
    }
    存档缓存.insert_or_assign(记录->存档ID, 记录);
    engine::log_info("[存档管理] 成功创建新游戏存档: " + 记录->存档名称 + " (ID: " + 记录->存档ID + ")");
    return 记录;
}
