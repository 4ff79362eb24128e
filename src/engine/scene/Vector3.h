/*
 * Small value type for 3D arithmetic, direction constants and interpolation. The binary operators
 * return new vectors, and the compound ones assign their result back to the left operand. Lengths
 * and distances all derive from SqrMagnitude, whose squared forms skip the square root and suit
 * comparisons against a squared limit.
 */
#pragma once
// A 3D value in world units: x right, y up, z forward (see Node.h for the conventions).
#include <algorithm>
#include <cmath>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // A zero vector stays zero rather than becoming NaN.
    Vector3 Normalized() const {
        const float m = Magnitude();
        // Lengths up to 1e-12 count as zero, and a NaN length fails the test too, so both give
        // Zero. (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
        return m > 1e-12f ? *this / m : Zero();
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Right cross Up gives (0, 0, 1), which is Forward, while swapping the two
    // gives Back.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude(); }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    // t outside 0 to 1 extrapolates: from x = 2 to x = 6, t = 1.5 gives 8, where Lerp stops at 6.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
    }
    // Moves at most maxDelta from current toward target, landing exactly on it when closer.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        const Vector3 d = target - current;
        const float dist = d.Magnitude();
        // The second test matters when maxDelta is negative: it keeps a zero distance from
        // reaching the division below.
        if (dist <= maxDelta || dist < 1e-12f) return target;
        // From the origin toward (10, 0, 0) with maxDelta 3, this gives (3, 0, 0). A negative
        // maxDelta moves away from the target.
        return current + d / dist * maxDelta;
    }
};
