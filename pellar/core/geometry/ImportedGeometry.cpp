#include "pellar/core/geometry/ImportedGeometry.h"

#include "pellar/core/geometry/GeometryPrompts.h"
#include "tvdata/geometry/PolygonOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <vector>

namespace Pellar
{

using Tarvex::Data::CPolygon;
using Tarvex::Data::CPolyline;

namespace
{
constexpr double kPolygonTolerance = 0.001;
constexpr double kTinyVector = 2.220446049250313e-16;

Vec2<double> Unit(const Vec2<double>& v)
{
    const double len = v.Length();
    return len < kTinyVector ? Vec2<double>() : v / len;
}
} // namespace

void CImportedGeometry::SetCutPlane(double x1, double y1, double x2, double y2)
{
    m_cutLine.SetStart({x1, y1});
    m_cutLine.SetEnd({x2, y2});
}

bool CImportedGeometry::CheckCutPlane()
{
    if (!m_bBoundsValid)
    {
        CalculateBounds();
    }
    CPolygon rect(4, kPolygonTolerance);
    rect.SetPoint(0, {m_dMinX, m_dMinY});
    rect.SetPoint(1, {m_dMaxX, m_dMinY});
    rect.SetPoint(2, {m_dMaxX, m_dMaxY});
    rect.SetPoint(3, {m_dMinX, m_dMaxY});
    try
    {
        rect.MakeConforming(true);
    }
    catch (const std::invalid_argument&)
    {
        return false; // data without plan area: nothing to cut
    }
    return rect.PointInside(m_cutLine.Middle(), false);
}

bool CImportedGeometry::GetCutPlane(bool quiet)
{
    SGeometryPrompts& prompts = GeometryPrompts();
    const auto tell = [&](const std::string& text) {
        if (!quiet && prompts.message)
        {
            prompts.message(text);
        }
    };
    SCutPlaneRequest request;
    request.centre = GetWorldCentre();
    request.minX = m_dMinX;
    request.minY = m_dMinY;
    request.minZ = m_dMinZ;
    request.maxX = m_dMaxX;
    request.maxY = m_dMaxY;
    request.maxZ = m_dMaxZ;
    request.halfExtent = GetWorldRadius();
    const float scale = SuggestScale();
    request.scale = glm::vec3(scale);
    request.scaledHalfExtent = scale * request.halfExtent;
    request.surfaces = &m_meshes;
    request.tolerance = 4.0;

    std::string error;
    ECutPlaneAnswer answer = ECutPlaneAnswer::Failed;
    if (!prompts.cutPlane)
    {
        error = "The cutting plane cannot be chosen here.";
    }
    else
    {
        try
        {
            answer = prompts.cutPlane(request, error);
        }
        catch (const std::exception& e)
        {
            answer = ECutPlaneAnswer::Failed;
            error = e.what();
        }
        catch (const char* text)
        {
            answer = ECutPlaneAnswer::Failed;
            error = text ? text : "";
        }
    }
    switch (answer)
    {
    case ECutPlaneAnswer::Ok:
        SetCutPlane(request.startX, request.startY, request.endX, request.endY);
        m_dTolerance = request.tolerance;
        if (CheckCutPlane())
        {
            return true;
        }
        tell(kCutMissesData);
        return false;
    case ECutPlaneAnswer::Cancel:
        tell(kCutPlaneNeeded);
        return false;
    case ECutPlaneAnswer::Failed:
        break;
    }
    tell(error.empty() ? kCutPlaneNeeded : error);
    return false;
}

bool CImportedGeometry::GeneratePolylines()
{
    const Vec2<double> S = m_cutLine.Start();
    const Vec2<double> E = m_cutLine.End();
    const double Lc = (E - S).Length();
    // A cut of no length crosses nothing; the profiles of earlier cuts are still tidied below.
    const std::size_t meshesToCut = Lc > 0.0 && std::isfinite(Lc) ? m_meshes.size() : 0;
    // Only a face that the cut line passes through, within the cut's plan box, can hold a piece
    // of the cut: the middle points that decide lie on the cut, and a point inside a face lies
    // within its box and between its corners' sides of the line. The others are passed over
    // without building their polygon. The margins are far beyond the rounding of the distances
    // (which grows with the coordinates) and cover the polygon tolerance.
    const Vec2<double> along = Lc > 0.0 ? (E - S) / Lc : Vec2<double>();
    const double cutSize = std::max({std::fabs(S.x), std::fabs(S.y), std::fabs(E.x), std::fabs(E.y)});
    const double cutMinX = std::min(S.x, E.x), cutMaxX = std::max(S.x, E.x);
    const double cutMinY = std::min(S.y, E.y), cutMaxY = std::max(S.y, E.y);
    const auto missesCut = [&](const std::array<const Vec3<double>*, 3>& corner) {
        double size = cutSize;
        for (const Vec3<double>* c : corner)
        {
            size = std::max({size, std::fabs(c->x), std::fabs(c->y)});
        }
        const double reach = 2.0 * kPolygonTolerance + 1e-9 * (1.0 + size);
        const auto [loX, hiX] = std::minmax({corner[0]->x, corner[1]->x, corner[2]->x});
        const auto [loY, hiY] = std::minmax({corner[0]->y, corner[1]->y, corner[2]->y});
        if (hiX < cutMinX - reach || loX > cutMaxX + reach || hiY < cutMinY - reach || loY > cutMaxY + reach)
        {
            return true;
        }
        bool left = true, right = true;
        for (const Vec3<double>* c : corner)
        {
            const double side = along.Cross(c->Plan() - S);
            left = left && side > reach;
            right = right && side < -reach;
        }
        return left || right;
    };
    for (std::size_t m = 0; m < meshesToCut; ++m)
    {
        const ImportedMesh& mesh = m_meshes[m];
        const PointIndex index(mesh.points);
        std::map<double, std::size_t> crossings;
        for (std::size_t f = 0; f < mesh.faces.size(); ++f)
        {
            const auto& face = mesh.faces[f];
            std::array<const Vec3<double>*, 3> corner{};
            if (!index.Corners(face, corner))
            {
                continue;
            }
            if (missesCut(corner))
            {
                continue;
            }
            CPolygon triangle(3, kPolygonTolerance);
            double first = 0.0, second = 0.0;
            try
            {
                for (int k = 0; k < 3; ++k)
                {
                    triangle.SetPoint(k, corner[static_cast<std::size_t>(k)]->Plan());
                }
                triangle.MakeConforming(true);
                if (!Tarvex::Data::LineIntersect(triangle, m_cutLine, first, second))
                {
                    continue;
                }
            }
            catch (const std::invalid_argument&)
            {
                continue;
            }
            crossings.emplace(second - first / 2, f);
            crossings.emplace(second + first / 2, f);
        }

        CPolyline section(std::string(), 0);
        CPolyline profile(std::string(), 0);
        section.SetName(mesh.name);
        profile.SetName(mesh.name);
        for (const auto& [W, f] : crossings)
        {
            const auto& face = mesh.faces[f];
            const Vec3<double>& C1 = *index.Find(face[0]);
            const Vec3<double>& C2 = *index.Find(face[1]);
            const Vec3<double>& C3 = *index.Find(face[2]);
            const Vec3<double> n = (C3 - C1).Cross(C3 - C2);
            if (n.z == 0.0)
            {
                continue; // a vertical face has no one level over the point
            }
            const Vec2<double> P = S + (E - S) * (W / Lc);
            const double z = C1.z - (n.x * (P.x - C1.x) + n.y * (P.y - C1.y)) / n.z;
            section.AddPoint({P.x, P.y, z});
            profile.AddPoint({(P - S).Length(), z, 0.0});
        }
        if (section.NumPoint() >= 1)
        {
            section.TidyPoly(true, true);
            profile.TidyPoly(true, true);
            m_sections.push_back(std::move(section));
            m_profiles.push_back(std::move(profile));
        }
    }
    for (CPolyline& profile : m_profiles)
    {
        ThinProfile(profile, m_dTolerance);
        for (int i : {0, profile.NumPoint() - 1})
        {
            const Vec3<double> p = profile.Point(i);
            profile.SetPoint(i, {SnapToGrid(p.x), SnapToGrid(p.y), 0.0});
        }
    }
    return !m_profiles.empty();
}

void CImportedGeometry::ThinProfile(CPolyline& profile, double toleranceDegrees)
{
    if (profile.NumPoint() < 3)
    {
        return;
    }
    const double limit = std::cos(3.141592653589793 * toleranceDegrees / 180.0);
    // One pass that copies the points that stay, rather than deleting from the profile (which
    // moves its whole tail each time). It takes the same steps as the walk over the shrinking
    // profile would: the candidate's index there is kept.size(), the profile's length
    // kept.size() + (n - next).
    const std::vector<Vec3<double>>& in = profile.Points();
    const std::size_t n = in.size();
    std::vector<Vec3<double>> kept(in.begin(), in.begin() + 2);
    kept.reserve(n);
    std::size_t next = 2;
    std::size_t j = 1;
    // The last point has no next one and is never a candidate: the profile keeps its end.
    while (next + 1 < n)
    {
        const Vec2<double> d1 = Unit(in[next].Plan() - kept.back().Plan());
        const Vec2<double> d2 = Unit(in[next + 1].Plan() - in[next].Plan());
        if (!(d1.Dot(d2) >= limit))
        {
            kept.push_back(in[next]);
        }
        ++next;
        if (++j >= kept.size() + (n - next))
        {
            break;
        }
    }
    kept.insert(kept.end(), in.begin() + static_cast<std::ptrdiff_t>(next), in.end());
    profile.SetPoints(kept);
}

double CImportedGeometry::SnapToGrid(double v)
{
    return v >= 0.0 ? 0.05 * std::floor(v / 0.05 + 0.5) : 0.05 * std::ceil(v / 0.05 - 0.5);
}

} // namespace Pellar
