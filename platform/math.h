// Small vector, quaternion and matrix types for transforms.
#pragma once
#include <cmath>

namespace engine {

// Plain value types that start at a neutral state: vectors at zero, the quaternion at no rotation,
// the matrix at identity. Vectors carry positions, angles and scales; a quaternion turns vectors,
// and matrix4::trs joins position, rotation and scale into one matrix that transforms points.
struct vec2 {
    float x = 0, y = 0;
    friend vec2 operator+(vec2 a, vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend vec2 operator-(vec2 a, vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend vec2 operator*(vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend vec2 operator*(vec2 a, vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(vec2, vec2) = default;
};

struct vec3 {
    float x = 0, y = 0, z = 0;
    friend vec3 operator+(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend vec3 operator-(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend vec3 operator*(vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(vec3, vec3) = default;
};

inline float distance(vec2 a, vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline float distance(vec3 a, vec3 b) {
    const vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

struct quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(quaternion, quaternion) = default;
    // Rotation from Euler angles in degrees, applied Z, then X, then Y.
    static quaternion from_euler(vec3 degrees);
    vec3 to_euler() const;
    // Flips only the vector part, which is the inverse only at unit length; rotate depends on
    // that.
    quaternion inverse() const { return {-x, -y, -z, w}; }
    friend quaternion operator*(quaternion a, quaternion b);
    vec3 rotate(vec3 v) const;
};

// Column-major affine 4x4 matrix.
struct matrix4 {
    // Row r of column c is m[c * 4 + r], so the translation sits in m[12] to m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static matrix4 trs(vec3 position, quaternion rotation, vec3 scale);
    friend matrix4 operator*(const matrix4& a, const matrix4& b);
    vec3 transform_point(vec3 p) const;
    matrix4 inverse() const;
};

}  // namespace engine
