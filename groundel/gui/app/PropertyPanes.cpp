/*
 * Connects the property grids for titles, units and preferences to the document in front and to
 * the program's preferences. The helper classes look the document up when called instead of
 * keeping a pointer, so a pane follows the active document and has to cope with none. For
 * preferences, SetValues fills the grid from the stored values and GetValues takes the edits back,
 * converting the tolerance between base and user units on the way. After an edit the pane marks
 * the document modified where its type calls for that, then sends its hint.
 */
#include "groundel/gui/app/PropertyPanes.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/program/AppServices.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundelcal/model/PrefData.h"
#include "pellar/gui/prefs/PreferencesRules.h"
#include "tvwin/CompanyDialogs.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <algorithm>
#include <limits>

namespace Tarvex
{
namespace
{
constexpr int kLengthDimension = 2;
}

// Null means there is no main window or no document in front, and callers must check for it.
CGroundelDoc* PaneDocument()
{
    const Groundel::IMainWindow* frame = Groundel::MainWindow();
    return frame ? frame->ActiveDocument() : nullptr;
}

namespace
{
// With no document the answer is no, so a pane left without one is not editable.
bool NoAnalysisRunning()
{
    const CGroundelDoc* doc = PaneDocument();
    return doc && !doc->AnalysisRunning();
}
} // namespace

bool CGroundelTitlesPropGridUtils::IsEditable() const
{
    return NoAnalysisRunning();
}

Data::CTitles* CGroundelTitlesPropGridUtils::GetTitles() const
{
    CGroundelDoc* doc = PaneDocument();
    return doc ? &doc->Data().GetTitles() : nullptr;
}

void CGroundelTitlesPropGridUtils::CheckerChanged()
{
    CGroundelDoc* doc = PaneDocument();
    if (doc == nullptr)
    {
        return;
    }
    doc->Modify(true);
    // The title names who checked the model; the window and the views' tabs follow it.
    doc->Files().MarkChecker(doc->Data().GetTitles().m_checker);
}

Data::CUnit* CGroundelUnitsPropGridUtils::GetUnitSet() const
{
    CGroundelDoc* doc = PaneDocument();
    return doc ? &doc->Files().Units() : nullptr;
}

bool CGroundelUnitsPropGridUtils::IsEditable() const
{
    return NoAnalysisRunning();
}

bool CGroundelPreferencesPropGridUtils::IsEditable() const
{
    return NoAnalysisRunning();
}

Data::CPrefData* CGroundelPreferencesPropGridUtils::GetPrefData() const
{
    Groundel::IApplication* app = Groundel::Application();
    return app != nullptr ? &app->Preferences() : nullptr;
}

// The base class's items come first. The tolerance is added only with a document, because its unit
// comes from the document's units although the value is a program-wide preference.
void CGroundelPreferencesPropGridUtils::AddProperties()
{
    PreferencesPropGridUtils::AddProperties();
    CGroundelDoc* doc = PaneDocument();
    if (!IsValidDocData() || !doc)
    {
        return;
    }
    const Data::CUnit& units = doc->Files().Units();
    auto* group = new wxPropertyCategory("Imported Displacements");
    GetGrid()->Append(group);
    // The value and its limits are given in the same user unit: if that is millimetres, a stored
    // 0.002 shows as 2.
    auto* tolerance = new wxFloatProperty("Tolerance", Name(kToleranceId),
                                          units.ToUser(kLengthDimension, Groundel::Application()->Preferences().GetImportedDispTolerance()));
    // The smallest tolerance is 2 mm whatever unit the user reads it in.
    tolerance->SetAttribute(wxPG_ATTR_MIN, units.ToUser(kLengthDimension, 0.002));
    tolerance->SetAttribute(wxPG_ATTR_MAX, std::numeric_limits<double>::max());
    group->AppendChild(Decorate(tolerance, kToleranceId, IsEditable()));
}

std::string CGroundelPreferencesPropGridUtils::CreatePropertyDesc(std::uint64_t id)
{
    if (id == kToleranceId)
    {
        const CGroundelDoc* doc = PaneDocument();
        const std::string unit =
            doc ? const_cast<CGroundelDoc*>(doc)->Files().Units().UnitString(kLengthDimension, true) : std::string();
        return "Tolerance for Imported Displacements" + (unit.empty() ? std::string() : " " + unit);
    }
    return PreferencesPropGridUtils::CreatePropertyDesc(id);
}

void CGroundelPreferencesPropGridUtils::SetValues()
{
    CGroundelDoc* doc = PaneDocument();
    if (!IsValidDocData() || !doc)
    {
        return;
    }
    PreferencesPropGridUtils::SetValues();
    SetDouble(kToleranceId,
              doc->Files().Units().ToUser(kLengthDimension, Groundel::Application()->Preferences().GetImportedDispTolerance()));
    // The company items are kept with the company details, which the printed header reads.
    const SCompanyInfo company = ReadCompanyInfo();
    SetText(kBitmapId, company.bitmap);
    SetText(kCompanyNameId, company.name);
    SetInt(kPrintParametersId, company.header);
}

void CGroundelPreferencesPropGridUtils::GetValues()
{
    CGroundelDoc* doc = PaneDocument();
    if (!IsValidDocData() || !doc)
    {
        return;
    }
    auto& prefs = Groundel::Application()->Preferences();
    const Data::CUnit& units = doc->Files().Units();
    const double shown = GetDouble(kToleranceId, units.ToUser(kLengthDimension, prefs.GetImportedDispTolerance()));
    // The lower limit is applied again in base units: 1 typed in millimetres becomes 0.001 and is
    // stored as 0.002.
    prefs.SetImportedDispTolerance(std::max(units.ToBase(kLengthDimension, shown), 0.002));
    PreferencesPropGridUtils::GetValues();
    // "Restore Defaults" stands ticked; unticking it is the request. The defaults go into the
    // preferences and the grid, and the item stands ticked again for the next request.
    if (!GetBool(kRestoreDefaultsId, true))
    {
        // This follows the reading of the edits, so the defaults replace values typed in the same
        // pass; the grid is then refilled from the preferences.
        Pellar::RestoreDefaultPreferences(prefs);
        prefs.SaveToRegistry();
        SetBool(kRestoreDefaultsId, true);
        PreferencesPropGridUtils::SetValues();
    }
    // Starts from the stored details, so an item absent from the grid keeps its value when the
    // whole set is written back.
    SCompanyInfo company = ReadCompanyInfo();
    // The raw values: the grid's text form of a long string escapes its line breaks.
    if (const wxPGProperty* bitmap = Item(kBitmapId))
    {
        company.bitmap = bitmap->GetValue().GetString().utf8_string();
    }
    if (const wxPGProperty* name = Item(kCompanyNameId))
    {
        company.name = name->GetValue().GetString().utf8_string();
    }
    // Held to the range 0 to 2: 5 becomes 2 and -1 becomes 0. The long literals match what GetInt
    // returns, since std::clamp needs one type throughout.
    company.header = std::clamp(GetInt(kPrintParametersId, company.header), 0L, 2L);
    WriteCompanyInfo(company);
}

} // namespace Tarvex

