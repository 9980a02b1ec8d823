#pragma once

// What the background-drawing dialogs do apart from their windows: the values the entity
// dialogs show, the translation handed back in metres, and the crop dialog's "No Data"
// fields and its checks.

#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Background.h"

#include <array>
#include <optional>
#include <string>

namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Dialogs
{

// Control ids of the entity dialogs.
inline constexpr int kIdBackgRecord = 31640;
inline constexpr int kIdBackgKind = 31990;
inline constexpr int kIdBackgGeometry = 1088;
inline constexpr int kIdBackgLineFirst = 31641; // end 1 x, y, z, end 2 x, y, z: 31641..31646
inline constexpr int kIdBackgCircleCentre = 31991; // centre x, y, z: 31991..31993
inline constexpr int kIdBackgCircleDiameter = 1074;
inline constexpr int kIdBackgElevation = 31650;
inline constexpr int kIdBackgElevationUnit = 31651;
inline constexpr int kIdBackgTable = 1195;
inline constexpr int kIdBackgPreview = 31988;
// The translate dialog.
inline constexpr int kIdTranslateX = 31622; // x, y, z: 31622..31624
inline constexpr int kIdTranslatePrompt = 31661;
// The crop dialog's crop box (Min. x, y, Max. x, y, Min. z, Max. z as laid out).
inline constexpr int kIdCropMinX = 31647;
inline constexpr int kIdCropMinY = 31648;
inline constexpr int kIdCropMaxX = 31649;
inline constexpr int kIdCropMaxY = 31650;
inline constexpr int kIdCropMinZ = 31651;
inline constexpr int kIdCropMaxZ = 31652;

inline constexpr const char* kTranslatePrompt = "Translate imported data by:";

// A value as the entity dialogs show it: in the length unit, cut to 3 decimal places.
double ShownBackgroundValue(double metres, const Tarvex::Data::CUnit& units);

// The six values of a LINE dialog (end 1 x, y, z, end 2 x, y, z) and the four of a CIRCLE
// dialog (centre x, y, z, diameter), as shown.
std::array<double, 6> LineDialogValues(const Tarvex::Data::CDXFLine& line, const Tarvex::Data::CUnit& units);
std::array<double, 4> CircleDialogValues(const Tarvex::Data::CDXFCircle& circle, const Tarvex::Data::CUnit& units);

// The translate dialog: offsets in the length unit, from 0; handed back in metres.
class CTranslateLogic
{
public:
    explicit CTranslateLogic(const Tarvex::Data::CUnit& units) : m_units(units) {}
    std::array<double, 3>& Values() { return m_values; }
    const Tarvex::Data::CUnit& Units() const { return m_units; }
    Vec3<double> GetTranslation() const;

private:
    const Tarvex::Data::CUnit& m_units;
    std::array<double, 3> m_values{};
};

// The crop dialog: model extent, background extent and crop box, each in the user's length
// unit, the crop box starting as the background extent.
class CCropDXFLogic
{
public:
    static constexpr double kUnset = 1.7976931348623157e308;

    struct SRefusal
    {
        std::string text;
        int focus;
    };

    CCropDXFLogic(const Tarvex::Data::CUnit& units, const Vec3<double>& modelMin, const Vec3<double>& modelMax,
                  const Vec3<double>& backgroundMin, const Vec3<double>& backgroundMax);

    // Whether model-extent field i (0 min x, 1 max x, 2 min y, 3 max y, 4 min z, 5 max z) shows
    // "No Data": the value as passed, in metres, is the unset marker.
    bool ModelFieldIsUnset(int i) const;
    // Model extent, background extent and crop box in the same order of six.
    std::array<double, 6>& Model() { return m_model; }
    std::array<double, 6>& Background() { return m_background; }
    std::array<double, 6>& Crop() { return m_crop; }
    const Tarvex::Data::CUnit& Units() const { return m_units; }
    // The checks of OK, X before Y before Z; nothing when the box is accepted.
    std::optional<SRefusal> Check() const;
    // The crop box in metres.
    void GetMinMaxCropDXF(Vec3<double>& min, Vec3<double>& max) const;

private:
    const Tarvex::Data::CUnit& m_units;
    std::array<double, 6> m_modelPassed{};
    std::array<double, 6> m_model{};
    std::array<double, 6> m_background{};
    std::array<double, 6> m_crop{};
};

} // namespace Groundel::Dialogs
