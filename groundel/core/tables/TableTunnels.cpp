/*
 * Shows the tunnels as grid rows, converting lengths between the model's units and the display
 * units, and writes changes back through the undo log. Which cells are open depends on the k
 * derivations, the sub-surface method and whether sub-surface displacements exist; ApplyCellStates
 * works this out from the cells themselves, so values must be set before it runs. ValidateField
 * checks single cells and notes the last one accepted in m_lastAccepted, which ValidateRec uses to
 * refill dependent cells before it checks the row as a whole. SaveRec then lays the cells that
 * apply over the stored tunnel, and the record dialog works on its own copy in m_wizard.
 */
#include "groundel/core/tables/TableTunnels.h"
#include "tvutil/format/DisplayText.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/tables/Undoable.h"
#include "tvdata/model/DisplacementData.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;
using T = GeoTunnel;
using namespace Dialogs;

namespace
{

constexpr int kTunnelsModule = 12;

void TellTunnels(const std::string& text)
{
    Tv::MessageBox(text, Tv::kOk | Tv::kIconWarning);
}

// Only Yes counts as consent; any other answer is taken as a refusal.
bool AskTunnels(const std::string& text)
{
    return Tv::MessageBox(text, Tv::kYesNo | Tv::kIconQuestion) == Tv::kAnswerYes;
}

// These are the two methods that use ground levels. The parameter is an int so that the -1 which
// Method gives for a blank cell can be passed, and yields false.
bool MairOrHarris(int method)
{
    return method == T::SSM_MAIR_ET_AL || method == T::SSM_HARRIS_AND_ALVARADO;
}

// A tiny negative value such as -0.00001 formats as -0.0000, hence the pass through
// WithoutNegativeZeros.
std::string Number(double v)
{
    return Tarvex::WithoutNegativeZeros(fmt::format("{:.4f}", v));
}

} // namespace

