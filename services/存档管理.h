// 存档管理: save records as files in the writable data folder (存档/游戏存档/<存档ID>.save, one
// MS-NRBF stream each), with a cache of every record saved, read or created during the run. Each
// operation is a routine whose result arrives through its callback.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/单例基类.h"
#include "platform/log.h"
#include "platform/ordered_map.h"
#include "platform/routine.h"
#include "services/基础存档数据.h"
#include "services/存档格式.h"

// How the saves are going, for whoever tells the player: whether the latest save failed and why. A
// save that succeeds clears it; 失败次数 counts the failed saves of the run.
struct 保存状况 {
    bool 失败中 = false;
    std::string 原因;
    std::uint64_t 失败次数 = 0;
};

class 存档管理 : public 单例基类<存档管理> {
public:
    static constexpr std::string_view type_name = "存档管理";
    static constexpr std::string_view 存档扩展名 = ".save";

    engine::ordered_map<std::string, std::shared_ptr<基础存档数据>> 存档缓存;

    // Creates the save folders when missing and removes the temporary files of saves that a crash or
    // a kill interrupted. A save folder that cannot be made counts as a failing save at once.
    void onCreated() override;

    const 保存状况& 最近保存() const { return 保存状况_; }

    std::filesystem::path 存档根路径() const;
    std::filesystem::path 游戏存档路径() const;
    std::filesystem::path 存档文件(std::string_view 存档ID) const;

    // Writes the record to a temporary file beside its own and renames it over the old one, so a
    // crash never leaves a half-written save. Completes at once.
    template <存档格式::可存档 T>
    engine::routine 保存存档(std::shared_ptr<T> 存档数据, std::function<void(bool)> 回调方法 = {});
    // The cached record of that ID if it is a T, else the file's. The file names the record: an 存档ID
    // stored inside that differs is corrected to the requested one, so every later save goes back to
    // this file. A file that was read but is no T is moved aside, so the fresh game that follows never
    // overwrites it. A file that exists but cannot be read (permissions, an I/O error) is left alone and
    // 无法读取回调 gets the reason (回调方法 gets nothing when there is no 无法读取回调). Completes at once.
    template <存档格式::可存档 T>
    engine::routine 读取存档(std::string 存档ID, std::function<void(std::shared_ptr<T>)> 回调方法 = {},
                             std::function<void(const std::string&)> 无法读取回调 = {});
    // Waits one frame, then deletes the file and forgets the cached record.
    engine::routine 删除存档协程(std::string 存档ID, std::function<void(bool)> 回调方法 = {});
    // Waits one frame, then caches a new T made without arguments; nothing is written.
    template <存档格式::可存档 T>
    engine::routine 创建新存档(std::string 存档名称, std::function<void(std::shared_ptr<T>)> 回调方法 = {});

    // Why the ID cannot name a file inside the save folder (empty, path separators, "..", a leading "."
    // that would hide the file, control characters, too long), or nothing when it can.
    static std::string 存档ID问题(std::string_view 存档ID);
    // Text as it can be shown in a log line or on a terminal: control characters as \xNN.
    static std::string 可显示(std::string_view 文本);
    // A save file's bytes, or nothing with the reason (the path is the caller's to name); a file far
    // larger than any save is refused unread, and 太大 (when given) tells that case apart.
    static std::optional<std::vector<std::uint8_t>> 读取存档字节(const std::filesystem::path& 文件, std::string& 错误,
                                                              bool* 太大 = nullptr);

private:
    using 编码器 = std::function<存档格式::写入结果(const 基础存档数据&)>;
    using 解码器 = std::function<std::shared_ptr<基础存档数据>(std::span<const std::uint8_t>, std::string&)>;

    struct 读取结果 {
        std::shared_ptr<基础存档数据> 记录;
        std::string 无法读取;  // why an existing file could not be read
    };

    bool 创建目录(const std::filesystem::path& 路径);
    void 清理中断的保存();
    bool 保存记录(const std::shared_ptr<基础存档数据>& 记录, const 编码器& 编码);
    void 保存失败(const std::string& 原因);
    // False with the error logged when the ID cannot be used.
    bool 可以读取(const std::string& 存档ID);
    读取结果 读取文件(const std::string& 存档ID, const 解码器& 解码);
    void 移到一旁(const std::filesystem::path& 文件);
    std::shared_ptr<基础存档数据> 登记新存档(std::shared_ptr<基础存档数据> 记录);

    保存状况 保存状况_;
};

template <存档格式::可存档 T>
engine::routine 存档管理::保存存档(std::shared_ptr<T> 存档数据, std::function<void(bool)> 回调方法) {
    const bool 成功 = 保存记录(存档数据, [](const 基础存档数据& 记录) {
        return 存档格式::写入(static_cast<const T&>(记录));
    });
    if (回调方法) 回调方法(成功);
    co_return;
}

template <存档格式::可存档 T>
engine::routine 存档管理::读取存档(std::string 存档ID, std::function<void(std::shared_ptr<T>)> 回调方法,
                                   std::function<void(const std::string&)> 无法读取回调) {
    std::shared_ptr<T> 结果;
    if (可以读取(存档ID)) {
        const auto 缓存 = 存档缓存.find(存档ID);
        if (auto 已缓存 = 缓存 == 存档缓存.end() ? nullptr : std::dynamic_pointer_cast<T>(缓存->second)) {
            engine::log_info("[存档管理] 从缓存读取游戏存档: " + 已缓存->存档名称 + " (ID: " + 已缓存->存档ID + ")");
            结果 = std::move(已缓存);
        } else {
            读取结果 读入 =
                读取文件(存档ID, [](std::span<const std::uint8_t> 字节, std::string& 错误) -> std::shared_ptr<基础存档数据> {
                    return 存档格式::读取<T>(字节, 错误);
                });
            if (!读入.无法读取.empty() && 无法读取回调) {
                无法读取回调(读入.无法读取);
                co_return;
            }
            结果 = std::static_pointer_cast<T>(std::move(读入.记录));
        }
    }
    if (回调方法) 回调方法(std::move(结果));
}

template <存档格式::可存档 T>
engine::routine 存档管理::创建新存档(std::string 存档名称, std::function<void(std::shared_ptr<T>)> 回调方法) {
    (void)存档名称;  // the new record takes its own name
    const engine::ref<存档管理> 自己(this);
    co_await engine::wait_frame{};
    std::shared_ptr<T> 结果;
    if (自己) 结果 = std::static_pointer_cast<T>(自己->登记新存档(std::make_shared<T>()));
    if (回调方法) 回调方法(std::move(结果));
}
