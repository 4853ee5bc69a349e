/*
 * Builds and combines the affine matrices that place objects in the scene. Elements sit at
 * m[column * 4 + row], so the translation occupies 12 to 14, and the builders start from an
 * identity matrix and overwrite only what differs. Points are column vectors: in a product the
 * right-hand matrix acts first.
 */
#include "platform/engine/Math.h"

namespace runemarch::platform::engine {

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
Mat4 RotX(float deg) {
    Mat4 r;
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    r.m[5] = c; r.m[6] = s; r.m[9] = -s; r.m[10] = c;
    return r;
}
Mat4 RotY(float deg) {
    Mat4 r;
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    r.m[0] = c; r.m[2] = -s; r.m[8] = s; r.m[10] = c;
    return r;
}
// A positive angle turns +x towards +y: at 90 degrees (1, 0, 0) becomes (0, 1, 0).
Mat4 RotZ(float deg) {
    Mat4 r;
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    r.m[0] = c; r.m[1] = s; r.m[4] = -s; r.m[5] = c;
    return r;
}
}  // namespace

Mat4 Mat4::RotateEuler(Vec3 d) {
    Mat4 r;
    // Zero angles skip their trigonometry and multiplication; the factor would be the identity.
    if (d.y != 0) r = r * RotY(d.y);
    if (d.x != 0) r = r * RotX(d.x);
    if (d.z != 0) r = r * RotZ(d.z);
    return r;
}

// Scales, then rotates, then moves: with t = (10, 0, 0), 90 degrees about Z and scale 2, (1, 0, 0)
// goes to (2, 0, 0), (0, 2, 0) and finally (10, 2, 0).
Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) { return Translate(t) * RotateEuler(e) * Scale(s); }

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as fits directions and offsets.
Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Affine inverse: invert the 3x3 part, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Mat4 r;
    // A matrix that flattens space, such as one with a zero scale axis, has no inverse; the
    // identity is returned instead.
    if (std::fabs(det) < 1e-12f) return r;
    float inv = 1.0f / det;
    r.m[0] = (e * i - f * h) * inv;
    r.m[4] = (c * h - b * i) * inv;
    r.m[8] = (b * f - c * e) * inv;
    r.m[1] = (f * g - d * i) * inv;
    r.m[5] = (a * i - c * g) * inv;
    r.m[9] = (c * d - a * f) * inv;
    r.m[2] = (d * h - e * g) * inv;
    r.m[6] = (b * g - a * h) * inv;
    r.m[10] = (a * e - b * d) * inv;
    Vec3 t{m[12], m[13], m[14]};
    // Needs the 3x3 part of r filled in first. For scale 2 and translation 10 the inverse has
    // scale 0.5 and translation -5, so 14 maps back to 2.
    Vec3 it = r.TransformVector(t);
    r.m[12] = -it.x;
    r.m[13] = -it.y;
    r.m[14] = -it.z;
    return r;
}

}  // namespace runemarch::platform::engine
