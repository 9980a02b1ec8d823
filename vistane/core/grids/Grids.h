#pragma once

#include "tvdata/fileio/Storage.h"
#include "tvdata/geometry/Axis.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Entity.h"

#include <string>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
class CFile;
} // namespace Tarvex::FileIO

namespace Tarvex::Data
{
class CUnit;
}

namespace Tarvex
{

// A named horizontal plane of construction grids, at an elevation (metres).
class CGridPlaneData : public NamedEntity
{
public:
    static constexpr JsonNameID kObjectId = 904;
    static constexpr JsonNameID kElevationId = 310;

    explicit CGridPlaneData(const char* name = nullptr);
    explicit CGridPlaneData(const std::string& name);
    explicit CGridPlaneData(const FileIO::CDataFile& file);
    CGridPlaneData(const CGridPlaneData&) = default;
    CGridPlaneData& operator=(const CGridPlaneData&) = default;
    ~CGridPlaneData() override = default;

    [[nodiscard]] CGridPlaneData* Clone() const override { return new CGridPlaneData(*this); }
    // Version, name and elevation; fields a later version appends are the caller's to skip.
    virtual CGridPlaneData& Read(const FileIO::CDataFile& file);
    virtual void Write(FileIO::CDataFile& file) const;

    float GetElevation() const { return m_elevation.Get(); }
    void SetElevation(float e) { m_elevation.Set(e); }
    const Storage<float>& ElevationStorage() const { return m_elevation; }

private:
    Storage<float> m_elevation{StorageName(0, kElevationId), 0.0f};
};

// A rectangular lattice: spacing, extents and margin (metres, single precision). The extents
// are either fixed by the user (locked) or follow the model.
class CGridLayoutData : public NamedEntity
{
public:
    static constexpr int kExtentLockedMask = 2;

    CGridLayoutData(); // spacing (1, 1), extents (-0.5, -0.5) to (10.5, 5.5), margin (1, 1)
    explicit CGridLayoutData(const char* name);
    // Everything unset (NaN), then Read; the margin is not stored, so it stays unset.
    explicit CGridLayoutData(const FileIO::CDataFile& file);
    CGridLayoutData(const CGridLayoutData&) = default;
    CGridLayoutData& operator=(const CGridLayoutData&) = default;
    ~CGridLayoutData() override = default;

    [[nodiscard]] CGridLayoutData* Clone() const override { return new CGridLayoutData(*this); }
    // One float on a raw file, with the success flag.
    virtual bool ReadFloat(FileIO::CFile& file, float& value) const;
    virtual bool WriteFloat(FileIO::CFile& file, float value) const;
    virtual CGridLayoutData& Read(const FileIO::CDataFile& file);
    virtual void Write(FileIO::CDataFile& file) const;

    const Vec2<float>& Spacing() const { return m_spacing; }
    const Vec2<float>& MinExtent() const { return m_minExtent; }
    const Vec2<float>& MaxExtent() const { return m_maxExtent; }
    const Vec2<float>& Margin() const { return m_margin; }
    bool IsExtentLocked() const { return Flags(0, kExtentLockedMask) != 0; }

    void SetSpacing(const Vec2<float>& v) { m_spacing = v; }
    void SetMinExtent(const Vec2<float>& v) { m_minExtent = v; }
    void SetMaxExtent(const Vec2<float>& v) { m_maxExtent = v; }
    void SetMargin(const Vec2<float>& v) { m_margin = v; }
    void SetXMinExtent(float x) { m_minExtent.x = x; }
    void SetXMaxExtent(float x) { m_maxExtent.x = x; }
    void SetYMinExtent(float y) { m_minExtent.y = y; }
    void SetYMaxExtent(float y) { m_maxExtent.y = y; }
    void SetExtentLocked(bool locked) { SetFlags(0, kExtentLockedMask, locked); }

private:
    Vec2<float> m_spacing;
    Vec2<float> m_minExtent;
    Vec2<float> m_maxExtent;
    Vec2<float> m_margin;
};

// The construction grids of a model: user planes and layouts (numbered from 1; 0 is the
// standard entry), the two default layouts, and the current plane and layout. A number that
// is not 0 or 1 .. count falls back to the standard entry wherever the current grid is used.
class CGrids
{
public:
    static constexpr JsonNameID kObjectId = 898;
    static constexpr JsonNameID kPlaneOffsetId = 899;
    static constexpr JsonNameID kLayoutsArrayId = 900;
    static constexpr JsonNameID kLayoutRefId = 901;
    static constexpr JsonNameID kPlanesArrayId = 903;
    static constexpr JsonNameID kPlaneRefId = 905;

    CGrids();
    explicit CGrids(const FileIO::CDataFile& file);
    CGrids(const CGrids& other);
    CGrids& operator=(const CGrids& other);
    ~CGrids();

    static int GetVersion() { return 1; }

    virtual CGrids& Read(const FileIO::CDataFile& file);
    virtual void Write(FileIO::CDataFile& file) const;

