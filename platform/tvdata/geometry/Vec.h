#pragma once

// Plain two- and three-component vectors shared by the data records.
template <class T> struct Vec2
{
    T x, y;
};

template <class T> struct Vec3
{
    T x, y, z;
};
