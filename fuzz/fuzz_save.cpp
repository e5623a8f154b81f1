// libFuzzer target for save files: any bytes end in a game save or settings record, or in an error
// message. A machine that loads gives its derived values without fault, and a record that loads
// writes a stream that reads back to the very same stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/游戏存档数据.h"
#include "services/存档格式.h"
#include "services/游戏设置数据.h"

namespace {

[[noreturn]] void 故障(const char* 什么, const std::string& 细节) {
    std::fprintf(stderr, "%s: %s\n", 什么, 细节.c_str());
    std::abort();
}

// What the game computes from a loaded machine.
void 使用(const 游戏存档数据& 存档) {
    volatile std::int64_t 合计 = 0;
    for (const auto& [类型, 列表] : 存档.设备字典)
        for (const auto& 机 : 列表)
            if (机) 合计 = 合计 + 机->赚速() + 机->人气() + 机->升级价格() + 机->刷新词条价格();
}

template <class T>
void 往返(const T& 记录) {
    const auto 第一次 = 存档格式::写入(记录);
    if (!第一次.成功()) 故障("a loaded record could not be written", 第一次.错误);
    std::string 错误;
    const auto 读回 = 存档格式::读取<T>(第一次.字节, 错误);
    if (!读回) 故障("our own stream was refused", 错误);
    if (存档格式::写入(*读回).字节 != 第一次.字节) 故障("a record read back writes other bytes", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> 字节(data, size);
    std::string 错误;
    if (const auto 存档 = 存档格式::读取<游戏存档数据>(字节, 错误)) {
        使用(*存档);
        往返(*存档);
    }
    if (const auto 设置 = 存档格式::读取<游戏设置数据>(字节, 错误)) 往返(*设置);
    return 0;
}
