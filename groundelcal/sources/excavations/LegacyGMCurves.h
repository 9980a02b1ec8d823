#pragma once

#include "tvdata/fileio/DataFile.h"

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

// The lists a stored pair of curve positions was written against.
enum class EGMCurveLists
{
    BeforeC760,
    BeforeC760Clay,
    Current
};

// Reads a vertical and then a horizontal curve position and brings them to the current lists.
inline void ReadGMCurvePositions(const Tarvex::FileIO::CDataFile& file, EGMCurveLists lists, int& vertical,
                                 int& horizontal)
{
    vertical = file.ReadInt();
    horizontal = file.ReadInt();
    if (lists == EGMCurveLists::BeforeC760)
    {
        vertical = VertGMCurveBeforeC760(vertical);
        horizontal = HorzGMCurveBeforeC760(horizontal);
    }
    else if (lists == EGMCurveLists::BeforeC760Clay)
    {
        vertical = VertGMCurveBeforeC760Clay(vertical);
    }
}
