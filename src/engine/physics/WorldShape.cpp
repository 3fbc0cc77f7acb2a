/*
 * Builds boxes, spheres and capsules in world space and answers bounds, distance, ray and overlap
 * questions about them. Each query switches on the kind and reads the fields that kind uses, so
 * shapes are meant to come from the factories, which also make sizes non-negative. Overlaps with a
 * round shape compare the squared distance to its core, a point or a segment, with a squared
 * radius, while two boxes go through a separating-axis test. Ray queries expect a unit direction,
 * because the sphere solution leaves out the quadratic's leading coefficient.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kEps = 1e-6f;

float Sq(float v) { return v * v; }

// Closest point on segment [a, b] to p, as the parameter t in 0..1.
float SegmentParam(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment shorter than about 0.001 is treated as its point a, which avoids dividing by
    // almost nothing.
    if (len2 < kEps) return 0.0f;
    return std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

float SqDistPointSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 c = a + (b - a) * SegmentParam(a, b, p);
    Vec3 d = p - c;
    return glm::dot(d, d);
}

// Squared distance between segments p1q1 and p2q2 (closest points of two segments, the classic clamped
// solution).
float SqDistSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEps && e <= kEps) {
        return glm::dot(r, r);
    }
    if (a <= kEps) {
        // Only the first segment is a point here, so s stays 0 and that point is projected onto
        // the second.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Nearly parallel segments leave denom close to zero, and s may then start anywhere,
            // so 0 is taken and t follows from it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the closest point on the second segment, so s is solved again for
            // that end; the old s could overstate the distance.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    Vec3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
    Vec3 d = c1 - c2;
    return glm::dot(d, d);
}

// Point in the box's own frame.
Vec3 ToBoxLocal(const WorldShape& box, const Vec3& p) {
    Vec3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

float SqDistPointBox(const WorldShape& box, const Vec3& p) {
    Vec3 l = ToBoxLocal(box, p);
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond a face counts. With half extents of 1, the local point (3, 0.5, -2)
        // exceeds by 2, nothing and 1, giving 4 + 1 = 5.
        float excess = std::fabs(l[i]) - box.half[i];
        if (excess > 0.0f) d2 += excess * excess;
    }
    return d2;
}

// The distance from a point moving along a segment to a convex box is convex in the segment parameter, so a
// golden-section search finds its minimum.
float SqDistSegmentBox(const WorldShape& box, const Vec3& a, const Vec3& b) {
    auto f = [&](float t) { return SqDistPointBox(box, a + (b - a) * t); };
    constexpr float kPhi = 0.6180339887f;
    float lo = 0.0f, hi = 1.0f;
    // The probes sit at golden-ratio positions, so after each shrink one old probe serves again
    // and a single new evaluation is enough. Each round keeps about 0.618 of the interval, which
    // falls below 1e-6 after about 29 rounds, within the cap of 40.
    float x1 = hi - kPhi * (hi - lo), x2 = lo + kPhi * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kPhi * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kPhi * (hi - lo);
            f2 = f(x2);
        }
    }
    // The probes approach the ends without sampling them, so both ends are evaluated here for a
    // minimum at t = 0 or 1.
    return std::min({f(0.0f), f(1.0f), f1, f2});
}

// Capsule against box. Most pairs the trigger step tests are settled without the search: a capsule end
// inside reach of the box overlaps it, and a capsule whose middle is farther from the box than half its
// core plus its radius (with a margin for rounding) cannot reach it.
bool CapsuleTouchesBox(const WorldShape& box, const Vec3& a, const Vec3& b, float radius) {
    const float r2 = Sq(radius);
    // The ends as the search reaches them, so that the answer is the search's own.
    if (SqDistPointBox(box, a + (b - a) * 0.0f) <= r2 || SqDistPointBox(box, a + (b - a) * 1.0f) <= r2)
        return true;
    const float reach = 0.5f * glm::length(b - a) + radius;
    const float mid = SqDistPointBox(box, (a + b) * 0.5f);
    // No point of the core is farther from its middle than half its length. A core of length 2
    // with radius 0.5 has a reach of 1.5 and a margin of 0.0016, so a middle more than 1.5016 from
    // the box is rejected.
    const float margin = reach * 1e-3f + 1e-4f;
    if (mid > Sq(reach + margin)) return false;
    return SqDistSegmentBox(box, a, b) <= r2;
}

// Separating-axis test of two oriented boxes (15 axes).
bool BoxesOverlap(const WorldShape& A, const WorldShape& B) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axis[i], B.axis[j]);
            // When two edges are nearly parallel their cross product is almost zero, and rounding
            // alone could make that axis seem to separate the boxes. The added kEps makes the test
            // lean towards overlap.
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    Vec3 d = B.center - A.center;
    // The offset between centres is expressed in A's frame, where A's own axes are plain
    // coordinates.
    Vec3 t(glm::dot(d, A.axis[0]), glm::dot(d, A.axis[1]), glm::dot(d, A.axis[2]));
    const Vec3& a = A.half;
    const Vec3& b = B.half;
    for (int i = 0; i < 3; ++i) {
        // ra and rb are the half-widths of both boxes projected on the axis; a centre distance
        // above their sum is a gap, and one gap settles the answer.
        float ra = a[i], rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j], rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is the cross product of A's edge i and B's edge j. It has no component
            // along either edge, so only the other two extents of each box contribute. It isn't
            // normalised, but both sides of the comparison carry the same scale.
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

// Smallest non-negative root entering a sphere from outside.
bool RaySphere(const Ray& ray, const Vec3& c, float r, float& t) {
    Vec3 m = ray.origin - c;
    float b = glm::dot(m, ray.direction);
    float cc = glm::dot(m, m) - r * r;
    // The origin is outside and the ray points away from the centre, so no entry can lie ahead.
    if (cc > 0.0f && b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    // The smaller root is the entry. From 5 units before the centre with radius 1, b is -5, cc is
    // 24 and disc is 1, so t is 4. An origin inside gives a negative root and is refused below.
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

}  // namespace

WorldShape WorldShape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axis[0] = rotation * Vec3(1, 0, 0);
    s.axis[1] = rotation * Vec3(0, 1, 0);
    s.axis[2] = rotation * Vec3(0, 0, 1);
    // Mirrored objects can bring negative extents, which would turn the face comparisons around.
    s.half = glm::abs(halfExtents);
    return s;
}

WorldShape WorldShape::Sphere(const Vec3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

WorldShape WorldShape::Capsule(const Vec3& a, const Vec3& b, float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::fabs(radius);
    return s;
}

Bounds WorldShape::bounds() const {
    switch (kind) {
        case Kind::Box: {
            Vec3 e(0.0f);
            // Each axis adds its absolute share to the world extents: a unit-half box turned 45
            // degrees about z reaches about 1.414 in x and y.
            for (int i = 0; i < 3; ++i) e += glm::abs(axis[i]) * half[i];
            return {center - e, center + e};
        }
        case Kind::Sphere: return {center - Vec3(radius), center + Vec3(radius)};
        case Kind::Capsule: return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
    }
    return {};
}

bool WorldShape::IsFinite() const {
    auto fin = [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    switch (kind) {
        case Kind::Box: return fin(center) && fin(half) && fin(axis[0]) && fin(axis[1]) && fin(axis[2]);
        case Kind::Sphere: return fin(center) && std::isfinite(radius);
        case Kind::Capsule: return fin(a) && fin(b) && std::isfinite(radius);
    }
    return false;
}

float WorldShape::SqrDistance(const Vec3& p) const {
    switch (kind) {
        case Kind::Box: return SqDistPointBox(*this, p);
        case Kind::Sphere: {
            float d = glm::length(p - center) - radius;
            return d > 0.0f ? d * d : 0.0f;
        }
        case Kind::Capsule: {
            float d = std::sqrt(SqDistPointSegment(p, a, b)) - radius;
            return d > 0.0f ? d * d : 0.0f;
        }
    }
    return 0.0f;
}

bool WorldShape::Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const {
    switch (kind) {
        case Kind::Box: {
            Vec3 o = ToBoxLocal(*this, ray.origin);
            Vec3 d(glm::dot(ray.direction, axis[0]), glm::dot(ray.direction, axis[1]),
                   glm::dot(ray.direction, axis[2]));
            float tmin = -std::numeric_limits<float>::infinity();
            float tmax = std::numeric_limits<float>::infinity();
            int face = -1;
            float faceSign = 0.0f;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to this pair of faces never crosses them: it either misses or
                // leaves the interval unchanged, and the division below is avoided.
                if (std::fabs(d[i]) < kEps) {
                    if (std::fabs(o[i]) > half[i]) return false;
                    continue;
                }
                float inv = 1.0f / d[i];
                float t1 = (-half[i] - o[i]) * inv, t2 = (half[i] - o[i]) * inv;
                float sign = -1.0f;  // entering through the negative face
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sign = 1.0f;
                }
                // The ray is inside the box once it has entered all the slabs, so the latest entry
                // gives the distance and the face. With half extent 1, origin -5 and direction +1
                // on one axis, t1 is 4, t2 is 6 and the normal points to the negative side.
                if (t1 > tmin) {
                    tmin = t1;
                    face = i;
                    faceSign = sign;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            // A negative tmin means the ray starts inside or beyond the box; face stays -1 when no
            // axis had a usable direction.
            if (face < 0 || tmin < 0.0f || tmin > maxDistance) return false;
            distance = tmin;
            normal = axis[face] * faceSign;
            return true;
        }
        case Kind::Sphere: {
            float t;
            if (!RaySphere(ray, center, radius, t) || t > maxDistance) return false;
            distance = t;
            normal = glm::normalize(ray.GetPoint(t) - center);
            return true;
        }
        case Kind::Capsule: {
            // This must come first: from inside the capsule, the ray could still enter the far end
            // sphere and report a surface within the volume.
            if (SqDistPointSegment(ray.origin, a, b) <= radius * radius) return false;
            float best = std::numeric_limits<float>::infinity();
            Vec3 bestNormal(0.0f);
            float t;
            if (RaySphere(ray, a, radius, t) && t < best) {
                best = t;
                bestNormal = glm::normalize(ray.GetPoint(t) - a);
            }
            if (RaySphere(ray, b, radius, t) && t < best) {
                best = t;
                bestNormal = glm::normalize(ray.GetPoint(t) - b);
            }
            Vec3 ab = b - a;
            float len = glm::length(ab);
            if (len > kEps) {
                Vec3 u = ab / len;
                Vec3 m = ray.origin - a;
                // Removing the parts along the core leaves a ray against a circle, solved as A t²
                // + 2B t + C = 0. A near zero means the ray runs along the core, where only the
                // end spheres can be entered.
                Vec3 dp = ray.direction - u * glm::dot(ray.direction, u);
                Vec3 mp = m - u * glm::dot(m, u);
                float A = glm::dot(dp, dp), B = glm::dot(mp, dp), C = glm::dot(mp, mp) - radius * radius;
                float disc = B * B - A * C;
                if (A > kEps && disc >= 0.0f) {
                    t = (-B - std::sqrt(disc)) / A;
                    float s = glm::dot(ray.GetPoint(t) - a, u);
                    // The quadratic describes an endless cylinder, so the hit counts only where s
                    // falls between the core's ends.
                    if (t >= 0.0f && s >= 0.0f && s <= len && t < best) {
                        best = t;
                        bestNormal = glm::normalize(ray.GetPoint(t) - (a + u * s));
                    }
                }
            }
            if (!(best <= maxDistance)) return false;
            distance = best;
            normal = bestNormal;
            return true;
        }
    }
    return false;
}

bool WorldShape::Overlaps(const WorldShape& o) const {
    // Order the pair so that each combination is handled once.
    if (static_cast<int>(kind) > static_cast<int>(o.kind)) return o.Overlaps(*this);
    switch (kind) {
        case Kind::Box:
            switch (o.kind) {
                case Kind::Box: return BoxesOverlap(*this, o);
                case Kind::Sphere: return SqDistPointBox(*this, o.center) <= Sq(o.radius);
                case Kind::Capsule: return CapsuleTouchesBox(*this, o.a, o.b, o.radius);
            }
            break;
        case Kind::Sphere:
            if (o.kind == Kind::Sphere) {
                Vec3 d = center - o.center;
                return glm::dot(d, d) <= Sq(radius + o.radius);
            }
            // After the ordering above, a sphere that isn't paired with a sphere meets a capsule.
            return SqDistPointSegment(center, o.a, o.b) <= Sq(radius + o.radius);
        case Kind::Capsule: return SqDistSegmentSegment(a, b, o.a, o.b) <= Sq(radius + o.radius);
    }
    return false;
}

}  // namespace engine
