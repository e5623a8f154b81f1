// Quaternion and matrix arithmetic.
#include "platform/math.h"

namespace engine {
namespace {
// Turns Euler angles into quaternions and back, and builds, multiplies and inverts affine
// matrices. from_euler makes a rotation, trs uses rotate to turn the axes into matrix columns, and
// transform_point carries points through the result. In both kinds of product the right operand
// acts first, and rotations are taken to be of unit length.
constexpr float deg_to_rad = 3.14159265358979f / 180.0f;
}

quaternion quaternion::from_euler(vec3 d) {
    const float cx = std::cos(d.x * deg_to_rad / 2), sx = std::sin(d.x * deg_to_rad / 2);
    const float cy = std::cos(d.y * deg_to_rad / 2), sy = std::sin(d.y * deg_to_rad / 2);
    const float cz = std::cos(d.z * deg_to_rad / 2), sz = std::sin(d.z * deg_to_rad / 2);
    const quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    // rotate puts the quaternion to the left of the vector, so the rightmost factor acts first.
    // to_euler is derived for this order and must change with it.
    return qy * qx * qz;
}

vec3 quaternion::to_euler() const {
    // Inverse of from_euler's Y·X·Z order.
    const float sinx = 2 * (w * x - y * z);
    vec3 r;
    // Near x = ±90 degrees, Y and Z turn about the same axis, so the whole turn goes to y. The
    // test also keeps a sine that rounding pushed past 1 away from asin.
    if (std::fabs(sinx) >= 0.9999f) {
        r.x = std::copysign(90.0f, sinx);
        r.y = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) / deg_to_rad;
        r.z = 0;
    } else {
        r.x = std::asin(sinx) / deg_to_rad;
        r.y = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) / deg_to_rad;
        r.z = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) / deg_to_rad;
    }
    // asin and atan2 also give negative angles: -30 comes back as 330.
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {wrap(r.x), wrap(r.y), wrap(r.z)};
}

quaternion operator*(quaternion a, quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

vec3 quaternion::rotate(vec3 v) const {
    const quaternion p{v.x, v.y, v.z, 0};
    const quaternion r = (*this) * p * inverse();
    return {r.x, r.y, r.z};
}

matrix4 matrix4::trs(vec3 t, quaternion q, vec3 s) {
    matrix4 r;
    // Scale acts first, then rotation, then the move: without rotation, scale 2 and position (5,
    // 0, 0) take (1, 0, 0) to (7, 0, 0).
    const vec3 ax = q.rotate({1, 0, 0}) * s.x, ay = q.rotate({0, 1, 0}) * s.y, az = q.rotate({0, 0, 1}) * s.z;
    r.m[0] = ax.x, r.m[1] = ax.y, r.m[2] = ax.z, r.m[3] = 0;
    r.m[4] = ay.x, r.m[5] = ay.y, r.m[6] = ay.z, r.m[7] = 0;
    r.m[8] = az.x, r.m[9] = az.y, r.m[10] = az.z, r.m[11] = 0;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
}

matrix4 operator*(const matrix4& a, const matrix4& b) {
    matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

vec3 matrix4::transform_point(vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

matrix4 matrix4::inverse() const {
    // Affine inverse: invert the 3x3 part, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    matrix4 r;
    // A flattened matrix, such as one with a zero scale, has no inverse; the answer is then the
    // identity that r starts as.
    if (det == 0) return r;
    const float k = 1 / det;
    r.m[0] = (e * i - f * h) * k, r.m[4] = (c * h - b * i) * k, r.m[8] = (b * f - c * e) * k;
    r.m[1] = (f * g - d * i) * k, r.m[5] = (a * i - c * g) * k, r.m[9] = (c * d - a * f) * k;
    r.m[2] = (d * h - e * g) * k, r.m[6] = (b * g - a * h) * k, r.m[10] = (a * e - b * d) * k;
    const vec3 t{m[12], m[13], m[14]};
    // Reads the 3x3 inverse just written, so it must come after it: scale 2 and move 5 give 0.5
    // and -2.5.
    r.m[12] = -(r.m[0] * t.x + r.m[4] * t.y + r.m[8] * t.z);
    r.m[13] = -(r.m[1] * t.x + r.m[5] * t.y + r.m[9] * t.z);
    r.m[14] = -(r.m[2] * t.x + r.m[6] * t.y + r.m[10] * t.z);
    return r;
}

}  // namespace engine
