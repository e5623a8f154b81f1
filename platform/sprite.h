// Sprites and textures as the widgets and the renderer see them.
#pragma once
#include <memory>
#include <string>

#include "platform/math.h"

namespace engine {

// A picture loaded from the asset folder: its source bytes (SVG or PNG) and its natural size.
struct texture {
    std::string path;
    std::string bytes;
    vec2 size;
};

struct sprite {
    std::string path;
    std::shared_ptr<const texture> image;
    vec2 size() const { return image ? image->size : vec2{}; }
};

}  // namespace engine
