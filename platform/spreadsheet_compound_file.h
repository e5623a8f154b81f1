// The compound file (the container of legacy Office documents) as far as xls needs it: the
// workbook stream, read with every sector index and chain checked.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

using bytes_view = std::span<const std::uint8_t>;

inline std::uint16_t little_u16(bytes_view d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}
inline std::uint32_t little_u32(bytes_view d, std::size_t at) {
    return static_cast<std::uint32_t>(little_u16(d, at)) | (static_cast<std::uint32_t>(little_u16(d, at + 2)) << 16);
}

// The stream "Workbook" (or Excel 5's "Book"); false with the reason otherwise.
bool read_workbook_stream(bytes_view file, std::vector<std::uint8_t>& stream, std::string& error);

}  // namespace engine
