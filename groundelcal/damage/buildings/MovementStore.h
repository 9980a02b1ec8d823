#pragma once

#include "tvdata/fileio/Storage.h"
#include "tvdata/model/GeoDispResult.h"

#include <cstddef>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

// The movement results of a building or a transect: per stage the results at its points
// (horizontal movements), and per stage and vertical offset the results at the points raised
// by the offset (vertical movements). Stages and offsets are 0-based, points 1-based; entries
// of every level may exist and be empty.
class CBuildingMovementStore
{
public:
    using Results = std::vector<Tarvex::Data::GeoDispResult>;
    using VerticalStore = std::vector<std::vector<Results>>; // [stage][offset]
    using HorizontalStore = std::vector<Results>;            // [stage]

    // JSON ids of the stored form: the horizontal results' array, the vertical offsets' array,
    // each offset's object (0: unnamed) and its results' array.
    struct JsonIds
    {
        Tarvex::JsonNameID horizontal;
        Tarvex::JsonNameID verticalOffsets;
        Tarvex::JsonNameID verticalOffset;
        Tarvex::JsonNameID verticalResults;
    };

    const Results* FindVertical(int stage, int offset) const;
    int NumVertical(int stage, int offset) const;
    bool VerticalExists(int stage, int offset, int point) const;
    // Throw std::out_of_range for a result that is not there.
    const Tarvex::Data::GeoDispResult& Vertical(int stage, int offset, int point) const;
    Tarvex::Data::GeoDispResult& Vertical(int stage, int offset, int point);
    void SetVertical(int stage, int offset, int point, const Tarvex::Data::GeoDispResult& result);
    void DeleteVertical(int stage, int offset, int first, int last);

    const Results* FindHorizontal(int stage) const;
    int NumHorizontal(int stage) const;
    bool HorizontalExists(int stage, int point) const;
    const Tarvex::Data::GeoDispResult& Horizontal(int stage, int point) const;
    Tarvex::Data::GeoDispResult& Horizontal(int stage, int point);
    void SetHorizontal(int stage, int point, const Tarvex::Data::GeoDispResult& result);
    void DeleteHorizontal(int stage, int first, int last);

    std::size_t NumStages() const { return std::max(vertical.size(), horizontal.size()); }

    // The stage's horizontal then vertical results: each list as its count and, when it is
    // not empty, its array.
    void WriteStage(Tarvex::FileIO::CDataFile& file, int stage, const JsonIds& ids) const;
    // Appends one stored stage to each store.
    void ReadStage(const Tarvex::FileIO::CDataFile& file, const JsonIds& ids);

    bool operator==(const CBuildingMovementStore&) const = default;

    VerticalStore vertical;
    HorizontalStore horizontal;
};