CTableTunnels::CTableTunnels(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableTunnels")), m_surfaceDerivations(SurfaceDerivationTexts()),
      m_layers(LayerTexts()), m_methods(AnalysisMethodTexts()), m_subDerivations(SubSurfaceDerivationTexts()),
      m_soils(SoilTypeTexts())
{
}

// The append row gets the same new tunnel that supplies the column defaults, so a row typed in the
// grid and one entered in the dialog start alike.
GeoTunnel CTableTunnels::TunnelOrDefault(int n)
{
    return Stored(n) ? Model().GetTunnel(n) : SUndoKind<GeoTunnel>::New();
}

bool CTableTunnels::HasSubSurfaceData()
{
    return Model().NumSurfaceTypeDisplacements(Tarvex::Data::CDisplacementData::SubSurface) > 0;
}

void CTableTunnels::CreateTableView()
{
    const GeoTunnel d = SUndoKind<GeoTunnel>::New();
    const std::string length = Units().UnitString(Tarvex::dimLength, true);
    Header(1, 4, 0, 0, "Ref.");
    Header(1, 3, kName, kName, "Name");
    Header(1, 3, kDiameter, kDiameter, "Diameter");
    Header(1, 3, kGroundLoss, kGroundLoss, "Ground Loss");
    Header(1, 3, kSoil, kSoil, "Soil at Tunnel Level");
    Header(1, 1, kX1, kZ1, "Endpoint 1");
    Header(1, 1, kX2, kZ2, "Endpoint 2");
    Header(1, 1, kSurfaceDerivation, kSurfaceK, "Surface Displacement Calculations");
    Header(1, 1, kMethod, kGround2, "Sub-surface Displacement Calculations");
    // Each end's x, y and z are consecutive fields, so the y and z headings are reached by adding
    // 1 and 2 to the x field.
    for (int end : {kX1, kX2})
    {
        Header(2, 3, end, end, "x");
        Header(2, 3, end + 1, end + 1, "y");
        Header(2, 3, end + 2, end + 2, "z");
    }
    Header(2, 3, kSurfaceDerivation, kSurfaceDerivation, "k Derivation");
    Header(2, 3, kLayers, kLayers, "Layers");
    Header(2, 3, kSurfaceK, kSurfaceK, "k");
    Header(2, 3, kMethod, kMethod, "Analysis Method");
    Header(2, 3, kSubDerivation, kSubDerivation, "k Derivation");
    Header(2, 3, kSubK, kSubK, "k");
    Header(2, 3, kM, kM, "m");
    Header(2, 2, kInterface1, kInterface2, "Interface Level");
    Header(2, 2, kGround1, kGround2, "Ground Level");
    for (int f : {kInterface1, kGround1})
    {
        Header(3, 3, f, f, "End 1");
        Header(3, 3, f + 1, f + 1, "End 2");
    }
    for (int f : {kDiameter, kX1, kY1, kZ1, kX2, kY2, kZ2, kInterface1, kInterface2, kGround1, kGround2})
    {
        Header(4, 4, f, f, length);
    }
    Header(4, 4, kGroundLoss, kGroundLoss, "[%]");

    const int e = Tarvex::kFlagEditable;
    // The fields are added in the order of their numbers; a column added out of turn would shift
    // the cells under the wrong headings.
    AddStringField(15, e);
    AddDoubleField(6, 4, e);
    for (int i = 0; i < 6; ++i)
    {
        AddDoubleField(8, 4, e);
    }
    AddDoubleField(6, 4, e);
    AddComboField(13, e, m_surfaceDerivations);
    AddComboField(6, e, m_layers);
    AddDoubleField(6, 4, e);
    AddDoubleField(6, 4, e);
    AddDoubleField(6, 4, e);
    AddComboField(13, e, m_methods);
    AddComboField(13, e, m_subDerivations);
    AddDoubleField(6, 4, e);
    AddDoubleField(6, 4, e);
    AddDoubleField(6, 4, e);
    AddDoubleField(6, 4, e);
    AddComboField(7, e, m_soils);

    // Stored lengths are multiplied by this factor for display and divided by it on the way back.
    // Ground loss, k and m are shown as stored.
    const double f = Units().Conversion(Tarvex::dimLength);
    SetFieldDefault(kName, d.GetName());
    SetFieldDefault(kDiameter, Number(d.GetDiameter() * f));
    SetFieldDefault(kX1, Number(d.GetXCentreLine1() * f));
    SetFieldDefault(kY1, Number(d.GetYCentreLine1() * f));
    SetFieldDefault(kZ1, Number(d.GetZCentreLine1() * f));
    SetFieldDefault(kX2, Number(d.GetXCentreLine2() * f));
    SetFieldDefault(kY2, Number(d.GetYCentreLine2() * f));
    SetFieldDefault(kZ2, Number(d.GetZCentreLine2() * f));
    SetFieldDefault(kGroundLoss, Number(d.GetPercentLoss()));
    // Defaults are given as text, so the list is indexed from 0 here, while the combo cells set in
    // LoadRec count positions from 1. The ground levels get no default; Refill supplies them once
    // a method is accepted.
    SetFieldDefault(kSurfaceDerivation, m_surfaceDerivations[static_cast<std::size_t>(SurfaceDerivationPosition(d.GetkDerivation(0)))]);
    SetFieldDefault(kLayers, m_layers[d.GetNumLayers() == 2 ? 1 : 0]);
    SetFieldDefault(kInterface1, Number(d.GetSoilInterfaceLevel1() * f));
    SetFieldDefault(kInterface2, Number(d.GetSoilInterfaceLevel2() * f));
    SetFieldDefault(kSurfaceK, Number(d.Getk(0)));
    SetFieldDefault(kMethod, m_methods[static_cast<std::size_t>(d.GetSubSurfaceMethod())]);
    SetFieldDefault(kSubDerivation, m_subDerivations[static_cast<std::size_t>(SubSurfaceDerivationPosition(d.GetkDerivation(1)))]);
    SetFieldDefault(kSubK, Number(d.Getk(1)));
    SetFieldDefault(kM, Number(d.Getm()));
    SetFieldDefault(kSoil, m_soils[d.GetSoilType() == T::GRANULAR ? 1 : 0]);
    SetUpTable(Model().NumTunnels());
}

void CTableTunnels::LoadRec(int n)
{
    if (!Stored(n))
    {
        return;
    }
    const GeoTunnel& t = Model().GetTunnel(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    SetFieldValue(n, kName, t.GetName());
    SetFieldValue(n, kDiameter, t.GetDiameter() * f);
    SetFieldValue(n, kX1, t.GetXCentreLine1() * f);
    SetFieldValue(n, kY1, t.GetYCentreLine1() * f);
    SetFieldValue(n, kZ1, t.GetZCentreLine1() * f);
    SetFieldValue(n, kX2, t.GetXCentreLine2() * f);
    SetFieldValue(n, kY2, t.GetYCentreLine2() * f);
    SetFieldValue(n, kZ2, t.GetZCentreLine2() * f);
    SetFieldValue(n, kGroundLoss, t.GetPercentLoss());
    // Derivations go through a position in their list because the list need not follow the enum.
    // The method, layer count and soil type need no such lookup: the method's number plus 1, and
    // the other two as they are, give the position.
    SetFieldValue(n, kSurfaceDerivation, SurfaceDerivationPosition(t.GetkDerivation(0)) + 1);
    // A combo cell shows blank for a value its list lacks (a corrupt layer count or soil).
    SetFieldValue(n, kLayers, t.GetNumLayers());
    SetFieldValue(n, kInterface1, t.GetSoilInterfaceLevel1() * f);
    SetFieldValue(n, kInterface2, t.GetSoilInterfaceLevel2() * f);
    SetFieldValue(n, kSurfaceK, t.Getk(0));
    SetFieldValue(n, kMethod, static_cast<int>(t.GetSubSurfaceMethod()) + 1);
    SetFieldValue(n, kSubDerivation, SubSurfaceDerivationPosition(t.GetkDerivation(1)) + 1);
    SetFieldValue(n, kSubK, t.Getk(1));
    SetFieldValue(n, kM, t.Getm());
    SetFieldValue(n, kGround1, t.GetGroundLevel1() * f);
    SetFieldValue(n, kGround2, t.GetGroundLevel2() * f);
    SetFieldValue(n, kSoil, static_cast<int>(t.GetSoilType()));
    // This comes last because the flags are worked out from the derivation, layer and method cells
    // just filled.
    ApplyCellStates(n);
}

GeoTunnel::EkDerivation CTableTunnels::SurfaceDerivation(int n) const
{
    return SurfaceDerivationAt(GetComboFieldValue(n, kSurfaceDerivation) - 1);
}

GeoTunnel::EkDerivation CTableTunnels::SubDerivation(int n) const
{
    return SubSurfaceDerivationAt(GetComboFieldValue(n, kSubDerivation) - 1);
}

// The result is the number of the method in its enum, or -1 if the cell is blank. Callers must
// allow for -1 before casting it.
int CTableTunnels::Method(int n) const
{
    return GetComboFieldValue(n, kMethod) - 1;
}

// Gives the cell's length in the model's units, the inverse of the multiplication in LoadRec.
double CTableTunnels::Length(int n, int field) const
{
    return GetDoubleFieldValue(n, field) / Units().Conversion(Tarvex::dimLength);
}

// Opens, locks or hides each dependent cell of the row from what the row shows at the moment, not
// from the stored tunnel. Call it again after any change to a derivation, the layers or the
// method.
void CTableTunnels::ApplyCellStates(int n)
{
    const T::EkDerivation s = SurfaceDerivation(n);
    const T::EkDerivation u = SubDerivation(n);
    const int m = Method(n);
    const bool sub = HasSubSurfaceData();
    const auto flag = [this, n](int field, bool open) {
        SetDisplayFlag(n, field, open ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
    };
    // The layers follow from the derivation and are never typed.
    SetDisplayFlag(n, kLayers, Tarvex::kFlagReadOnly);
    const bool dual = GetComboFieldValue(n, kLayers) == 2;
    flag(kInterface1, dual);
    flag(kInterface2, dual);
    // The surface k is typed only if the user specifies it; for the other derivations the cell is
    // hidden and SaveRec leaves the stored k alone.
    flag(kSurfaceK, s == T::K_USER_SPECIFIED);
    const bool derivedSubK = u == T::K_OREILLY_AND_NEW || u == T::K_BOSCARDIN;
    // One soil cell serves both calculations. It opens if the surface derivation needs a soil, or
    // if the sub-surface k is derived under SSM_NEW_AND_BOWERS, so closing it for one must not
    // ignore the other.
    flag(kSoil, s == T::K_SELBY || s == T::K_OREILLY_AND_NEW || s == T::K_BOSCARDIN ||
                    (sub && m == T::SSM_NEW_AND_BOWERS && derivedSubK));
    if (!sub)
    {
        // The loop relies on the sub-surface fields being numbered without a gap from kMethod to
        // kGround2. Without sub-surface displacements none of them applies.
        for (int f = kMethod; f <= kGround2; ++f)
        {
            flag(f, false);
        }
        return;
    }
    flag(kMethod, true);
    switch (m)
    {
    case T::SSM_NEW_AND_BOWERS:
        // With this method the derivation can be seen but not typed; Refill sets it to user
        // specified when the method is chosen, which in turn opens k.
        SetDisplayFlag(n, kSubDerivation, Tarvex::kFlagReadOnly);
        flag(kSubK, u == T::K_USER_SPECIFIED);
        flag(kM, false);
        flag(kGround1, false);
        flag(kGround2, false);
        break;
    case T::SSM_MAIR_ET_AL:
        flag(kSubDerivation, false);
        flag(kSubK, false);
        flag(kM, false);
        flag(kGround1, true);
        flag(kGround2, true);
        break;
    case T::SSM_HARRIS_AND_ALVARADO:
        flag(kSubDerivation, false);
        flag(kSubK, false);
        flag(kM, true);
        flag(kGround1, true);
        flag(kGround2, true);
        break;
    default: // no method chosen: m keeps its flag
        flag(kSubDerivation, false);
        flag(kSubK, false);
        flag(kGround1, false);
        flag(kGround2, false);
        break;
    }
}

// Brings the layers, interface levels, k and soil into line with a newly chosen surface
// derivation. It starts from the stored tunnel, or from the default one for a new row, so a k or
// soil typed but not yet saved is replaced. The local levels are in the model's units and are
// converted only when written to the cells.
void CTableTunnels::ChangeSurfaceDerivation(int n)
{
    const GeoTunnel d = SUndoKind<GeoTunnel>::New();
    const double f = Units().Conversion(Tarvex::dimLength);
    int soil = d.GetSoilType();
    int layers = d.GetNumLayers();
    double interface1 = d.GetSoilInterfaceLevel1();
    double interface2 = d.GetSoilInterfaceLevel2();
    double k = d.Getk(0);
    if (Stored(n))
    {
        const GeoTunnel& r = Model().GetTunnel(n);
        soil = r.GetSoilType();
        k = r.Getk(0);
        // The layer count shown may already differ from the stored one after an earlier change of
        // derivation in this row, so the cell wins unless it is blank.
        const int shown = GetComboFieldValue(n, kLayers);
        layers = shown != 0 ? shown : r.GetNumLayers();
    }
    const T::EkDerivation s = SurfaceDerivation(n);
    if (IsSingleLayerDerivation(s) && layers == 2)
    {
        TellTunnels(kTunnelSingleLayerOnly);
        layers = 1;
    }
    else if (s == T::K_SELBY && layers == 1)
    {
        TellTunnels(kTunnelSelbyDualOnly);
        layers = 2;
        // The proposed interface lies at the tunnel's crown, half a diameter above the centre
        // line: with z at -20 and a diameter of 6 it is -17. The cells are in display units, so
        // the sum is divided by the factor.
        const double halfDiameter = GetDoubleFieldValue(n, kDiameter) / 2;
        interface1 = (GetDoubleFieldValue(n, kZ1) + halfDiameter) / f;
        interface2 = (GetDoubleFieldValue(n, kZ2) + halfDiameter) / f;
    }
    // The crown levels serve a new row only: a stored tunnel keeps its interface levels.
    if (Stored(n) && layers == 2)
    {
        interface1 = Model().GetTunnel(n).GetSoilInterfaceLevel1();
        interface2 = Model().GetTunnel(n).GetSoilInterfaceLevel2();
    }
    SetFieldValue(n, kLayers, layers);
    SetFieldValue(n, kInterface1, interface1 * f);
    SetFieldValue(n, kInterface2, interface2 * f);
    SetFieldValue(n, kSurfaceK, k);
    SetFieldValue(n, kSoil, soil);
}

// Checks one cell on its own. A false result refuses the entry, either because the value is out of
// range or because the user declined an unusual one.
bool CTableTunnels::CheckField(int n, int field)
{
    const double v = GetDoubleFieldValue(n, field);
    switch (field)
    {
    case kDiameter:
        if (v < 0)
        {
            TellTunnels(kTunnelDiameterNegative);
            return false;
        }
        return true;
    case kGroundLoss:
        return !(v > 10) || AskTunnels(fmt::sprintf(kTunnelGroundLossHigh, v));
    case kSurfaceK:
    case kSubK:
        // Outside 0 to 99 the value is refused outright; within it an unusual value only raises
        // the question. So 0.5 passes, 50 asks and 100 is refused.
        if (v < 0 || v > 99)
        {
            TellTunnels(kTunnelKRange);
            return false;
        }
        // The question asks from 10 up although its text names 99: both kept as they are.
        return !(v < 0.01 || v > 10) || AskTunnels(fmt::sprintf(kTunnelKRecommended, v));
    case kGround1:
    case kGround2:
    {
        const int end = field == kGround1 ? 1 : 2;
        // Both values are in display units, so they compare directly. Only the centre line is
        // tested here: with z at -2, ground at 0 and a diameter of 6 the cell passes, but CheckRow
        // refuses the row because the crown would stand at 1.
        const double z = GetDoubleFieldValue(n, end == 1 ? kZ1 : kZ2);
        if (MairOrHarris(Method(n)) && z >= v)
        {
            TellTunnels(fmt::sprintf(kTunnelEndBelowGround, end));
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}

bool CTableTunnels::ValidateField(int n, int field)
{
    if (IsPasting())
    {
        m_lastAccepted = field;
        return true;
    }
    // Text that is no number is refused in every column, also where a blank is let pass.
    if (RefuseNotANumber(*this, n, field))
    {
        return false;
    }
    if (field >= kName && field <= kY1 && !AcceptBlank(n, field))
    {
        return false;
    }
    if (field == kSurfaceDerivation)
    {
        // This choice has no range to check; instead it rewrites the cells that depend on it,
        // which must happen before ApplyCellStates reads the layers.
        ChangeSurfaceDerivation(n);
    }
    else if (!CheckField(n, field))
    {
        return false;
    }
    // Only an accepted field is noted, so a refused entry cannot set off a refill in Refill.
    m_lastAccepted = field;
    ApplyCellStates(n);
    return true;
}

// Fills the cells that follow from the method or the sub-surface derivation, but only if that was
// the last field accepted. If another field was accepted after it, nothing is refilled, and values
// typed since then stay.
void CTableTunnels::Refill(int n)
{
    const GeoTunnel d = SUndoKind<GeoTunnel>::New();
    const double f = Units().Conversion(Tarvex::dimLength);
    const bool stored = Stored(n);
    if (m_lastAccepted == kMethod)
    {
        const double halfDiameter = GetDoubleFieldValue(n, kDiameter) / 2;
        // A new row gets ground levels at the crown as a starting point: z at -20 with a diameter
        // of 6 gives -17. A stored tunnel replaces these with its own levels below.
        double ground1 = (GetDoubleFieldValue(n, kZ1) + halfDiameter) / f;
        double ground2 = (GetDoubleFieldValue(n, kZ2) + halfDiameter) / f;
        T::EkDerivation u = SubDerivation(n);
        double subK = d.Getk(1);
        double m = d.Getm();
        int soil = d.GetSoilType();
        if (stored)
        {
            const GeoTunnel& r = Model().GetTunnel(n);
            ground1 = r.GetGroundLevel1();
            ground2 = r.GetGroundLevel2();
            u = r.GetkDerivation(1);
            subK = r.Getk(1);
            m = r.Getm();
            soil = r.GetSoilType();
        }
        // Choosing SSM_NEW_AND_BOWERS always puts the derivation on user specified, whatever was
        // stored, since the cell is read-only under that method.
        const T::EkDerivation shown = Method(n) == T::SSM_NEW_AND_BOWERS ? T::K_USER_SPECIFIED : u;
        SetFieldValue(n, kSubDerivation, SubSurfaceDerivationPosition(shown) + 1);
        SetFieldValue(n, kSubK, subK);
        SetFieldValue(n, kM, m);
        SetFieldValue(n, kGround1, ground1 * f);
        SetFieldValue(n, kGround2, ground2 * f);
        SetFieldValue(n, kSoil, soil);
        ApplyCellStates(n);
    }
    else if (m_lastAccepted == kSubDerivation)
    {
        const GeoTunnel& source = stored ? Model().GetTunnel(n) : d;
        SetFieldValue(n, kSubK, source.Getk(1));
        SetFieldValue(n, kSoil, static_cast<int>(source.GetSoilType()));
        ApplyCellStates(n);
    }
    // A layer cell still blank is filled from the derivation: 1 for a single-layer derivation,
    // otherwise 2.
    if (IsFieldBlank(n, kLayers))
    {
        SetFieldValue(n, kLayers, IsSingleLayerDerivation(SurfaceDerivation(n)) ? 1 : 2);
    }
}

// Checks the cells against each other, with lengths in the model's units. A crown level with the
// ground or with the interface is accepted; only one that passes it is refused.
bool CTableTunnels::CheckRow(int n)
{
    const double halfDiameter = Length(n, kDiameter) / 2;
    const double z1 = Length(n, kZ1);
    const double z2 = Length(n, kZ2);
    // Without sub-surface displacements the ground levels are hidden, so the user could not
    // correct them and they are not checked.
    if (HasSubSurfaceData() && MairOrHarris(Method(n)))
    {
        if (z1 > Length(n, kGround1) - halfDiameter)
        {
            TellTunnels(fmt::sprintf(kTunnelSoffitBelowGround, 1));
            return false;
        }
        if (z2 > Length(n, kGround2) - halfDiameter)
        {
            TellTunnels(fmt::sprintf(kTunnelSoffitBelowGround, 2));
            return false;
        }
    }
    // Only this derivation needs the interface above the crown. With z at -20 and a diameter of 6
    // the crown is at -17, so an interface at -18 is refused and one at -15 passes.
    if (SurfaceDerivation(n) == T::K_SELBY)
    {
        if (Length(n, kInterface1) < z1 + halfDiameter)
        {
            TellTunnels(fmt::sprintf(kTunnelInterfaceBelowSoffit, 1));
            return false;
        }
        if (Length(n, kInterface2) < z2 + halfDiameter)
        {
            TellTunnels(fmt::sprintf(kTunnelInterfaceBelowSoffit, 2));
            return false;
        }
    }
    return true;
}

bool CTableTunnels::ValidateRec(int n)
{
    if (IsPasting())
    {
        return true;
    }
    // The refill must come first, because CheckRow reads the ground levels it may have just
    // written.
    Refill(n);
    return CheckRow(n);
}

// The results question comes before the one about stage references, and a refusal of either stops
// the move. Types other than 1, 3 and 4 are refused.
bool CTableTunnels::ValidateMove(int type, int first, int last)
{
    if (!InlineResultsQuestion())
    {
        return false;
    }
    switch (type)
    {
    case 1: return Doc().ConfirmStageReferences(kTunnelsModule, 0, first, last);
    case 4: return Doc().ConfirmStageReferences(kTunnelsModule, 1, first, last);
    case 3: return true;
    default: return false;
    }
}

// Starts from the stored tunnel and overwrites only what applies to the chosen derivations and
// method. Values in cells that do not apply are therefore kept, and reappear if the user goes back
// to the earlier choice.
void CTableTunnels::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumTunnels()))
    {
        return;
    }
    GeoTunnel t = TunnelOrDefault(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    // The stored value goes along with each cell as the fallback; lengths pass the display factor,
    // plain figures pass 1.
    const auto length = [&](int field, double stored) { return CellOrStored(*this, n, field, stored, f); };
    const auto plain = [&](int field, double stored) { return CellOrStored(*this, n, field, stored, 1.0); };
    t.SetName(TrimmedName(GetFieldText(n, kName)));
    t.SetDiameter(length(kDiameter, t.GetDiameter()));
    t.SetXCentreLine1(length(kX1, t.GetXCentreLine1()));
    t.SetYCentreLine1(length(kY1, t.GetYCentreLine1()));
    t.SetZCentreLine1(length(kZ1, t.GetZCentreLine1()));
    t.SetXCentreLine2(length(kX2, t.GetXCentreLine2()));
    t.SetYCentreLine2(length(kY2, t.GetYCentreLine2()));
    t.SetZCentreLine2(length(kZ2, t.GetZCentreLine2()));
    t.SetPercentLoss(plain(kGroundLoss, t.GetPercentLoss()));
    const T::EkDerivation s = SurfaceDerivation(n);
    // A derivation that was not chosen must not overwrite the stored one.
    if (s != T::K_NOT_USED)
    {
        t.SetkDerivation(0, s);
    }
    if (const int layers = GetComboFieldValue(n, kLayers); layers != 0)
    {
        t.SetNumLayers(layers);
    }
    // The interface levels mean something for two layers only; with one layer the stored levels
    // stay as they were.
    if (GetComboFieldValue(n, kLayers) == 2)
    {
        t.SetSoilInterfaceLevel1(length(kInterface1, t.GetSoilInterfaceLevel1()));
        t.SetSoilInterfaceLevel2(length(kInterface2, t.GetSoilInterfaceLevel2()));
    }
    if (s == T::K_USER_SPECIFIED)
    {
        t.Setk(0, plain(kSurfaceK, t.Getk(0)));
    }
    const int m = Method(n);
    // A blank method cell gives -1, which is no method and must not be cast into the enum.
    if (m >= 0)
    {
        t.SetSubSurfaceMethod(static_cast<T::ESubSurfaceMethod>(m));
    }
    if (m == T::SSM_NEW_AND_BOWERS)
    {
        const T::EkDerivation u = SubDerivation(n);
        if (u != T::K_NOT_USED)
        {
            t.SetkDerivation(1, u);
        }
        if (u == T::K_USER_SPECIFIED)
        {
            t.Setk(1, plain(kSubK, t.Getk(1)));
        }
    }
    else
    {
        if (m == T::SSM_HARRIS_AND_ALVARADO)
        {
            t.Setm(plain(kM, t.Getm()));
        }
        if (MairOrHarris(m))
        {
            t.SetGroundLevel1(length(kGround1, t.GetGroundLevel1()));
            t.SetGroundLevel2(length(kGround2, t.GetGroundLevel2()));
        }
    }
    if (const int soil = GetComboFieldValue(n, kSoil); soil != 0)
    {
        t.SetSoilType(static_cast<T::ESoilType>(soil));
    }
    UndoableSetTunnel(Doc().UndoLog(), Tunnels(), n, t);
    // Reloading shows the row as stored and sets the cell states afresh.
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableTunnels::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Tunnels(), type, first, last, count);
    if (type == 1)
    {
        NotifyChanged();
    }
}

bool CTableTunnels::RunRecordDialog(int n)
{
    // The dialog logic is built anew for each run and kept afterwards, because
    // WizardRecordUnchanged and StoreWizardRecord read the edited tunnel from it.
    m_wizard.emplace(n, TunnelOrDefault(n), Units(), HasSubSurfaceData());
    return DialogFactory().EditTunnel(*m_wizard);
}

bool CTableTunnels::WizardRecordUnchanged(int n)
{
    return WizardLeftAsOpened(Tunnels(), n, m_wizard);
}

void CTableTunnels::StoreWizardRecord(int n)
{
    // GetTunnel is passed as the means of taking the edited tunnel out of the dialog logic.
    StoreFromWizard(Tunnels(), n, m_wizard, &Dialogs::CTunnelDialogLogic::GetTunnel);
}

} // namespace Groundel::Tables
