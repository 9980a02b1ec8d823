// Reading DXF drawings through GDAL's OGR DXF driver.

#include "tvdata/model/Background.h"
#include "tvdata/model/DXF3DFace.h"

#include "tvutil/units/Unit.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_core.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <fstream>
#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>

namespace Tarvex::Data
{

namespace
{

// GDAL's messages of one read, gathered rather than printed.
struct ErrorSink
{
    std::string failures;
};

void CPL_STDCALL CollectError(CPLErr level, CPLErrorNum, const char* message)
{
    auto* sink = static_cast<ErrorSink*>(CPLGetErrorHandlerUserData());
    if (sink && level >= CE_Failure && message)
    {
        if (!sink->failures.empty())
        {
            sink->failures += "\n";
        }
        sink->failures += message;
    }
}

// Installs the collecting handler on this thread for one read; GDAL writes nothing to stderr.
class ScopedErrorHandler
{
public:
    explicit ScopedErrorHandler(ErrorSink& sink) { CPLPushErrorHandlerEx(CollectError, &sink); }
    ~ScopedErrorHandler() { CPLPopErrorHandler(); }
    ScopedErrorHandler(const ScopedErrorHandler&) = delete;
    ScopedErrorHandler& operator=(const ScopedErrorHandler&) = delete;
};

struct DatasetCloser
{
    void operator()(void* ds) const { GDALClose(ds); }
};
struct FeatureCloser
{
    void operator()(OGRFeatureH f) const { OGR_F_Destroy(f); }
};

class ReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class EKind
{
    None,
    Line,
    Polyline,
    LWPolyline,
    Circle
};

// The entity kind from the subclass markers "AcDbEntity:AcDbLine" and the like. Files without
// markers (R12) fall back on the geometry: two points a line, more a polyline.
EKind KindOf(const std::string& subclasses, int points)
{
    const auto has = [&](std::string_view m) {
        std::size_t pos = 0;
        while ((pos = subclasses.find(m, pos)) != std::string::npos)
        {
            const std::size_t end = pos + m.size();
            if ((pos == 0 || subclasses[pos - 1] == ':') && (end == subclasses.size() || subclasses[end] == ':'))
            {
                return true;
            }
            pos = end;
        }
        return false;
    };
    if (subclasses.empty())
    {
        return points == 2 ? EKind::Line : (points > 2 ? EKind::Polyline : EKind::None);
    }
    if (has("AcDbLine"))
    {
        return EKind::Line;
    }
    if (has("AcDbPolyline"))
    {
        return EKind::LWPolyline;
    }
    if (has("AcDb2dPolyline") || has("AcDb3dPolyline"))
    {
        return EKind::Polyline;
    }
    // An arc carries the circle marker too; only the whole circle counts.
    if (has("AcDbCircle") && !has("AcDbArc"))
    {
        return EKind::Circle;
    }
    return EKind::None;
}

// A text DXF file ends with the group "0" / "EOF"; a file cut short does not, and GDAL reads
// what it found without a complaint.
bool TailEndsWithEof(std::string_view v)
{
    while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == ' ' || v.back() == '\t' ||
                          v.back() == '\0' || v.back() == '\x1a'))
    {
        v.remove_suffix(1);
    }
    return v.size() >= 3 && v.substr(v.size() - 3) == "EOF";
}

bool EndsWithEofMarker(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 256);
    in.seekg(size - tail);
    std::string text(static_cast<std::size_t>(tail), '\0');
    in.read(text.data(), tail);
    return TailEndsWithEof(text);
}

bool IsBinaryDxfHead(std::string_view head)
{
    return head.substr(0, 18) == "AutoCAD Binary DXF";
}

bool IsBinaryDxf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[18] = {};
    in.read(head, sizeof head);
    return in.gcount() == sizeof head && IsBinaryDxfHead(std::string_view(head, sizeof head));
}

class Reader
{
public:
    Reader(double toMetres, const Vec3<double>& offset) : m_toMetres(toMetres), m_offset(offset) {}

