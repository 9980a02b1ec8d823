#pragma once

#include "groundelcal/sources/curves/Direction.h"
#include "groundelcal/sources/curves/SurfacePolynomial.h"

#include "tvdata/geometry/Polygon.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A ground-movement curve behind an embedded wall, in normalised form: x is the distance
// behind the wall / H, y the depth / H and z the movement in percent of H, H being the
// excavation depth. A curve is horizontal (movement normal to the wall) or vertical
// (settlement), and evaluates either by its least-squares polynomial or by linear
// interpolation on a Delaunay triangulation of its data points.
class CGMCurve : public Tarvex::Data::CSurfacePolynomial
{
public:
    enum EInterpolationMethod : int
    {
        LINEAR = 0,
        POLYNOMIAL = 1
    };

    // The standard curves, by their position in the horizontal list.
    enum EStdHorzCurve : int
    {
        STD_HORZ_NONE = 0,
        STD_HORZ_C580_CONTIGUOUS_PILE = 1,
        STD_HORZ_C580_SECANT_PILE = 2,
        STD_HORZ_C580_PLANAR_DIAPHRAGM = 3,
        STD_HORZ_C580_COUNTERFORT_DIAPHRAGM = 4,
        STD_HORZ_C580_HIGH_STIFFNESS_CLAY = 5,
        STD_HORZ_C580_LOW_STIFFNESS_CLAY = 6,
        STD_HORZ_C760_CONTIGUOUS_PILE = 7,
        STD_HORZ_C760_SECANT_PILE = 8,
        STD_HORZ_C760_PLANAR_DIAPHRAGM = 9,
        STD_HORZ_C760_COUNTERFORT_DIAPHRAGM = 10,
        STD_HORZ_C760_HIGH_STIFFNESS_CLAY = 11,
        STD_HORZ_C760_LOW_STIFFNESS_CLAY = 12,
        NUM_STD_HORZ_CURVES = 13
    };

    // The standard curves, by their position in the vertical list.
    enum EStdVertCurve : int
    {
        STD_VERT_NONE = 0,
        STD_VERT_C580_CONTIGUOUS_PILE = 1,
        STD_VERT_C580_SECANT_PILE = 2,
        STD_VERT_C580_PLANAR_DIAPHRAGM = 3,
        STD_VERT_C580_COUNTERFORT_DIAPHRAGM = 4,
        STD_VERT_C580_HIGH_STIFFNESS_CLAY = 5,
        STD_VERT_C580_LOW_STIFFNESS_CLAY = 6,
        STD_VERT_C580_SAND = 7,
        STD_VERT_C760_CONTIGUOUS_PILE = 8,
        STD_VERT_C760_SECANT_PILE = 9,
        STD_VERT_C760_PLANAR_DIAPHRAGM = 10,
        STD_VERT_C760_COUNTERFORT_DIAPHRAGM = 11,
        STD_VERT_C760_HIGH_STIFFNESS_CLAY = 12,
        STD_VERT_C760_LOW_STIFFNESS_CLAY = 13,
        STD_VERT_C760_CLAY = 14,
        STD_VERT_C760_SAND = 15,
        NUM_STD_VERT_CURVES = 16
    };

    static const std::array<const char*, 2> DIRECTION_STRINGS;
    static const std::array<const char*, 2> INTERPOLATION_METHOD_STRINGS;
    static const std::array<const char*, NUM_STD_HORZ_CURVES> STD_HORZ_GM_CURVE_NAMES;
    static const std::array<const char*, NUM_STD_VERT_CURVES> STD_VERT_GM_CURVE_NAMES;

    // One triangle of the triangulation: its vertices (x, y) and the z of each vertex.
    struct SDelaunayTriangle
    {
        Tarvex::Data::CPolygon m_polygon{0.001};
        double m_z1 = 0.0;
        double m_z2 = 0.0;
        double m_z3 = 0.0;
        // The vertices' box widened past the edge tolerance: no point outside it is in the
        // triangle or on its edges.
        double m_minX = -HUGE_VAL, m_maxX = HUGE_VAL, m_minY = -HUGE_VAL, m_maxY = HUGE_VAL;
    };

    static constexpr int m_iVer = 6;
    static int GetVersion() { return m_iVer; }