    // ---- entries
    int NumGridPlane() const { return static_cast<int>(m_planes.size()); }
    int NumGridLayout() const { return static_cast<int>(m_layouts.size()); }
    bool GridPlaneExist(int n) const { return n == 0 || GridPlaneIsUser(n); }
    bool GridLayoutExist(int n) const { return n == 0 || GridLayoutIsUser(n); }
    bool GridPlaneIsUser(int n) const { return n >= 1 && n <= NumGridPlane(); }
    bool GridLayoutIsUser(int n) const { return n >= 1 && n <= NumGridLayout(); }

    const CGridPlaneData& GridPlane(int n) const;
    const CGridPlaneData& GetGridPlane(int n) const { return m_planes.at(static_cast<std::size_t>(n - 1)); }
    const CGridLayoutData& GridLayout(int n, const Data::CUnit& unit) const;
    const CGridLayoutData& GetGridLayout(int n) const { return m_layouts.at(static_cast<std::size_t>(n - 1)); }
    CGridLayoutData& Get_default_layout() { return m_defaultLayout; }
    CGridLayoutData& Get_default_layout_imperial() { return m_defaultLayoutImperial; }
    const CGridLayoutData& Get_default_layout() const { return m_defaultLayout; }
    const CGridLayoutData& Get_default_layout_imperial() const { return m_defaultLayoutImperial; }
    const Data::CAxis& Axis(int n) const;

    // Replace entry n when it exists, append when n is past the count; n below 1 changes nothing.
    void SetGridPlane(int n, const CGridPlaneData& plane);
    void SetGridLayout(int n, const CGridLayoutData& layout);
    void SetGridPlaneElevation(int n, float elevation);

    Data::CAxis GridPlaneGridAxis(const CGridPlaneData& plane) const;
    Data::CAxis GridPlaneGridAxis(int n) const;

    // ---- the current construction grid
    int ConsGridRef() const { return GridPlaneExist(m_planeRef.Get()) ? m_planeRef.Get() : 0; }
    int ConsGridLayoutRef() const { return GridLayoutExist(m_layoutRef.Get()) ? m_layoutRef.Get() : 0; }
    void SetConsGridRef(int n) { m_planeRef.Set(n); }
    void SetConsGridLayoutRef(int n);
    void SetConsGridDefault();
    void ConsGridInitExtents();
    float GetConsGridPlaneOffset() const { return m_planeOffset.Get(); }
    void SetConsGridPlaneOffset(float offset) { m_planeOffset.Set(offset); }
    const Vec2<float>& GetConsGridOwnMinExt() const { return m_ownMin; }
    const Vec2<float>& GetConsGridOwnMaxExt() const { return m_ownMax; }
    void SetConsGridMinExt(const Vec2<float>& v) { m_ownMin = v; }
    void SetConsGridMaxExt(const Vec2<float>& v) { m_ownMax = v; }
    void SetConsGridMinXExt(float x) { m_ownMin.x = x; }
    void SetConsGridMaxXExt(float x) { m_ownMax.x = x; }
    void SetConsGridMinYExt(float y) { m_ownMin.y = y; }
    void SetConsGridMaxYExt(float y) { m_ownMax.y = y; }

    const CGridLayoutData& ConsGridLayout(const Data::CUnit& unit) const;
    float ConsGridElevation() const;
    Vec2<float> ConsGridMinExtent(const Data::CUnit& unit) const;
    Vec2<float> ConsGridMaxExtent(const Data::CUnit& unit) const;
    int ConsGridPtXLo(const Data::CUnit& unit) const;
    int ConsGridPtXHi(const Data::CUnit& unit) const;
    int ConsGridPtYLo(const Data::CUnit& unit) const;
    int ConsGridPtYHi(const Data::CUnit& unit) const;
    Vec3<float> ConsGridCoor(int i, int j, const Data::CUnit& unit) const;
    Data::CAxis ConsGridAxis() const;

    // The library-wide standard plane ("Default", elevation 0) and global axis.
    static const CGridPlaneData& StandardPlane();
    static const Data::CAxis& GlobalAxis();

private:
    const CGridPlaneData& StandardGridPlane(int n) const;
    const CGridLayoutData& StandardGridLayout(int n, const Data::CUnit& unit) const;
    int ConsGridPtX(float x, const Data::CUnit& unit) const;
    int ConsGridPtY(float y, const Data::CUnit& unit) const;

    std::vector<CGridPlaneData> m_planes;
    std::vector<CGridLayoutData> m_layouts;
    CGridLayoutData m_defaultLayout;
    CGridLayoutData m_defaultLayoutImperial;
    Storage<int> m_planeRef{StorageName(0, kPlaneRefId), 0};
    Storage<float> m_planeOffset{StorageName(0, kPlaneOffsetId), 0.0f};
    Vec2<float> m_ownMin;
    Vec2<float> m_ownMax;
    Storage<int> m_layoutRef{StorageName(0, kLayoutRefId), 0};
};

} // namespace Tarvex