    void Feature(OGRFeatureH f, CDXFData& out)
    {
        OGRGeometryH g = OGR_F_GetGeometryRef(f);
        if (!g || wkbFlatten(OGR_G_GetGeometryType(g)) != wkbLineString)
        {
            return;
        }
        const int n = OGR_G_GetPointCount(g);
        m_vertices += n;
        if (m_vertices > CDXFData::kMaxVertices)
        {
            throw ReadError("The drawing holds more than 10000000 points.");
        }
        const std::string subclasses = Field(f, "SubClasses");
        const EKind kind = KindOf(subclasses, n);
        if (kind == EKind::None || n < 1)
        {
            return;
        }
        std::vector<Vec3<double>> pts(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            pts[static_cast<std::size_t>(i)] = Point(OGR_G_GetX(g, i), OGR_G_GetY(g, i), OGR_G_GetZ(g, i));
        }
        const std::string layer = Field(f, "Layer");
        switch (kind)
        {
        case EKind::Line:
        {
            CDXFLine l;
            l.SetLayerFromBytes(layer);
            l.m_start = pts.front();
            l.m_end = pts.back();
            out.m_lines.push_back(std::move(l));
            break;
        }
        case EKind::Polyline:
        {
            CDXFPolyline p;
            p.SetLayerFromBytes(layer);
            p.m_points = std::move(pts);
            out.m_polylines.push_back(std::move(p));
            break;
        }
        case EKind::LWPolyline:
        {
            CDXFLWPolyline w;
            w.SetLayerFromBytes(layer);
            w.m_elevation = pts.front().z;
            w.m_points.reserve(pts.size());
            for (const auto& p : pts)
            {
                w.m_points.emplace_back(p.x, p.y);
            }
            out.m_lwPolylines.push_back(std::move(w));
            break;
        }
        case EKind::Circle:
            out.m_circles.push_back(Circle(pts, layer));
            break;
        case EKind::None:
            break;
        }
    }

private:
    static std::string Field(OGRFeatureH f, const char* name)
    {
        const int i = OGR_F_GetFieldIndex(f, name);
        if (i < 0 || !OGR_F_IsFieldSetAndNotNull(f, i))
        {
            return {};
        }
        const char* s = OGR_F_GetFieldAsString(f, i);
        return s ? std::string(s) : std::string();
    }

    Vec3<double> Point(double x, double y, double z) const
    {
        Vec3<double> p(x / m_toMetres, y / m_toMetres, z / m_toMetres);
        for (double v : {p.x, p.y, p.z})
        {
            if (!std::isfinite(v) || std::abs(v) > CDXFData::kMaxCoordinate)
            {
                throw ReadError("A coordinate is not a number or lies beyond 1e12 m.");
            }
        }
        return p + m_offset;
    }

    // The driver hands a circle over as a closed ring of evenly spaced points: their mean is
    // the centre and their mean distance from it the radius.
    static CDXFCircle Circle(const std::vector<Vec3<double>>& ring, const std::string& layer)
    {
        std::size_t n = ring.size();
        if (n > 1 && ring.front() == ring.back())
        {
            --n;
        }
        Vec3<double> c;
        for (std::size_t i = 0; i < n; ++i)
        {
            c += ring[i];
        }
        c /= static_cast<double>(n);
        double r = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            r += (Vec2<double>(ring[i].x, ring[i].y) - Vec2<double>(c.x, c.y)).Length();
        }
        CDXFCircle circle;
        circle.SetLayerFromBytes(layer);
        circle.m_centre = c;
        circle.m_radius = r / static_cast<double>(n);
        return circle;
    }

    double m_toMetres;
    Vec3<double> m_offset;
    long long m_vertices = 0;
};

// The drawing's "entities" layer, read-only through the DXF driver alone; `ds` keeps it open.
OGRLayerH OpenEntities(const std::string& gdalPath, std::unique_ptr<void, DatasetCloser>& ds)
{
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterOGRDXF(); });
    const char* const drivers[] = {"DXF", nullptr};
    ds.reset(GDALOpenEx(gdalPath.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
    if (!ds)
    {
        throw ReadError("GDAL cannot open it as a DXF drawing.");
    }
    OGRLayerH layer = GDALDatasetGetLayerByName(ds.get(), "entities");
    if (!layer)
    {
        throw ReadError("It holds no entities.");
    }
    return layer;
}

void ReadFile(const std::filesystem::path& path, const CUnit& units, const Vec3<double>& offset, CDXFData& out)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
    {
        throw ReadError("The file does not exist or is not a file.");
    }
    if (!IsBinaryDxf(path) && !EndsWithEofMarker(path))
    {
        throw ReadError("The file is not a DXF drawing or ends early.");
    }
    std::unique_ptr<void, DatasetCloser> ds;
    OGRLayerH layer = OpenEntities(path.string(), ds);
    const double toMetres = units.Conversion(dimLength);
    Reader reader(toMetres > 0.0 && std::isfinite(toMetres) ? toMetres : 1.0, offset);
    OGR_L_ResetReading(layer);
    for (;;)
    {
        std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, FeatureCloser> f(OGR_L_GetNextFeature(layer));
        if (!f)
        {
            break;
        }
        reader.Feature(f.get(), out);
    }
}

// The corners of a face as the driver gives them: the polygon's outer ring, which it closes by
// repeating the first corner.
std::vector<Vec3<double>> FaceCorners(OGRGeometryH g)
{
    std::vector<Vec3<double>> corners;
    if (!g || wkbFlatten(OGR_G_GetGeometryType(g)) != wkbPolygon || OGR_G_GetGeometryCount(g) < 1)
    {
        return corners;
    }
    OGRGeometryH ring = OGR_G_GetGeometryRef(g, 0);
    const int n = ring ? OGR_G_GetPointCount(ring) : 0;
    for (int i = 0; i < n; ++i)
    {
        corners.emplace_back(OGR_G_GetX(ring, i), OGR_G_GetY(ring, i), OGR_G_GetZ(ring, i));
    }
    if (corners.size() > 1 && corners.front() == corners.back())
    {
        corners.pop_back();
    }
    return corners;
}

