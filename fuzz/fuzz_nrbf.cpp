// libFuzzer target for the MS-NRBF reader: any bytes end in a graph or an error message, and a
// graph it accepts can be written again and read back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/nrbf_reader.h"
#include "platform/nrbf_writer.h"

namespace {

using namespace engine::nrbf;

read_options sample_classes() {
    read_options o;
    o.classes = {"基础存档数据", "设备词条", "设备类", "游戏类", "游戏存档数据", "杂项样本", "甲", "点"};
    o.enums = {"词条类型", "丙"};
    o.limits.max_total_elements = 1 << 18;
    return o;
}

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const read_options options = sample_classes();
    const read_result first = read({data, size}, options);
    if (!first.ok()) return 0;
    const write_result again = write(first.content, first.root);
    if (!again.ok()) return 0;  // e.g. value types that refer to themselves
    // Value types the stream referenced are written inline where used, which may nest deeper.
    static const read_options deeper = [] {
        read_options o = sample_classes();
        o.limits.max_depth = 256;
        return o;
    }();
    const read_result second = read(again.bytes, deeper);
    if (!second.ok()) fault("our own stream was refused", second.error);
    return 0;
}
