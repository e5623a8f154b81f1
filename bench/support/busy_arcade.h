// The busy arcade the frame and render benchmarks measure: the real scene and workbook, every machine
// unlocked and every game owned, fifteen or more customers walking, queueing and playing, the cleaner,
// the network administrator and the security guard walking, the desk clerk serving, coins on the floor.
#pragma once
#include <cstddef>
#include <string>

class 游戏场景;

namespace bench {

inline constexpr float frame_seconds = 1.0f / 60.0f;

// The whole arcade bought and staffed and played for 40 s; none, with the reason, when it cannot start.
游戏场景* busy_arcade(std::string& error);
// New customers for those who left, and the floor neither empty nor piling up with coins.
void keep_busy(游戏场景& scene);
std::size_t coins_on_floor(const 游戏场景& scene);

}  // namespace bench
