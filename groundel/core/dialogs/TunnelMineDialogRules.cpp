/*
 * Holds the editable state of the tunnel and mine dialogs, and converts it between the stored
 * record and the units on screen. Each constructor multiplies the stored numbers by the unit
 * factors and keeps a copy of what it showed; GetTunnel and GetMine compare the fields with that
 * copy and convert back only the numbers that changed. The tunnel's derivation and method choices
 * decide which fields are enabled, which checks run on OK and which values reach the result.
 * CheckOnOk puts its messages to the user itself, while the mine's Check returns its message to
 * the caller.
 */
#include "groundel/core/dialogs/TunnelMineDialogRules.h"

#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Dialogs
{

namespace Tv = Tarvex::TvWin;

namespace
{

// Inverse of At for derivations in the list. One that is not in it comes back from At as the
// list's second entry, so a round trip through the dialog replaces it.
template <class List>
int PositionIn(const List& list, GeoTunnel::EkDerivation d)
{
    const auto it = std::find(list.begin(), list.end(), d);
    // Not offered (an old file's choice): shown as O'Reilly and New.
    return it == list.end() ? 1 : static_cast<int>(it - list.begin());
}

// A position outside the list, such as -1 for no choice, gives K_NOT_USED, which GetTunnel takes
// as a sign to leave the derivation alone.
template <class List>
GeoTunnel::EkDerivation At(const List& list, int position)
{
    return position >= 0 && position < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(position)]
                                                                     : GeoTunnel::K_NOT_USED;
}

// Keeps the order of the list, so a position in the texts is also the position that At expects.
// The enum value itself indexes the string table.
template <class List>
std::vector<std::string> DerivationTexts(const List& list)
{
    std::vector<std::string> texts;
    for (GeoTunnel::EkDerivation d : list)
    {
        texts.emplace_back(GeoTunnel::K_DERIVATION_STRINGS[static_cast<std::size_t>(d)]);
    }
    return texts;
}

bool Ask(const std::string& text)
{
    return Tv::MessageBox(text, Tv::kYesNo | Tv::kIconQuestion) == Tv::kAnswerYes;
}

void Tell(const std::string& text)
{
    Tv::MessageBox(text, Tv::kOk | Tv::kIconWarning);
}

// A value left as shown keeps the stored one: opening and closing never stores a rounding.
double TunnelShownOrStored(double value, double shown, double stored, double factor)
{
    // The comparison is exact on purpose: shown is the very number computed at opening. With a
    // factor of 3.28084 a stored 6 is shown as 19.68504; left alone it returns 6, while an entry
    // of 20 returns about 6.096. A zero factor cannot be divided by, so the stored value stays.
    return value == shown || factor == 0 ? stored : value / factor;
}

} // namespace

std::vector<std::string> SurfaceDerivationTexts()
{
    return DerivationTexts(GeoTunnel::SURFACE_K_DERIVATIONS);
}

std::vector<std::string> SubSurfaceDerivationTexts()
{
    return DerivationTexts(GeoTunnel::SUB_SURFACE_K_DERIVATIONS);
}

std::vector<std::string> AnalysisMethodTexts()
{
    return {GeoTunnel::SUB_SURFACE_METHOD_STRINGS.begin(), GeoTunnel::SUB_SURFACE_METHOD_STRINGS.end()};
}

std::vector<std::string> SoilTypeTexts()
{
    return {GeoTunnel::SOIL_TYPE_STRINGS[GeoTunnel::COHESIVE], GeoTunnel::SOIL_TYPE_STRINGS[GeoTunnel::GRANULAR]};
}

std::vector<std::string> LayerTexts()
{
    return {"Single", "Dual"};
}

int SurfaceDerivationPosition(GeoTunnel::EkDerivation d)
{
    return PositionIn(GeoTunnel::SURFACE_K_DERIVATIONS, d);
}

int SubSurfaceDerivationPosition(GeoTunnel::EkDerivation d)
{
    return PositionIn(GeoTunnel::SUB_SURFACE_K_DERIVATIONS, d);
}

