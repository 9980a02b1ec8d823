#pragma once

// Imported TIN surfaces cut by a vertical plane: a 3D section and a 2D profile (chainage
// along the cut against level) per crossed surface.

#include "pellar/core/geometry/LandXMLData.h"
#include "tvdata/geometry/Polygon.h"
#include "tvdata/geometry/Polyline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pellar
{

inline constexpr const char* kCutMissesData = "Cutting plane does not intersect the TIN data";
inline constexpr const char* kCutPlaneNeeded = "You must define a cutting plane to complete the 3D geometry import";

class CImportedGeometry : public LandXMLData
{
public:
    CImportedGeometry() = default;

    LandXMLData& GetData() { return *this; }
    bool Import(const std::filesystem::path& path, bool quiet) { return ReadXmlFile(path, quiet); }
    // Asks for the cut line and the tolerance in the import-geometry dialog.
    bool GetCutPlane(bool quiet);
    void SetCutPlane(double x1, double y1, double x2, double y2);
    // Whether the middle of the cut line lies inside the plan rectangle of the data.
    bool CheckCutPlane();
    // Cuts every surface and appends its section and profile to the lists; earlier profiles
    // stay and are thinned and rounded again. True when the profile list is not empty.
    bool GeneratePolylines();
    std::uint64_t NumPolylines() const { return m_profiles.size(); }

    double m_dTolerance = 4.0; // degrees
    Tarvex::Data::CEdge m_cutLine;
    std::vector<Tarvex::Data::CPolyline> m_sections;
    std::vector<Tarvex::Data::CPolyline> m_profiles;

    // The profile steps on their own, for the tests: thinning of points whose directions in
    // and out differ by less than the tolerance, and the rounding of its ends to 0.05.
    static void ThinProfile(Tarvex::Data::CPolyline& profile, double toleranceDegrees);
    static double SnapToGrid(double v);
};

} // namespace Pellar
