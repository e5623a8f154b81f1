// Transforms: position, rotation and scale relative to the parent object; rect transforms place a
// UI rectangle by anchors, pivot, anchored position and size delta inside the parent's rectangle.
#pragma once
#include "platform/math.h"

namespace engine {

class scene_object;
class rect_transform;

class transform {
public:
    explicit transform(scene_object& owner) : owner_(owner) {}
    virtual ~transform() = default;
    transform(const transform&) = delete;
    transform& operator=(const transform&) = delete;

    scene_object& owner() const { return owner_; }
    transform* parent() const;
    virtual rect_transform* as_rect() { return nullptr; }

    virtual vec3 local_position() const { return local_position_; }
    virtual void set_local_position(vec3 p) { local_position_ = p; }
    quaternion local_rotation() const { return local_rotation_; }
    void set_local_rotation(quaternion q) { local_rotation_ = q; }
    vec3 local_scale() const { return local_scale_; }
    void set_local_scale(vec3 s) { local_scale_ = s; }
    vec3 local_euler_angles() const { return local_rotation_.to_euler(); }
    void set_local_euler_angles(vec3 degrees) { local_rotation_ = quaternion::from_euler(degrees); }

    matrix4 local_to_world() const;
    vec3 position() const;
    void set_position(vec3 world);
    quaternion rotation() const;
    void set_rotation(quaternion world);
    void set_euler_angles(vec3 degrees) { set_rotation(quaternion::from_euler(degrees)); }
    // Product of the scales up the chain (rotation ignored).
    vec3 lossy_scale() const;

protected:
    vec3 local_position_;

private:
    scene_object& owner_;
    quaternion local_rotation_;
    vec3 local_scale_{1, 1, 1};
};

class rect_transform final : public transform {
public:
    using transform::transform;
    rect_transform* as_rect() override { return this; }

    vec2 anchor_min{0.5f, 0.5f};
    vec2 anchor_max{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 anchored_position;
    vec2 size_delta{100, 100};

    // Size of the rectangle, resolved against the parent's rectangle when there is one.
    vec2 size() const;
    // The rectangle's lower-left corner in its own local space (the pivot is the origin).
    vec2 rect_min() const { return vec2{} - pivot * size(); }
    vec3 local_position() const override;
    void set_local_position(vec3 p) override;
    // Whether a world point lies inside this rectangle.
    bool contains_world_point(vec2 world) const;

private:
    rect_transform* parent_rect() const;
    vec2 anchor_reference() const;
};

}  // namespace engine