GeoTunnel::EkDerivation SurfaceDerivationAt(int position)
{
    return At(GeoTunnel::SURFACE_K_DERIVATIONS, position);
}

GeoTunnel::EkDerivation SubSurfaceDerivationAt(int position)
{
    return At(GeoTunnel::SUB_SURFACE_K_DERIVATIONS, position);
}

// ChooseSurfaceDerivation uses this to decide when a dual-layer choice has to go back to single.
bool IsSingleLayerDerivation(GeoTunnel::EkDerivation d)
{
    return d == GeoTunnel::K_OREILLY_AND_NEW || d == GeoTunnel::K_BOSCARDIN || d == GeoTunnel::K_USER_SPECIFIED;
}

// ---- tunnel

CTunnelDialogLogic::CTunnelDialogLogic(int n, const GeoTunnel& t, const Tarvex::Data::CUnit& units,
                                       bool hasSubSurface)
    : hasSubSurfaceData(hasSubSurface), m_record(t), m_factor(units.Conversion(Tarvex::dimLength))
{
    ref = fmt::sprintf("%i", n);
    name = t.GetName();
    lengthLabel = units.UnitString(Tarvex::dimLength, false);
    const double f = m_factor;
    diameter = t.GetDiameter() * f;
    x1 = t.GetXCentreLine1() * f;
    y1 = t.GetYCentreLine1() * f;
    z1 = t.GetZCentreLine1() * f;
    x2 = t.GetXCentreLine2() * f;
    y2 = t.GetYCentreLine2() * f;
    z2 = t.GetZCentreLine2() * f;
    interface1 = t.GetSoilInterfaceLevel1() * f;
    interface2 = t.GetSoilInterfaceLevel2() * f;
    ground1 = t.GetGroundLevel1() * f;
    ground2 = t.GetGroundLevel2() * f;
    groundLoss = t.GetPercentLoss();
    surfaceK = t.Getk(0);
    subSurfaceK = t.Getk(1);
    m = t.Getm();
    const int soilType = static_cast<int>(t.GetSoilType());
    // The two usable soil types become positions 0 and 1, in the order of SoilTypeTexts; any other
    // value becomes -1, no choice. GetTunnel reverses this.
    soil = soilType == GeoTunnel::COHESIVE || soilType == GeoTunnel::GRANULAR ? soilType - 1 : -1;
    layers = t.GetNumLayers() == 2 ? 1 : 0;
    surfaceDerivation = SurfaceDerivationPosition(t.GetkDerivation(0));
    subSurfaceDerivation = SubSurfaceDerivationPosition(t.GetkDerivation(1));
    const int storedMethod = static_cast<int>(t.GetSubSurfaceMethod());
    // A stored method outside 0 to 2 has no entry to show, so the dialog opens on New and Bowers.
    method = storedMethod >= 0 && storedMethod <= 2 ? storedMethod : GeoTunnel::SSM_NEW_AND_BOWERS;
    // Must follow the filling of all fields and precede GetTunnel, which compares the fields with
    // m_shown. Taken earlier, the copy would make untouched numbers look edited.
    m_shown = Numbers();
    // Built by GetTunnel rather than copied from the record, because GetTunnel resets what the
    // dialog does not hold; compared with the record itself, an untouched dialog could seem
    // edited.
    m_opened = GetTunnel();
}

// Compares the resulting tunnels, not the fields, so an edit that GetTunnel ignores, such as a
// surface k under a derivation that does not use it, does not count as a change.
bool CTunnelDialogLogic::Unedited() const
{
    return GetTunnel() == m_opened;
}

// This order is shared by m_shown, by the stored array in StoredNumbers and by the indices in
// GetTunnel; change them together. Lengths come first so that a single limit, kLengths, separates
// them from the unscaled numbers.
std::array<double, CTunnelDialogLogic::kNumbers> CTunnelDialogLogic::Numbers() const
{
    return {diameter, x1, y1, z1, x2, y2, z2, interface1, interface2, ground1, ground2,
            groundLoss, surfaceK, subSurfaceK, m};
}