namespace
{
std::unique_ptr<Tarvex::CPropGridUtils> MakeUtils(int type)
{
    switch (type)
    {
    case 1: return std::make_unique<Tarvex::CGroundelUnitsPropGridUtils>();
    case 2: return std::make_unique<Tarvex::CGroundelPreferencesPropGridUtils>();
    default: return std::make_unique<Tarvex::CGroundelTitlesPropGridUtils>();
    }
}
} // namespace

// MakeUtils gets the raw type and sends unknown ones to titles, which agrees with m_type falling
// back to 0: type 7 gives a titles pane with m_type 0. m_key is computed from m_type, so m_type
// has to be declared before it in the class.
CGroundelPaneModifyProperties::CGroundelPaneModifyProperties(int type)
    : Tarvex::CPaneModifyProperties(MakeUtils(type)), m_type(type >= 0 && type <= 2 ? type : 0),
      m_key(static_cast<std::uint64_t>(Groundel::PropertyPaneHint(m_type)))
{
}

void CGroundelPaneModifyProperties::OnPropertiesChanged()
{
    if (CGroundelDoc* doc = Tarvex::PaneDocument())
    {
        // Titles and units are the model file's (its titles and units modules): an edit is
        // unsaved work. Preferences live in the user's settings, not in the file.
        if (Groundel::PaneEditModifiesDocument(m_type))
        {
            doc->Modify(true);
        }
        // Sent whether or not the document was marked modified, so its views can follow a
        // preferences edit too.
        doc->SendHint(static_cast<long>(m_key));
    }
}

void CGroundelPaneModifyProperties::RenewUtils()
{
    SetUtils(MakeUtils(m_type));
}

CGroundelPaneModifyProperties* CreateGroundelPane(int type)
{
    return new CGroundelPaneModifyProperties(type);
}