void ReadFaces(const std::string& gdalPath, std::vector<CDXF3DFace>& out)
{
    // Faces inside an inserted block come one feature each, like the drawing's own.
    CPLConfigOptionSetter separateBlocks("DXF_MERGE_BLOCK_GEOMETRIES", "FALSE", false);
    std::unique_ptr<void, DatasetCloser> ds;
    OGRLayerH layer = OpenEntities(gdalPath, ds);
    long long corners = 0;
    OGR_L_ResetReading(layer);
    for (;;)
    {
        std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, FeatureCloser> f(OGR_L_GetNextFeature(layer));
        if (!f)
        {
            break;
        }
        const int field = OGR_F_GetFieldIndex(f.get(), "SubClasses");
        const char* subclasses =
            field >= 0 && OGR_F_IsFieldSetAndNotNull(f.get(), field) ? OGR_F_GetFieldAsString(f.get(), field) : "";
        if (!subclasses || std::string_view(subclasses).find("AcDbFace") == std::string_view::npos)
        {
            continue;
        }
        std::vector<Vec3<double>> pts = FaceCorners(OGR_F_GetGeometryRef(f.get()));
        corners += static_cast<long long>(pts.size());
        if (corners > CDXF3DFace::kMaxCorners)
        {
            throw ReadError("The drawing holds more than 10000000 face corners.");
        }
        for (const auto& p : pts)
        {
            for (double v : {p.x, p.y, p.z})
            {
                if (!std::isfinite(v) || std::abs(v) > CDXF3DFace::kMaxCoordinate)
                {
                    throw ReadError("A coordinate is not a number or lies beyond 1e12.");
                }
            }
        }
        if (pts.size() >= 3)
        {
            out.emplace_back(std::move(pts));
        }
    }
}

// Runs one face read with GDAL's complaints gathered; appends only what a whole read gave.
bool ReadFacesGuarded(const std::function<void(std::vector<CDXF3DFace>&)>& read, std::vector<CDXF3DFace>& faces,
                      std::string* error)
{
    ErrorSink sink;
    std::vector<CDXF3DFace> got;
    try
    {
        ScopedErrorHandler handler(sink);
        CPLErrorReset();
        read(got);
        if (!sink.failures.empty())
        {
            throw ReadError(sink.failures);
        }
    }
    catch (const std::exception& e)
    {
        if (error)
        {
            *error = e.what();
        }
        return false;
    }
    faces.insert(faces.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
    return true;
}

} // namespace

bool CDXFData::Import(const std::filesystem::path& path, const CUnit& units, const Vec3<double>& offset,
                      std::string* error)
{
    ErrorSink sink;
    CDXFData read;
    try
    {
        ScopedErrorHandler handler(sink);
        CPLErrorReset();
        ReadFile(path, units, offset, read);
        if (!sink.failures.empty())
        {
            throw ReadError(sink.failures);
        }
    }
    catch (const std::exception& e)
    {
        if (error)
        {
            *error = e.what();
        }
        return false;
    }
    const auto append = [](auto& to, auto& from) {
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    };
    append(m_lines, read.m_lines);
    append(m_polylines, read.m_polylines);
    append(m_lwPolylines, read.m_lwPolylines);
    append(m_circles, read.m_circles);
    return true;
}

} // namespace Tarvex::Data

namespace Tarvex::Data
{

bool CDXF3DFace::ReadFile(const std::filesystem::path& path, std::vector<CDXF3DFace>& faces, std::string* error)
{
    return ReadFacesGuarded(
        [&](std::vector<CDXF3DFace>& got) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec))
            {
                throw ReadError("The file does not exist or is not a file.");
            }
            if (!IsBinaryDxf(path) && !EndsWithEofMarker(path))
            {
                throw ReadError("The file is not a DXF drawing or ends early.");
            }
            ReadFaces(path.string(), got);
        },
        faces, error);
}

bool CDXF3DFace::ReadBuffer(const void* data, std::size_t size, std::vector<CDXF3DFace>& faces, std::string* error)
{
    return ReadFacesGuarded(
        [&](std::vector<CDXF3DFace>& got) {
            const std::string_view bytes(static_cast<const char*>(data), size);
            if (!IsBinaryDxfHead(bytes) && !TailEndsWithEof(bytes.substr(bytes.size() - std::min<std::size_t>(size, 256))))
            {
                throw ReadError("The file is not a DXF drawing or ends early.");
            }
            // A private name per call: GDAL's memory files are shared by the whole process.
            static std::atomic<unsigned long> serial{0};
            const std::string name = "/vsimem/groundel-faces-" + std::to_string(serial++) + ".dxf";
            VSILFILE* mem = VSIFileFromMemBuffer(name.c_str(),
                                                 static_cast<GByte*>(const_cast<void*>(data)),
                                                 static_cast<vsi_l_offset>(size), FALSE);
            if (!mem)
            {
                throw ReadError("GDAL cannot hold the drawing in memory.");
            }
            VSIFCloseL(mem);
            struct Unlink
            {
                std::string name;
                ~Unlink() { VSIUnlink(name.c_str()); }
            } unlink{name};
            ReadFaces(name, got);
        },
        faces, error);
}

} // namespace Tarvex::Data