std::array<double, CTunnelDialogLogic::kNumbers> CTunnelDialogLogic::StoredNumbers() const
{
    const std::array<double, kNumbers> now = Numbers();
    const GeoTunnel& r = m_record;
    const std::array<double, kNumbers> stored = {
        r.GetDiameter(),          r.GetXCentreLine1(),      r.GetYCentreLine1(), r.GetZCentreLine1(),
        r.GetXCentreLine2(),      r.GetYCentreLine2(),      r.GetZCentreLine2(), r.GetSoilInterfaceLevel1(),
        r.GetSoilInterfaceLevel2(), r.GetGroundLevel1(),    r.GetGroundLevel2(), r.GetPercentLoss(),
        r.Getk(0),                r.Getk(1),                r.Getm()};
    std::array<double, kNumbers> out{};
    for (std::size_t i = 0; i < kNumbers; ++i)
    {
        // Ground loss, the k values and m are shown unconverted, hence the factor of 1 after the
        // lengths.
        out[i] = TunnelShownOrStored(now[i], m_shown[i], stored[i], i < kLengths ? m_factor : 1.0);
    }
    return out;
}

std::string CTunnelDialogLogic::GeometryCaption() const
{
    return std::string(kGeometryCaption) + " [" + lengthLabel + "]";
}

STunnelEnabling CTunnelDialogLogic::Enabling() const
{
    using T = GeoTunnel;
    const bool sub = hasSubSurfaceData;
    const bool newBowers = M() == T::SSM_NEW_AND_BOWERS;
    STunnelEnabling e;
    e.name = nameEditable;
    // Soil type stays open unless both k values are entered by hand under New and Bowers.
    e.soil = !(S() == T::K_USER_SPECIFIED && newBowers && U() == T::K_USER_SPECIFIED);
    // The layer count is not the user's to pick; ChooseSurfaceDerivation sets it to suit the
    // derivation.
    e.layers = false;
    e.interfaceLevels = S() == T::K_SELBY;
    e.surfaceK = S() == T::K_USER_SPECIFIED;
    e.method = sub;
    e.subDerivation = sub && newBowers;
    e.subK = sub && newBowers && U() == T::K_USER_SPECIFIED;
    e.m = sub && M() == T::SSM_HARRIS_AND_ALVARADO;
    e.groundLevels = sub && M() == T::SSM_MAIR_ET_AL;
    return e;
}

void CTunnelDialogLogic::ChooseSurfaceDerivation(int position)
{
    surfaceDerivation = position;
    if (IsSingleLayerDerivation(S()) && layers == 1)
    {
        Tell(kTunnelSingleLayerOnly);
        layers = 0;
    }
    else if (S() == GeoTunnel::K_SELBY && layers == 0)
    {
        Tell(kTunnelSelbyDualOnly);
        // Starts each interface at the tunnel's soffit, the lowest level CheckOnOk accepts: an
        // axis at -20 with diameter 6 gives -17. A tunnel that is already dual keeps its levels,
        // and later changes of diameter or axis do not move them.
        interface1 = z1 + diameter / 2;
        interface2 = z2 + diameter / 2;
        layers = 1;
    }
}

