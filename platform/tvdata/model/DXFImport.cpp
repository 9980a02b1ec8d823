// The two imports of DXF drawings: the plan entities into a model's background drawing, and
// the 3D faces that make a surface. Both read through the drawing reader and keep nothing of a
// drawing that does not read whole.

#include "tvdata/model/Background.h"
#include "tvdata/model/DXF3DFace.h"
#include "tvdata/model/DXFReader.h"

#include "tvutil/units/Unit.h"
#include "tvutil/util/RegularFile.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

namespace Tarvex::Data
{

namespace
{

// NaN compares false with everything, so the finiteness test has to stand beside the range test.
// The limit itself passes: 1e12 is accepted. The throw leaves the whole conversion, and Guarded
// turns it into a false return.
void CheckCoordinate(double v, double limit, const char* message)
{
    if (!std::isfinite(v) || std::abs(v) > limit)
    {
        throw Dxf::ReadError(message);
    }
}

// Drawing coordinates in the chosen length unit to metres, then shifted.
class ToModel
{
public:
    // The factor counts drawing units per metre, as it is divided by below. A factor that is zero,
    // negative or not finite becomes 1.0, which takes the drawing as being in metres already.
    ToModel(const CUnit& units, const Vec3<double>& offset) : m_offset(offset)
    {
        const double f = units.Conversion(dimLength);
        m_perMetre = f > 0.0 && std::isfinite(f) ? f : 1.0;
    }

    // The division comes before the shift, so the offset is in metres: with 1000 units per metre
    // and an offset of 10, x = 2500 becomes 2.5 + 10 = 12.5. The limit is tested on the shifted
    // result.
    Vec3<double> operator()(const Vec3<double>& p) const
    {
        const Vec3<double> q(p.x / m_perMetre + m_offset.x, p.y / m_perMetre + m_offset.y,
                             p.z / m_perMetre + m_offset.z);
        for (double v : {q.x, q.y, q.z})
        {
            CheckCoordinate(v, CDXFData::kMaxCoordinate, "A coordinate is not a number or lies beyond 1e12 m.");
        }
        return q;
    }