    explicit CGMCurve(bool editable = true,
                      Tarvex::GeoGlobal::EDirection direction = Tarvex::GeoGlobal::HORIZONTAL,
                      EInterpolationMethod method = POLYNOMIAL, const std::string& name = std::string());
    CGMCurve(const CGMCurve&) = default;
    CGMCurve& operator=(const CGMCurve&) = default;
    CGMCurve(CGMCurve&&) = default;
    CGMCurve& operator=(CGMCurve&&) = default;
    ~CGMCurve() override;

    [[nodiscard]] CGMCurve* Clone() const { return new CGMCurve(*this); }

    EInterpolationMethod GetInterpolationMethod() const { return m_eInterpolationMethod; }
    void SetInterpolationMethod(EInterpolationMethod method) { m_eInterpolationMethod = method; }
    bool GetEditable() const { return m_bEditable.Get(); }
    void SetEditable(bool editable) { m_bEditable = editable; }
    bool GetSurfaceOnly() const { return m_bSurfaceOnly.Get(); }
    void SetSurfaceOnly(bool surfaceOnly) { m_bSurfaceOnly = surfaceOnly; }
    Tarvex::GeoGlobal::EDirection GetDirection() const { return m_eDirection; }
    void SetDirection(Tarvex::GeoGlobal::EDirection direction) { m_eDirection = direction; }
    const std::vector<SDelaunayTriangle>& GetDelaunayTriangles() const { return m_delaunayTriangles; }

    // Case-insensitive name tests over the curves of a list being edited.
    static bool NameExists(const std::string& name, const std::map<int, CGMCurve>& curves);
    // "Copy of <name>", then "Copy 2 of <name>", "Copy 3 of <name>"... whichever is free first.
    static std::string CopyName(const std::string& name, const std::map<int, CGMCurve>& curves);

    // The horizontal and vertical standard curves that describe the same case.
    static bool HasHorzStdPartnerCurve(EStdVertCurve curve);
    static EStdHorzCurve GetHorzStdPartnerCurve(EStdVertCurve curve);
    static bool HasVertStdPartnerCurve(EStdHorzCurve curve);
    static EStdVertCurve GetVertStdPartnerCurve(EStdHorzCurve curve);

    // Exact display texts; anything else gives the polynomial method / the horizontal direction.
    static EInterpolationMethod GetInterpolationMethodFromCStr(const std::string& text);
    static Tarvex::GeoGlobal::EDirection GetDirectionFromCStr(const std::string& text);

    // Axis titles of the curve charts.
    std::string GetXTitle() const;
    std::string GetYTitle() const;
    std::string GetZTitle() const;

    // The value at (x, y). `flag` is true when the value came from the polynomial or from the
    // surface-only interpolation, which answer everywhere; false when it came from the
    // triangles alone, where a point outside every triangle gets 0.
    double GetZ(double x, double y, bool& flag) const;
    // Rebuilds the triangles from the data points.
    void Triangulate();

    // One curve record; it reads and writes its own record end. `version` is the stored
    // version of the module that holds it.
    virtual CGMCurve& Read(const Tarvex::FileIO::CDataFile& file, int version);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    // Triangles are derived from the points and take no part.
    bool operator==(const CGMCurve& other) const;

private:
    double LinearInterpolation(double x, double y, bool& flag) const;
    double LinearInterpolationSurfaceOnly(double x) const;
    void ReadLegacyPolynomial(const Tarvex::FileIO::CDataFile& file);

    EInterpolationMethod m_eInterpolationMethod;
    Tarvex::Storage<bool> m_bEditable;
    Tarvex::Storage<bool> m_bSurfaceOnly;
    Tarvex::GeoGlobal::EDirection m_eDirection;
    std::vector<SDelaunayTriangle> m_delaunayTriangles;
    // The triangles by place: a grid of cells over their boxes, each listing in order the
    // triangles whose box meets it. A point is in no triangle outside the grid.
    struct STriangleCells
    {
        double x0 = 0.0, y0 = 0.0, x1 = -1.0, y1 = -1.0; // the grid's extent (none while x1 < x0)
        double width = 1.0, height = 1.0;                 // of a cell
        int columns = 0, rows = 0;
        std::vector<std::vector<std::uint32_t>> cells; // row by row
        // The cell column (or row) of a coordinate along an axis, within [0, count).
        static int Index(double v, double origin, double size, int count);
    };
    STriangleCells m_triangleCells;
    void IndexTriangles();
};
