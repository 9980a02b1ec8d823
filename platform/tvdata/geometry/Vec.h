/*
 * Supplies the coordinate arithmetic of the geometry code. The compound operators do the
 * componentwise work and the binary ones are built on them, so a change to += also changes +. A
 * Vec3 becomes a plan position through Plan(), which drops z, and is rebuilt from one by the
 * constructor that takes a level.
 */
#pragma once

#include <cmath>

// Plain 2D and 3D coordinates. Members are public; a default vector is zero.
template <class T>
struct Vec2
{
    T x{};
    T y{};

    constexpr Vec2() = default;
    constexpr Vec2(T xx, T yy) : x(xx), y(yy) {}
    // Explicit because the cast can lose digits: a Vec2<double> of (2.7, -2.7) becomes (2, -2) as
    // Vec2<int>.
    template <class U>
    constexpr explicit Vec2(const Vec2<U>& o) : x(static_cast<T>(o.x)), y(static_cast<T>(o.y))
    {
    }

    constexpr Vec2& operator+=(const Vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(T s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // With an integer T, s must not be zero; with a floating-point T a zero gives infinities or
    // NaN.
    constexpr Vec2& operator/=(T s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    // The left operand is taken by value, so a += b changes a copy and the caller's vector stays
    // as it was.
    friend constexpr Vec2 operator+(Vec2 a, const Vec2& b) { return a += b; }
    friend constexpr Vec2 operator-(Vec2 a, const Vec2& b) { return a -= b; }
    friend constexpr Vec2 operator*(Vec2 a, T s) { return a *= s; }
    friend constexpr Vec2 operator*(T s, Vec2 a) { return a *= s; }
    friend constexpr Vec2 operator/(Vec2 a, T s) { return a /= s; }
    // Exact comparison without tolerance; a vector holding NaN is not even equal to itself.
    friend constexpr bool operator==(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }

    constexpr T Dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies anticlockwise of this vector: (1, 0) with (0, 1) gives 1, and swapping
    // the two gives -1.
    constexpr T Cross(const Vec2& o) const { return x * o.y - y * o.x; } // z of the 3D cross product
    T Length() const { return std::sqrt(x * x + y * y); }
    // Saves the root when lengths are only compared.
    constexpr T Length2() const { return x * x + y * y; }
};

template <class T>
struct Vec3
{
    T x{};
    T y{};
    T z{};

    constexpr Vec3() = default;
    constexpr Vec3(T xx, T yy, T zz) : x(xx), y(yy), z(zz) {}
    template <class U>
    constexpr explicit Vec3(const Vec3<U>& o)
        : x(static_cast<T>(o.x)), y(static_cast<T>(o.y)), z(static_cast<T>(o.z))
    {
    }
    // A plan point raised to a level.
    constexpr Vec3(const Vec2<T>& p, T zz) : x(p.x), y(p.y), z(zz) {}

    constexpr Vec3& operator+=(const Vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(T s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(T s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    friend constexpr Vec3 operator+(Vec3 a, const Vec3& b) { return a += b; }
    friend constexpr Vec3 operator-(Vec3 a, const Vec3& b) { return a -= b; }
    friend constexpr Vec3 operator*(Vec3 a, T s) { return a *= s; }
    friend constexpr Vec3 operator*(T s, Vec3 a) { return a *= s; }
    friend constexpr Vec3 operator/(Vec3 a, T s) { return a /= s; }
    friend constexpr bool operator==(const Vec3& a, const Vec3& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    constexpr T Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), the
    // reverse gives (0, 0, -1).
    constexpr Vec3 Cross(const Vec3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    T Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr T Length2() const { return x * x + y * y + z * z; }
    // Ignores z: (3, 4, 12) has plan length 5 but Length() 13.
    T PlanLength() const { return std::sqrt(x * x + y * y); }
    constexpr Vec2<T> Plan() const { return {x, y}; }
};
