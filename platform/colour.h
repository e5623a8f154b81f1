// A colour with red, green, blue and alpha, each 0 to 1.
#pragma once

namespace engine {

struct colour {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(colour, colour) = default;
};

}  // namespace engine
