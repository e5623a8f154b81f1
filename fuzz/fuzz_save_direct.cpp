// libFuzzer target for the quick way of reading saves: on any bytes it either gives up or gives the
// records the bounded way gives (the same bytes when written again); it never reads a stream the
// bounded way refuses. 读取 answers exactly what the bounded way answers.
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

template <class T>
void 比较(std::span<const std::uint8_t> 字节) {
    const auto 快 = 存档格式::直接读取<T>(字节);
    std::string 错误;
    const auto 慢 = 存档格式::经图读取<T>(字节, 错误);
    std::string 总错误;
    const auto 总 = 存档格式::读取<T>(字节, 总错误);
    if ((总 != nullptr) != (慢 != nullptr) || 总错误 != 错误) 故障("读取 answered otherwise than the bounded way", 错误);
    if (!快) return;
    if (!慢) 故障("the quick way read a stream the bounded way refuses", 错误);
    const auto 快写 = 存档格式::写入(*快), 慢写 = 存档格式::写入(*慢);
    if (快写.字节 != 慢写.字节 || 快写.错误 != 慢写.错误) 故障("the two ways gave other records", 快写.错误);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> 字节(data, size);
    比较<游戏存档数据>(字节);
    比较<游戏设置数据>(字节);
    return 0;
}
