/*
 * Converts background-drawing values between metres and the user's length unit, multiplying by the
 * unit's factor on the way in and dividing on the way out. The crop logic fills its three boxes on
 * construction, lets them be edited through references and hands the crop box back in metres.
 * Handing back does not run Check(), so that has to come first.
 */
#include "groundel/core/dialogs/BackgroundDialogRules.h"

#include "pellar/core/numbers/DecimalPlaces.h"
#include "tvutil/units/Unit.h"

namespace Groundel::Dialogs
{

namespace
{

// Puts axis k at 2k (minimum) and 2k + 1 (maximum), the order that the crop logic's index
// arithmetic relies on.
std::array<double, 6> Interleaved(const Vec3<double>& min, const Vec3<double>& max)
{
    return {min.x, max.x, min.y, max.y, min.z, max.z};
}

} // namespace

double ShownBackgroundValue(double metres, const Tarvex::Data::CUnit& units)
{
    return Tarvex::GeoGlobal::CutDownDecimalPlaces(metres * units.Conversion(Tarvex::dimLength), 3);
}

std::array<double, 6> LineDialogValues(const Tarvex::Data::CDXFLine& line, const Tarvex::Data::CUnit& units)
{
    const auto& a = line.GetStartPoint();
    const auto& b = line.GetEndPoint();
    std::array<double, 6> v{a.x, a.y, a.z, b.x, b.y, b.z};
    for (double& x : v)
    {
        x = ShownBackgroundValue(x, units);
    }
    return v;
}

std::array<double, 4> CircleDialogValues(const Tarvex::Data::CDXFCircle& circle, const Tarvex::Data::CUnit& units)
{
    const auto& c = circle.GetCentre();
    std::array<double, 4> v{c.x, c.y, c.z, circle.GetDiameter()};
    for (double& x : v)
    {
        x = ShownBackgroundValue(x, units);
    }
    return v;
}

Vec3<double> CTranslateLogic::GetTranslation() const
{
    // With a factor of 1000, an entered 2500 gives 2.5 metres.
    const double f = m_units.Conversion(Tarvex::dimLength);
    return {m_values[0] / f, m_values[1] / f, m_values[2] / f};
}

CCropDXFLogic::CCropDXFLogic(const Tarvex::Data::CUnit& units, const Vec3<double>& modelMin,
                             const Vec3<double>& modelMax, const Vec3<double>& backgroundMin,
                             const Vec3<double>& backgroundMax)
    : m_units(units), m_modelPassed(Interleaved(modelMin, modelMax))
{
    const double f = units.Conversion(Tarvex::dimLength);
    m_model = m_modelPassed;
    m_background = Interleaved(backgroundMin, backgroundMax);
    for (std::size_t i = 0; i < 6; ++i)
    {
        // An unset marker times a factor above 1 would overflow: it is shown as "No Data" and
        // kept as it is.
        if (!ModelFieldIsUnset(static_cast<int>(i)))
        {
            m_model[i] *= f;
        }
        m_background[i] *= f;
    }
    m_crop = m_background;
}

bool CCropDXFLogic::ModelFieldIsUnset(int i) const
{
    // Reads the values as passed, since m_model can be edited from outside. An index outside 0 to
    // 5 throws.
    const double v = m_modelPassed.at(static_cast<std::size_t>(i));
    // Minima are unset at +kUnset and maxima at -kUnset; the opposite sign does not count.
    return i % 2 == 0 ? v == kUnset : v == -kUnset;
}

std::optional<CCropDXFLogic::SRefusal> CCropDXFLogic::Check() const
{
    // Equal limits pass, so a box may be flat.
    if (m_crop[0] > m_crop[1])
    {
        return SRefusal{"Max. X should not be less than Min. X.", kIdCropMaxX};
    }
    if (m_crop[2] > m_crop[3])
    {
        return SRefusal{"Max. Y should not be less than Min. Y.", kIdCropMaxY};
    }
    if (m_crop[4] > m_crop[5])
    {
        return SRefusal{"Max. Z should not be less than Min. Z.", kIdCropMaxZ};
    }
    return std::nullopt;
}

void CCropDXFLogic::GetMinMaxCropDXF(Vec3<double>& min, Vec3<double>& max) const
{
    const double f = m_units.Conversion(Tarvex::dimLength);
    min = {m_crop[0] / f, m_crop[2] / f, m_crop[4] / f};
    max = {m_crop[1] / f, m_crop[3] / f, m_crop[5] / f};
}

} // namespace Groundel::Dialogs