    // A length is scaled but not shifted, since moving a circle leaves its radius as it was.
    double Length(double d) const
    {
        const double m = d / m_perMetre;
        CheckCoordinate(m, CDXFData::kMaxCoordinate, "A circle's radius is not a number or exceeds 1e12 m.");
        return m;
    }

private:
    double m_perMetre = 1.0;
    Vec3<double> m_offset;
};

// A bad coordinate throws halfway and leaves `out` partly filled, so callers pass a scratch object
// and drop it on failure.
void Convert(const Dxf::Drawing& drawing, const ToModel& to, CDXFData& out)
{
    for (const Dxf::Entity& e : drawing.entities)
    {
        switch (e.kind)
        {
        case Dxf::EKind::Line:
        {
            CDXFLine l;
            l.SetLayerFromBytes(e.layer);
            l.m_start = to(e.points.front());
            l.m_end = to(e.points.back());
            out.m_lines.push_back(std::move(l));
            break;
        }
        case Dxf::EKind::Polyline:
        {
            CDXFPolyline p;
            p.SetLayerFromBytes(e.layer);
            p.m_bClosed = e.closed;
            p.m_points.reserve(e.points.size());
            for (const auto& v : e.points)
            {
                p.m_points.push_back(to(v));
            }
            out.m_polylines.push_back(std::move(p));
            break;
        }
        case Dxf::EKind::LWPolyline:
        {
            CDXFLWPolyline w;
            w.SetLayerFromBytes(e.layer);
            w.m_bClosed = e.closed;
            w.m_points.reserve(e.points.size());
            for (const auto& v : e.points)
            {
                const Vec3<double> p = to(v);
                w.m_points.emplace_back(p.x, p.y);
                // The stored vertices are 2D, so the height is taken once, from the first vertex
                // after conversion; it therefore includes the z offset.
                if (w.m_points.size() == 1)
                {
                    w.m_elevation = p.z;
                }
            }
            out.m_lwPolylines.push_back(std::move(w));
            break;
        }
        case Dxf::EKind::Circle:
        {
            CDXFCircle c;
            c.SetLayerFromBytes(e.layer);
            c.m_centre = to(e.points.front());
            c.m_radius = to.Length(e.radius);
            out.m_circles.push_back(std::move(c));
            break;
        }
        // A read for plan entities yields neither kind; the cases keep the switch complete.
        case Dxf::EKind::Face:
        case Dxf::EKind::Insert:
            break;
        }
    }
}

template <class T>
void Append(std::vector<T>& to, std::vector<T>& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Corners stay in drawing units. They are checked after placement because an insert's scale and
// shift can carry a modest corner past the limit.
std::vector<CDXF3DFace> Faces(const Dxf::Drawing& drawing)
{
    std::vector<std::vector<Vec3<double>>> placed = Dxf::PlacedFaces(drawing);
    std::vector<CDXF3DFace> faces;
    faces.reserve(placed.size());
    for (auto& corners : placed)
    {
        for (const auto& p : corners)
        {
            for (double v : {p.x, p.y, p.z})
            {
                CheckCoordinate(v, CDXF3DFace::kMaxCoordinate, "A coordinate is not a number or lies beyond 1e12.");
            }
        }
        faces.emplace_back(std::move(corners));
    }
    return faces;
}

// Catches std::exception and not just ReadError, so running out of memory in a large drawing is
// also reported as a failed import. A null `error` drops the reason.
template <class Read>
bool Guarded(Read read, std::string* error)
{
    try
    {
        read();
        return true;
    }
    catch (const std::exception& e)
    {
        if (error)
        {
            *error = e.what();
        }
        return false;
    }
}

} // namespace

bool CDXFData::Import(const std::filesystem::path& path, const CUnit& units, const Vec3<double>& offset,
                      std::string* error)
{
    CDXFData read;
    // Everything is converted into `read` first; this object changes in Take, after the last step
    // of reading that can refuse the drawing.
    if (!Guarded([&] { Convert(Dxf::ReadFile(path, Dxf::EWant::PlanEntities), ToModel(units, offset), read); },
                 error))
    {
        return false;
    }
    Take(read);
    return true;
}

bool CDXFData::ImportBytes(std::string_view bytes, const CUnit& units, const Vec3<double>& offset,
                           std::string* error)
{
    CDXFData read;
    if (!Guarded([&] { Convert(Dxf::Read(bytes, Dxf::EWant::PlanEntities), ToModel(units, offset), read); }, error))
    {
        return false;
    }
    Take(read);
    return true;
}

// Adds to what is already held, so repeated imports accumulate. The elements are moved from, hence
// the reset of `read` at the end.
void CDXFData::Take(CDXFData& read)
{
    Append(m_lines, read.m_lines);
    Append(m_polylines, read.m_polylines);
    Append(m_lwPolylines, read.m_lwPolylines);
    Append(m_circles, read.m_circles);
    read = CDXFData();
}

bool CDXF3DFace::ReadFile(const std::filesystem::path& path, std::vector<CDXF3DFace>& faces, std::string* error)
{
    Util::SFileReadFailure failure;
    // Opened once here just to tell an open failure, whose text has the path in it, from a later
    // reading error, which gets the path put in front below. Dxf::ReadFile opens the file again
    // for itself.
    if (!Util::COpenedRegularFile(path, &failure).IsOpen())
    {
        if (error)
        {
            *error = failure.text; // the reason names the file already
        }
        return false;
    }
    std::vector<CDXF3DFace> got;
    std::string why;
    if (!Guarded([&] { got = Faces(Dxf::ReadFile(path, Dxf::EWant::Faces)); }, &why))
    {
        if (error)
        {
            *error = fmt::format("{}: {}", path.string(), why);
        }
        return false;
    }
    Append(faces, got);
    return true;
}

bool CDXF3DFace::ReadBuffer(const void* data, std::size_t size, std::vector<CDXF3DFace>& faces, std::string* error)
{
    // Faces are gathered apart from the caller's list, so a failure leaves that list as it was.
    std::vector<CDXF3DFace> got;
    if (!Guarded([&] { got = Faces(Dxf::Read(std::string_view(static_cast<const char*>(data), size), Dxf::EWant::Faces)); },
                 error))
    {
        return false;
    }
    Append(faces, got);
    return true;
}

} // namespace Tarvex::Data
