#pragma once

// Curve positions of older records. The standard curve lists grew twice, and user curves
// follow the standard ones, so positions stored before a growth move up with it.

// Before the C760 curves: 8 standard vertical and 7 standard horizontal curves.
inline int VertGMCurveBeforeC760(int position)
{
    return position > 7 ? position + 8 : position;
}

inline int HorzGMCurveBeforeC760(int position)
{
    return position > 6 ? position + 6 : position;
}

// Before the C760 clay curve joined the vertical list at position 14.
inline int VertGMCurveBeforeC760Clay(int position)
{
    return position > 13 ? position + 1 : position;
}