std::optional<int> CTunnelDialogLogic::CheckOnOk() const
{
    // Limits on optional fields apply only while the field is enabled, so a leftover value in a
    // disabled one cannot block OK. The first failure ends the run and its control id is returned
    // for the focus.
    const STunnelEnabling e = Enabling();
    if (diameter < 0)
    {
        Tell(kTunnelDiameterNegative);
        return kIdTunnelDiameter;
    }
    if (groundLoss > 10 && !Ask(fmt::sprintf(kTunnelGroundLossHigh, groundLoss)))
    {
        return kIdTunnelGroundLoss;
    }
    if (e.surfaceK && (surfaceK < 0 || surfaceK > 99))
    {
        Tell(kTunnelKRange);
        return kIdTunnelSurfaceK;
    }
    // Only values within the hard limits of 0 to 99 get here. A k of 50 is therefore a question
    // the user may accept, while 120 has already been refused.
    if (e.surfaceK && (surfaceK < 0.01 || surfaceK > 10) && !Ask(fmt::sprintf(kTunnelKRecommended, surfaceK)))
    {
        return kIdTunnelSurfaceK;
    }
    if (e.subK && (subSurfaceK < 0 || subSurfaceK > 99))
    {
        Tell(kTunnelKRange);
        return kIdTunnelSubK;
    }
    if (e.m && (m < 0 || m > 99))
    {
        Tell(kTunnelMRange);
        return kIdTunnelM;
    }
    if (e.groundLevels)
    {
        // Compares the soffit with the ground, rearranged: for an axis at -10 and diameter 6 the
        // soffit is at -7, so a ground level of -8 is refused and -7 just passes.
        if (z1 > ground1 - diameter / 2)
        {
            Tell(fmt::sprintf(kTunnelSoffitBelowGround, 1));
            return kIdTunnelGround1;
        }
        if (z2 > ground2 - diameter / 2)
        {
            Tell(fmt::sprintf(kTunnelSoffitBelowGround, 2));
            return kIdTunnelGround2;
        }
    }
    if (e.interfaceLevels)
    {
        if (interface1 < diameter / 2 + z1)
        {
            Tell(fmt::sprintf(kTunnelInterfaceBelowSoffit, 1));
            return kIdTunnelInterface1;
        }
        if (interface2 < diameter / 2 + z2)
        {
            Tell(fmt::sprintf(kTunnelInterfaceBelowSoffit, 2));
            return kIdTunnelInterface2;
        }
    }
    return std::nullopt;
}

GeoTunnel CTunnelDialogLogic::GetTunnel() const
{
    using T = GeoTunnel;
    // Numbers in stored units, in the order of Numbers(): 0 to 6 are diameter and axis, 7 to 10
    // the interface and ground levels, 11 the ground loss, 12 and 13 the k values, 14 m.
    const std::array<double, kNumbers> v = StoredNumbers();
    // What the dialog does not hold is a new tunnel's: shown, not labelled, and a k or m that
    // the chosen derivations do not use at its default.
    T t;
    t.SetName(name);
    t.SetDiameter(v[0]);
    t.SetXCentreLine1(v[1]);
    t.SetYCentreLine1(v[2]);
    t.SetZCentreLine1(v[3]);
    t.SetXCentreLine2(v[4]);
    t.SetYCentreLine2(v[5]);
    t.SetZCentreLine2(v[6]);
    t.SetPercentLoss(v[11]);
    // Without a valid choice the new tunnel's own default derivation stands, instead of K_NOT_USED
    // being written over it.
    if (S() != T::K_NOT_USED)
    {
        t.SetkDerivation(0, S());
    }
    if (S() == T::K_USER_SPECIFIED)
    {
        t.Setk(0, v[12]);
    }
    t.SetSubSurfaceMethod(static_cast<T::ESubSurfaceMethod>(method));
    if (U() != T::K_NOT_USED)
    {
        t.SetkDerivation(1, U());
    }
    if (U() == T::K_USER_SPECIFIED)
    {
        t.Setk(1, v[13]);
    }
    if (method == T::SSM_HARRIS_AND_ALVARADO)
    {
        t.Setm(v[14]);
    }
    // Position 0 is one layer and position 1 is two, the reverse of the constructor's mapping.
    t.SetNumLayers(layers + 1);
    t.SetSoilInterfaceLevel1(v[7]);
    t.SetSoilInterfaceLevel2(v[8]);
    t.SetSoilType(soil == 0 || soil == 1 ? static_cast<T::ESoilType>(soil + 1) : T::SOIL_NOT_USED);
    t.SetGroundLevel1(v[9]);
    t.SetGroundLevel2(v[10]);
    return t;
}

// ---- mine

