// Speech bubbles and floating texts. A callout is drawn after everything else of its callout layer
// (so above every character of a hall), kept inside the canvas's width, and moved up clear of the
// callouts drawn before it. Only the picture moves: the objects keep their positions.
#pragma once
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class callout : public component {
public:
    static constexpr std::string_view type_name = "Callout";
};

// The part of the tree whose callouts are drawn last, on top of it, and laid out together.
class callout_layer : public component {
public:
    static constexpr std::string_view type_name = "CalloutLayer";
    // Canvas units at the canvas's top that its callouts keep clear of (a header drawn over it).
    float top_inset = 0;
};

// A callout's rectangle on the reference canvas, y down.
struct callout_box {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const callout_box& other, float gap) const;
};

// How far to move each box: into [margin, canvas_width - margin] when its centre is on the canvas
// (a callout of a hall that is not shown stays where it is), then, from the lowest on screen up,
// above every box already placed that it would touch — or below them when above would reach into
// the top `ceiling` pixels.
std::vector<vec2> place_callouts(const std::vector<callout_box>& boxes, float canvas_width, float margin, float gap,
                                 float ceiling = 0);

}  // namespace engine
