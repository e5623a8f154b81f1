// Transform arithmetic; world values are derived on demand from the parent chain.
#include "platform/transform.h"

#include "platform/scene_object.h"

namespace engine {

// Converts between local and world placement by recursing through the parents, with nothing
// cached, so moving an ancestor shows in the next read. The world setters invert the parent's
// values to find the local ones. Rect transforms join in by overriding the local position, which
// they work out from anchors and pivot.
transform* transform::parent() const {
    scene_object* p = owner_.parent();
    return p ? &p->get_transform() : nullptr;
}

matrix4 transform::local_to_world() const {
    const matrix4 local = matrix4::trs(local_position(), local_rotation_, local_scale_);
    const transform* p = parent();
    // The parent's matrix stands on the left, so the local placement applies first.
    return p ? p->local_to_world() * local : local;
}

vec3 transform::position() const {
    const transform* p = parent();
    return p ? p->local_to_world().transform_point(local_position()) : local_position();
}

void transform::set_position(vec3 world) {
    const transform* p = parent();
    // The virtual setter lets a rect transform store the result as its anchored position.
    set_local_position(p ? p->local_to_world().inverse().transform_point(world) : world);
}

quaternion transform::rotation() const {
    const transform* p = parent();
    return p ? p->rotation() * local_rotation_ : local_rotation_;
}

void transform::set_rotation(quaternion world) {
    const transform* p = parent();
    local_rotation_ = p ? p->rotation().inverse() * world : world;
}

vec3 transform::lossy_scale() const {
    const transform* p = parent();
    if (!p) return local_scale_;
    const vec3 s = p->lossy_scale();
    return {s.x * local_scale_.x, s.y * local_scale_.y, s.z * local_scale_.z};
}

rect_transform* rect_transform::parent_rect() const {
    transform* p = parent();
    return p ? p->as_rect() : nullptr;
}

vec2 rect_transform::size() const {
    const rect_transform* p = parent_rect();
    // With a parent 800 wide, anchors 0 and 1 and a delta of -20 give 780; equal anchors leave
    // just the delta.
    return p ? (anchor_max - anchor_min) * p->size() + size_delta : size_delta;
}

vec2 rect_transform::anchor_reference() const {
    const rect_transform* p = parent_rect();
    if (!p) return {};
    const vec2 parent_size = p->size();
    const vec2 lower = p->rect_min() + anchor_min * parent_size;
    const vec2 upper = p->rect_min() + anchor_max * parent_size;
    // The pivot picks the point between the two anchors: with lower -200, upper 200 and pivot 0.5
    // it is 0.
    return lower + (upper - lower) * pivot;
}

vec3 rect_transform::local_position() const {
    const vec2 p = anchor_reference() + anchored_position;
    return {p.x, p.y, local_position_.z};
}

void rect_transform::set_local_position(vec3 p) {
    anchored_position = vec2{p.x, p.y} - anchor_reference();
    local_position_.z = p.z;
}

bool rect_transform::contains_world_point(vec2 world) const {
    const vec3 local = local_to_world().inverse().transform_point({world.x, world.y, 0});
    const vec2 lo = rect_min(), hi = lo + size();
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

}  // namespace engine