CMineDialogLogic::CMineDialogLogic(int n, GeoMine mine, const Tarvex::Data::CUnit& units)
    : m_record(std::move(mine)), m_length(units.Conversion(Tarvex::dimLength)),
      m_angle(units.Conversion(Tarvex::dimAngleDegrees))
{
    // Read from the member, since the parameter has already been moved into it.
    const GeoMine& r = m_record;
    ref = fmt::sprintf("%i", n);
    name = r.GetName();
    lengthLabel = units.UnitString(Tarvex::dimLength, false);
    angleLabel = units.UnitString(Tarvex::dimAngleDegrees, false);
    thickness = r.GetClosure() * m_length;
    width = r.GetPanelWidth() * m_length;
    lowerStratum = r.GetLowerStratumThickness() * m_length;
    upperStratum = r.GetUpperStratumThickness() * m_length;
    lowerAngle = r.GetLowerAngleOfDraw() * m_angle;
    upperAngle = r.GetUpperAngleOfDraw() * m_angle;
    x1 = r.GetXCentreLine1() * m_length;
    y1 = r.GetYCentreLine1() * m_length;
    x2 = r.GetXCentreLine2() * m_length;
    y2 = r.GetYCentreLine2() * m_length;
    // GetMine pairs these by index with its own two arrays, so the three orders must agree.
    m_shown = {thickness, width, lowerStratum, upperStratum, lowerAngle, upperAngle, x1, y1, x2, y2};
}

// Angles are divided by their factor first, so that the limit of 90 degrees holds in any display
// unit: with radians, 1.6 converts to about 91.7 and fails. Every condition is evaluated before
// the loop, which is why the zero-factor guard sits inside the expression.
std::optional<SCheckFailure> CMineDialogLogic::Check() const
{
    const struct
    {
        bool fails;
        const char* text;
        int focus;
    } checks[] = {
        {thickness < 0, kMineSeamThicknessNegative, kIdMineThickness},
        {width < 0, kMineSeamWidthNegative, kIdMineWidth},
        {lowerStratum < 0, kMineLowerStratumNegative, kIdMineLowerStratum},
        {upperStratum < 0, kMineUpperStratumNegative, kIdMineUpperStratum},
        {m_angle != 0 && lowerAngle / m_angle >= 90, kMineLowerAngleAcute, kIdMineLowerAngle},
        {m_angle != 0 && upperAngle / m_angle >= 90, kMineUpperAngleAcute, kIdMineUpperAngle},
    };
    for (const auto& c : checks)
    {
        if (c.fails)
        {
            return SCheckFailure{c.text, c.focus};
        }
    }
    return std::nullopt;
}

GeoMine CMineDialogLogic::GetMine() const
{
    const GeoMine& r = m_record;
    const double now[] = {thickness, width, lowerStratum, upperStratum, lowerAngle, upperAngle, x1, y1, x2, y2};
    const double stored[] = {r.GetClosure(),          r.GetPanelWidth(),       r.GetLowerStratumThickness(),
                             r.GetUpperStratumThickness(), r.GetLowerAngleOfDraw(), r.GetUpperAngleOfDraw(),
                             r.GetXCentreLine1(),     r.GetYCentreLine1(),     r.GetXCentreLine2(),
                             r.GetYCentreLine2()};
    double v[10];
    for (std::size_t i = 0; i < 10; ++i)
    {
        // Entries 4 and 5 are the two angles of draw; the others are lengths.
        v[i] = TunnelShownOrStored(now[i], m_shown[i], stored[i], i == 4 || i == 5 ? m_angle : m_length);
    }
    // Starts from the stored mine, unlike GetTunnel, so whatever the dialog does not show is
    // carried over unchanged.
    GeoMine mine = m_record;
    mine.SetName(name);
    mine.SetClosure(v[0]);
    mine.SetPanelWidth(v[1]);
    mine.SetLowerStratumThickness(v[2]);
    mine.SetUpperStratumThickness(v[3]);
    mine.SetLowerAngleOfDraw(v[4]);
    mine.SetUpperAngleOfDraw(v[5]);
    mine.SetXCentreLine1(v[6]);
    mine.SetYCentreLine1(v[7]);
    mine.SetXCentreLine2(v[8]);
    mine.SetYCentreLine2(v[9]);
    return mine;
}

} // namespace Groundel::Dialogs
