#pragma once

// The stored description of one soil: a name, sixteen integer options, one hundred
// single-precision parameters and a list of points, with the horizontal earth-pressure
// coefficients its strength parameters give.

#include "pellar/core/soil/GeoSoilFields.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Entity.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{

class GeoSoil : public NamedEntity
{
public:
    static constexpr int kMaxInts = 16;
    static constexpr int kMaxFloats = 100;
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxBufferName = 1023;

    GeoSoil() : NamedEntity(std::string(), 0) {}
    // The name is not copied (a copy is a new, unnamed soil); assignment copies it.
    GeoSoil(const GeoSoil& o);
    GeoSoil& operator=(const GeoSoil& o);
    ~GeoSoil() override = default;

    [[nodiscard]] GeoSoil* Clone() const override { return new GeoSoil(*this); }
    void Empty();

    virtual void Write(FileIO::CDataFile& file) const;
    // Counts beyond the capacities throw CDataFileException; the record is unchanged then.
    virtual GeoSoil& Read(const FileIO::CDataFile& file);

    // The flat byte form: little-endian; int32 name length n and n UTF-16LE code units; the
    // reserved word and three counts as int32; the options; the parameters; the points as
    // x, y, z doubles.
    std::size_t BufferSize() const;
    // Writes BufferSize() bytes at p and moves p past them (refreshes the stored point count).
    void WriteToBuffer(std::uint8_t*& p);
    // Reads from p, never past end, and moves p past what it read. False, with the record and
    // p unchanged, for a buffer cut short, counts outside the capacities or a name over 1023
    // code units.
    bool ReadFromBuffer(const std::uint8_t*& p, const std::uint8_t* end);

    std::string FormatSoil() const;

    double CalculateKh(int active) const;
    double CalculateKh(bool active) const { return CalculateKh(active ? 1 : 0); }
    double CalculateKac(int mode) const;
    double CalculateKpc(int mode) const;

    // By index; an index outside the capacity reads 0 and stores nothing.
    int GetInt(int i) const { return i >= 0 && i < kMaxInts ? m_ints[i] : 0; }
    void SetInt(int i, int v)
    {
        if (i >= 0 && i < kMaxInts)
            m_ints[i] = v;
    }
    float GetFloat(int i) const { return i >= 0 && i < kMaxFloats ? m_floats[i] : 0.0f; }
    void SetFloat(int i, float v)
    {
        if (i >= 0 && i < kMaxFloats)
            m_floats[i] = v;
    }

#define GEO_SOIL_INT_ACCESSORS(index, name)                                                                            \
    int Get##name() const { return m_ints[index]; }                                                                    \
    void Set##name(int v) { m_ints[index] = v; }
    GEO_SOIL_INTS(GEO_SOIL_INT_ACCESSORS)
#undef GEO_SOIL_INT_ACCESSORS
#define GEO_SOIL_FLOAT_ACCESSORS(index, name)                                                                          \
    float Get##name() const { return m_floats[index]; }                                                                \
    void Set##name(float v) { m_floats[index] = v; }
    GEO_SOIL_FLOATS(GEO_SOIL_FLOAT_ACCESSORS)
#undef GEO_SOIL_FLOAT_ACCESSORS

    int IsDrained() const { return m_ints[5] == 1 ? 1 : 0; }
    void SetDrained(int drained) { m_ints[5] = drained != 0 ? 1 : 2; }
    void SetDrained(bool drained) { m_ints[5] = drained ? 1 : 2; }

    const std::vector<Vec3<double>>& GetPoints() const { return m_points; }
    std::vector<Vec3<double>>& GetPoints() { return m_points; }

    int m_iReserved = 0;
    int m_nInts = kMaxInts;
    int m_nFloats = kMaxFloats;
    int m_nPoints = 0;
    int m_ints[kMaxInts] = {};
    float m_floats[kMaxFloats] = {};
    std::vector<Vec3<double>> m_points;

private:
    void CopyValues(const GeoSoil& o);
};

} // namespace Tarvex::Data
