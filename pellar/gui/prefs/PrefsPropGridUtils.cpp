/*
 * Fills property grids with preferences, units and titles, and moves values between those rows and
 * the data objects. AddProperties creates the rows, SetValues refreshes them from the data and
 * GetValues writes edited rows back. A row is found by its numeric id, whose decimal text is the
 * property's name, so the same id must be used in these places and in the description lookup. The
 * shared base class supplies typed access that skips absent rows when writing and returns a
 * fallback when reading. Without a grid, a model document or the data object, values are not
 * moved.
 */
#include "pellar/gui/prefs/PrefsPropGridUtils.h"

#include "groundelcal/model/PrefData.h"
#include "pellar/core/prefs/TitlesRules.h"
#include "tvdata/model/Settings.h"
#include "tvutil/geo/Country.h"
#include "tvutil/units/Unit.h"
#include "tvwin/ModelDoc.h"

#include <wx/docview.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>

#include <fmt/printf.h>

#include <cfloat>
#include <map>

namespace Tarvex
{

bool CPrefsGridBase::IsValidDocData() const
{
    return GetGrid() != nullptr && ModelDocument() != nullptr;
}

// With several documents open and none current the result is null, since there is no telling which
// one is meant. A document that is not a CModelDoc also gives null through the cast.
CModelDoc* CPrefsGridBase::ModelDocument() const
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (manager == nullptr)
    {
        return nullptr;
    }
    // The active document; a program with one document open has it active before any of its
    // views took the focus.
    wxDocument* doc = manager->GetCurrentDocument();
    if (doc == nullptr && manager->GetDocumentsVector().size() == 1)
    {
        doc = manager->GetDocumentsVector().front();
    }
    return dynamic_cast<CModelDoc*>(doc);
}

// The cast matches the argument to %llu, because std::uint64_t is unsigned long on some platforms.
// Id 12 gives the name "12".
wxString CPrefsGridBase::Name(std::uint64_t id)
{
    return wxString::Format("%llu", static_cast<unsigned long long>(id));
}

// Ids are unique only within one set of rows: 2 is the decimal places, the displacement unit and
// the initials in the three classes below. Sets placed in one grid could not be told apart by this
// lookup.
wxPGProperty* CPrefsGridBase::Item(std::uint64_t id) const
{
    return GetGrid() == nullptr ? nullptr : GetGrid()->GetPropertyByName(Name(id));
}

// An absent row is passed over, so a caller can set values without first checking which rows its
// grid holds. The other setters do the same.
void CPrefsGridBase::SetBool(std::uint64_t id, bool value)
{
    if (wxPGProperty* p = Item(id))
    {
        p->SetValue(value);
    }
}
void CPrefsGridBase::SetInt(std::uint64_t id, long value)
{
    if (wxPGProperty* p = Item(id))
    {
        p->SetValue(value);
    }
}
void CPrefsGridBase::SetDouble(std::uint64_t id, double value)
{
    if (wxPGProperty* p = Item(id))
    {
        p->SetValue(value);
    }
}
void CPrefsGridBase::SetText(std::uint64_t id, const std::string& value)
{
    if (wxPGProperty* p = Item(id))
    {
        p->SetValue(wxString::FromUTF8(value));
    }
}
// The fallback answers for an absent row, as in the other getters, so the caller needs no test of
// its own.
bool CPrefsGridBase::GetBool(std::uint64_t id, bool fallback) const
{
    const wxPGProperty* p = Item(id);
    return p == nullptr ? fallback : p->GetValue().GetBool();
}
long CPrefsGridBase::GetInt(std::uint64_t id, long fallback) const
{
    const wxPGProperty* p = Item(id);
    return p == nullptr ? fallback : p->GetValue().GetLong();
}
double CPrefsGridBase::GetDouble(std::uint64_t id, double fallback) const
{
    const wxPGProperty* p = Item(id);
    return p == nullptr ? fallback : p->GetValue().GetDouble();
}
std::string CPrefsGridBase::GetText(std::uint64_t id, const std::string& fallback) const
{
    const wxPGProperty* p = Item(id);
    return p == nullptr ? fallback : p->GetValueAsString().utf8_string();
}

// Returns the item so that the call can stand inside AppendChild. The description is fixed at this
// moment, so text that depends on data has to be set again when the data changes.
wxPGProperty* CPrefsGridBase::Decorate(wxPGProperty* item, std::uint64_t id, bool enabled)
{
    item->SetHelpString(wxString::FromUTF8(CreatePropertyDesc(id)));
    item->Enable(enabled);
    return item;
}

// ---- preferences

void PreferencesPropGridUtils::AddProperties()
{
    const Data::CPrefData* prefs = GetPrefData();
    if (!IsValidDocData() || prefs == nullptr)
    {
        return;
    }
    const bool e = IsEditable();
    wxPropertyGrid* grid = GetGrid();
    auto boolItem = [&](wxPGProperty* group, const char* title, std::uint64_t id, bool value) {
        auto* item = new wxBoolProperty(title, Name(id), value);
        group->AppendChild(Decorate(item, id, e));
        item->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    };
    auto intItem = [&](wxPGProperty* group, const char* title, std::uint64_t id, long value) {
        group->AppendChild(Decorate(new wxIntProperty(title, Name(id), value), id, e));
    };

    auto* splash = grid->Append(new wxPropertyCategory("Splash page"));
    boolItem(splash, "Show welcome screen", 8, prefs->GetWelcome());
    auto* instance = grid->Append(new wxPropertyCategory("Open file in a new instance"));
    boolItem(instance, "Open file in a new instance", 9, prefs->GetOpenFileNewInstance());

    auto* numeric = grid->Append(new wxPropertyCategory("Numeric Format"));
    auto* sig = numeric->AppendChild(new wxPropertyCategory("Significant Figures"));
    intItem(sig, "Engineering", 1, prefs->EngSigFig());
    intItem(sig, "Scientific", 3, prefs->SciSigFig());
    auto* places = numeric->AppendChild(new wxPropertyCategory("Decimal Places"));
    intItem(places, "Decimal", 2, prefs->DecDecPla());
    auto* zero = new wxFloatProperty("Zero Value", Name(4), prefs->Zero());
    numeric->AppendChild(Decorate(zero, 4, e));
    // The limits keep the threshold above zero: 1e-12 is the smallest value the row is meant to
    // accept.
    zero->SetAttribute(wxPG_ATTR_MIN, 1e-12);
    zero->SetAttribute(wxPG_ATTR_MAX, DBL_MAX);

    auto* backup = grid->Append(new wxPropertyCategory("Backup File"));
    boolItem(backup, "Enable backup", 6, prefs->GetSave());
    // This row has to be appended before the lookup of id 7 that follows, whose result is used
    // without a null test.
    intItem(backup, "Backup period", 7, prefs->GetSaveValue());
    // The timer takes any whole number of minutes; at 0 it would never start while the backup
    // stays enabled.
    Item(7)->SetAttribute(wxPG_ATTR_MIN, 1L);
    auto* undo = grid->Append(new wxPropertyCategory("Undo"));
    boolItem(undo, "Enable undo", 10, prefs->GetUndo());
    intItem(undo, "Undo steps", 11, static_cast<long>(prefs->GetUndoSteps()));

    auto* company = grid->Append(new wxPropertyCategory("Company Info..."));
    // Rows 12 and 13 stay enabled when the rest is not editable. Like rows 5 and 14 they get no
    // value from SetValues and are not read by GetValues.
    company->AppendChild(Decorate(new wxStringProperty("Bitmap", Name(12)), 12, true));
    company->AppendChild(Decorate(new wxLongStringProperty("Company name", Name(13)), 13, true));
    auto* page = grid->Append(new wxPropertyCategory("Page Setup..."));
    wxArrayString headers;
    headers.Add("Calculation Sheet");
    headers.Add("Company Logo");
    headers.Add("No Header");
    page->AppendChild(Decorate(new wxEnumProperty("Print Parameters", Name(14), headers), 14, e));
    auto* restore = grid->Append(new wxPropertyCategory("Restore defaults"));
    boolItem(restore, "Restore Defaults", 5, true);
    auto* json = grid->Append(new wxPropertyCategory("JSON Options"));
    boolItem(json, "Dimension Data", 15, prefs->GetJSONDimensions());
    boolItem(json, "String Doubles", 16, prefs->GetJSONLossless());
    AddProgramSpecificJSONItems(json);
}

void PreferencesPropGridUtils::SetValues()
{
    const Data::CPrefData* prefs = GetPrefData();
    if (!IsValidDocData() || prefs == nullptr)
    {
        return;
    }
    SetBool(8, prefs->GetWelcome());
    SetBool(9, prefs->GetOpenFileNewInstance());
    SetInt(1, prefs->EngSigFig());
    SetInt(3, prefs->SciSigFig());
    SetInt(2, prefs->DecDecPla());
    SetDouble(4, prefs->Zero());
    SetBool(6, prefs->GetSave());
    SetInt(7, prefs->GetSaveValue());
    SetBool(10, prefs->GetUndo());
    SetInt(11, static_cast<long>(prefs->GetUndoSteps()));
    SetBool(15, prefs->GetJSONDimensions());
    SetBool(16, prefs->GetJSONLossless());
}

// Each getter is given the preference's present value as its fallback, so a row missing from the
// grid leaves its preference as it is. Saving comes last so that it covers the whole set.
void PreferencesPropGridUtils::GetValues()
{
    Data::CPrefData* prefs = GetPrefData();
    if (!IsValidDocData() || prefs == nullptr)
    {
        return;
    }
    prefs->SetWelcome(GetBool(8, prefs->GetWelcome()));
    prefs->SetOpenFileNewInstance(GetBool(9, prefs->GetOpenFileNewInstance()));
    prefs->SetEngSigFig(static_cast<int>(GetInt(1, prefs->EngSigFig())));
    prefs->SetSciSigFig(static_cast<int>(GetInt(3, prefs->SciSigFig())));
    prefs->SetDecDecPla(static_cast<int>(GetInt(2, prefs->DecDecPla())));
    prefs->SetZero(static_cast<float>(GetDouble(4, prefs->Zero())));
    prefs->SetSave(GetBool(6, prefs->GetSave()));
    prefs->SetSaveValue(static_cast<int>(GetInt(7, prefs->GetSaveValue())));
    prefs->SetUndo(GetBool(10, prefs->GetUndo()));
    prefs->SetUndoSteps(static_cast<unsigned>(GetInt(11, static_cast<long>(prefs->GetUndoSteps()))));
    prefs->SetJSONDimensions(GetBool(15, prefs->GetJSONDimensions()));
    prefs->SetJSONLossless(GetBool(16, prefs->GetJSONLossless()));
    prefs->SaveToRegistry();
}

std::string PreferencesPropGridUtils::CreatePropertyDesc(std::uint64_t id)
{
    static const std::map<std::uint64_t, std::string> texts = {
        {1, "Engineering significant figures"},
        {2, "Decimal decimal figures"},
        {3, "Scientific significant figures"},
        {4, "Smallest value distinguished from zero"},
        {5, "Restore default preferences"},
        {6, "Enable regular file backup"},
        {7, "Backup time Period [minutes]"},
        {8, "Show welcome screen"},
        {9, "Open file in a new instance"},
        {10, "Enable undo for edits"},
        {11, "Number of undo steps"},
        {12, "Enter the full path of the bitmap file that you would like to appear on your printed output.  The "
             "bitmap will be fitted into a space approximately 4 cm by 1 cm but its aspect ratio will be maintained."},
        {13, "Enter the company name that you would like to appear on your printed output.  The name can spread "
             "over two lines if you hit <Return> after the first line."},
        {14, "Page setup print parameter"},
        {15, "Output dimension information with JSON data"},
        {16, "Save JSON decimal values as explicit strings"},
    };
    const auto it = texts.find(id);
    // An unknown id takes the text of id 1. The recursion ends there because the map holds 1;
    // removing that entry would make it endless.
    return it != texts.end() ? it->second : CreatePropertyDesc(1);
}

// ---- units

int UnitsPropGridUtils::DimensionOf(std::uint64_t id)
{
    switch (id)
    {
    case 2: return dimDisplacement;
    case 3: return dimForce;
    case 4: return dimLength;
    case 5: return dimStress;
    case 6: return dimTime;
    case 7: return dimStrain;
    default: return 0;
    }
}

// The names are added in the order of CBaseUnits, so a choice's position is the unit index that
// GetCurSel and SetCurSel exchange. Sorting the names or leaving one out would shift the
// selections.
void UnitsPropGridUtils::AddUnitCombo(wxPGProperty* group, std::uint64_t id, int dimension, bool enabled)
{
    static const Data::CBaseUnits base;
    wxArrayString names;
    for (int i = 0; i < base.NumUnits(dimension); ++i)
    {
        names.Add(wxString::FromUTF8(base.String(dimension, i)));
    }
    const Data::CUnit* units = GetUnitSet();
    auto* item = new wxEnumProperty(wxString::FromUTF8(Data::CUnit::DimensionLabel(dimension)), Name(id), names);
    group->AppendChild(Decorate(item, id, enabled));
    if (units != nullptr)
    {
        // A negative index means the current unit was not found in the list, and the first name is
        // then shown: -1 selects choice 0, while 3 selects choice 3.
        const int index = units->FindUnit(dimension, units->UnitString(dimension));
        item->SetChoiceSelection(index < 0 ? 0 : index);
    }
}

void UnitsPropGridUtils::AddProperties()
{
    if (!IsValidDocData())
    {
        return;
    }
    const bool e = IsEditable();
    auto* group = GetGrid()->Append(new wxPropertyCategory("Units"));
    for (std::uint64_t id = 2; id <= 7; ++id)
    {
        AddUnitCombo(group, id, DimensionOf(id), e);
    }
}

void UnitsPropGridUtils::SetValues()
{
    const Data::CUnit* units = GetUnitSet();
    if (!IsValidDocData() || units == nullptr)
    {
        return;
    }
    for (std::uint64_t id = 2; id <= 7; ++id)
    {
        if (wxPGProperty* p = Item(id))
        {
            p->SetChoiceSelection(units->GetCurSel(DimensionOf(id)));
        }
    }
    // The unit set may have changed since the rows were made, which would leave old factors in
    // their descriptions.
    RefreshDescriptions();
}

void UnitsPropGridUtils::GetValues()
{
    Data::CUnit* units = GetUnitSet();
    if (!IsValidDocData() || units == nullptr)
    {
        return;
    }
    for (std::uint64_t id = 2; id <= 7; ++id)
    {
        if (const wxPGProperty* p = Item(id))
        {
            units->SetCurSel(DimensionOf(id), p->GetChoiceSelection());
        }
    }
    RefreshDescriptions();
}

void UnitsPropGridUtils::RefreshDescriptions()
{
    // The descriptions quote each unit's conversion factor: a new unit needs new ones.
    for (std::uint64_t id = 2; id <= 7; ++id)
    {
        if (wxPGProperty* p = Item(id))
        {
            p->SetHelpString(wxString::FromUTF8(CreatePropertyDesc(id)));
        }
    }
}

void UnitsPropGridUtils::SetFields()
{
    if (!IsValidDocData())
    {
        return;
    }
    for (std::uint64_t id = 2; id <= 7; ++id)
    {
        if (wxPGProperty* p = Item(id))
        {
            p->Hide(false);
        }
    }
    UpdateGlobalUnits();
}

// A label of "Length" and a factor of 3.28084 give "Length units [Conversion factor: 3.28084 per
// ", then the unit name from a default-constructed CUnit and a closing bracket. The factor is thus
// quoted against the default unit, not the selected one. Without a unit set it is shown as 1.
std::string UnitsPropGridUtils::CreateUnitDescription(const std::string& label, int dimension) const
{
    static const Data::CUnit defaults;
    const Data::CUnit* units = GetUnitSet();
    const double factor = units != nullptr ? units->Conversion(dimension) : 1.0;
    return label + fmt::sprintf(" units [Conversion factor: %g per ", factor) +
           defaults.UnitString(dimension) + "]";
}

std::string UnitsPropGridUtils::CreateUnitDescription(int dimension) const
{
    return CreateUnitDescription(Data::CUnit::DimensionLabel(dimension), dimension);
}

// An id outside 2 to 7 has no dimension and is described as a displacement unit, so the caller
// still gets a text.
std::string UnitsPropGridUtils::CreatePropertyDesc(std::uint64_t id)
{
    const int dimension = DimensionOf(id);
    return CreateUnitDescription(dimension != 0 ? dimension : dimDisplacement);
}

// ---- titles

void TitlesPropGridUtils::AddProperties()
{
    const Data::CTitles* titles = GetTitles();
    if (!IsValidDocData() || titles == nullptr)
    {
        return;
    }
    const bool e = IsEditable();
    auto* group = GetGrid()->Append(new wxPropertyCategory("Titles"));
    auto text = [&](std::uint64_t id, const char* title, const std::string& value, bool enabled) {
        group->AppendChild(Decorate(new wxStringProperty(title, Name(id), wxString::FromUTF8(value)), id, enabled));
    };
    text(1, "Job Number", titles->m_jobNumber, e);
    text(2, "Initials", titles->m_initials, e);
    text(3, "Job Title", titles->m_jobTitle, e);
    text(4, "Subtitle", titles->m_subtitle, e);
    text(5, "Calculation Heading", titles->m_calcHeading, e);
    text(6, "Notes", titles->m_notes, e);
    // Checking is done while an analysis runs too.
    text(7, "Checked", titles->m_checker, true);
    text(15, "Checked Date", titles->m_dateChecked, false);

    // The location group is shown only for an owner that keeps a location.
    Data::CLocation* location = GetLocation();
    if (location == nullptr)
    {
        return;
    }
    auto* place = GetGrid()->Append(new wxPropertyCategory("Location Information"));
    // With an empty wxArrayInt the choices take the values 0, 1, 2 and so on, so the row's value
    // is its list position. That is why SetValues and GetValues can treat these rows as integers.
    auto combo = [&](std::uint64_t id, const char* title, const std::vector<std::string>& options, int index) {
        wxArrayString labels;
        for (const std::string& option : options)
        {
            labels.Add(wxString::FromUTF8(option));
        }
        place->AppendChild(Decorate(new wxEnumProperty(title, Name(id), labels, wxArrayInt(), index), id, e));
    };
    // The limit applies to the number as shown, after conversion to the user's unit, and on both
    // sides of zero: 360 allows -360 to 360.
    auto number = [&](std::uint64_t id, const char* title, double value, double limit) {
        auto* item = new wxFloatProperty(title, Name(id), value);
        place->AppendChild(Decorate(item, id, e));
        item->SetAttribute(wxPG_ATTR_MIN, -limit);
        item->SetAttribute(wxPG_ATTR_MAX, limit);
    };
    const double angle = LocationFactor(dimAngle);
    const double length = LocationFactor(dimLength);
    combo(9, "Country", CountryOptions(), CountryIndex(location->GetCountry()));
    number(10, "Angle to north", location->GetAngleToNorth() * angle, 360.0);
    number(11, "Elevation", location->GetElevation() * length, DBL_MAX);
    number(12, "Latitude", location->GetLatitude() * angle, 360.0);
    number(13, "Longitude", location->GetLongitude() * angle, 360.0);
    // The currency is stored as the list position itself, where 0 is the blank entry and 1 the
    // first currency, so unlike the country it needs no conversion.
    combo(14, "Currency", CurrencyOptions(), location->GetCurrency());
}

// Gives the factor from stored to shown values. A missing unit set or a factor that is not
// positive gives 1.0, which keeps the divisions in GetValues away from zero.
double TitlesPropGridUtils::LocationFactor(int dimension) const
{
    const Data::CUnit* units = GetUnitSet();
    const double factor = units == nullptr ? 1.0 : units->Conversion(dimension);
    return factor > 0.0 ? factor : 1.0;
}

// Position 0 is a blank entry for no country. Codes below NumContinent() are left out, so
// positions differ from codes, and CountryIndex and CountryCode convert between them.
std::vector<std::string> TitlesPropGridUtils::CountryOptions()
{
    std::vector<std::string> options{"   "};
    for (int code = Util::CCountry::NumContinent(); code < Util::CCountry::NumCountry(); ++code)
    {
        options.push_back(Util::CCountry::Name(code));
    }
    return options;
}

std::vector<std::string> TitlesPropGridUtils::CurrencyOptions()
{
    std::vector<std::string> options{"   "};
    for (int i = 0; i < Util::CCurrency::NumCurrency(); ++i)
    {
        options.push_back(Util::CCurrency::Label(i) + " - " + Util::CCurrency::Country(i) + ", " +
                          Util::CCurrency::Name(i));
    }
    return options;
}

// If NumContinent() were 7, code 7 would give position 1 and code 9 position 3, while a negative
// code gives the blank entry. Codes from 0 to 6 have no entry in the list and must not be passed.
int TitlesPropGridUtils::CountryIndex(int code)
{
    return code < 0 ? 0 : code + 1 - Util::CCountry::NumContinent();
}

// Inverse of CountryIndex: with the same 7, position 3 gives 3 + 7 - 1 = 9, and the blank entry or
// no selection gives -1.
int TitlesPropGridUtils::CountryCode(int index)
{
    return index <= 0 ? -1 : index + Util::CCountry::NumContinent() - 1;
}

// Has to run after a change of units: GetValues divides by the factor in force when it reads, so
// numbers still shown under an older factor would be converted with the wrong one.
void TitlesPropGridUtils::SetValues()
{
    const Data::CTitles* titles = GetTitles();
    if (!IsValidDocData() || titles == nullptr)
    {
        return;
    }
    SetText(1, titles->m_jobNumber);
    SetText(2, titles->m_initials);
    SetText(3, titles->m_jobTitle);
    SetText(4, titles->m_subtitle);
    SetText(5, titles->m_calcHeading);
    SetText(6, titles->m_notes);
    SetText(7, titles->m_checker);
    SetText(15, titles->m_dateChecked);
    if (Data::CLocation* location = GetLocation())
    {
        const double angle = LocationFactor(dimAngle);
        SetInt(9, CountryIndex(location->GetCountry()));
        SetDouble(10, location->GetAngleToNorth() * angle);
        SetDouble(11, location->GetElevation() * LocationFactor(dimLength));
        SetDouble(12, location->GetLatitude() * angle);
        SetDouble(13, location->GetLongitude() * angle);
        SetInt(14, location->GetCurrency());
        SetLocation(*location);
    }
}

void TitlesPropGridUtils::GetValues()
{
    Data::CTitles* titles = GetTitles();
    if (!IsValidDocData() || titles == nullptr)
    {
        return;
    }
    // Kept before the titles are overwritten, since the comparison below needs the earlier name.
    const std::string checker = titles->m_checker;
    titles->m_jobNumber = GetText(1, titles->m_jobNumber);
    titles->m_initials = GetText(2, titles->m_initials);
    titles->m_jobTitle = GetText(3, titles->m_jobTitle);
    titles->m_subtitle = GetText(4, titles->m_subtitle);
    titles->m_calcHeading = GetText(5, titles->m_calcHeading);
    titles->m_notes = GetText(6, titles->m_notes);
    titles->m_checker = GetText(7, titles->m_checker);
    titles->m_dateChecked = Pellar::TitlesRules::TodayCheckDate();
    // The date row is disabled in the grid, so the new date has to be written to it from here.
    SetText(15, titles->m_dateChecked);
    if (titles->m_checker != checker)
    {
        CheckerChanged();
    }
    if (const Data::CLocation* location = GetLocation())
    {
        // The grid shows the user's units: read back, the values are SI again.
        Data::CLocation edited = *location;
        // With an angle factor of 57.3, a stored 0.5 is shown as 28.65 and divided back to 0.5.
        // The fallbacks are multiplied too, so that an absent row also returns to its stored value
        // after the division.
        const double angle = LocationFactor(dimAngle);
        edited.SetCountry(CountryCode(static_cast<int>(GetInt(9, CountryIndex(location->GetCountry())))));
        edited.SetAngleToNorth(GetDouble(10, location->GetAngleToNorth() * angle) / angle);
        edited.SetElevation(GetDouble(11, location->GetElevation() * LocationFactor(dimLength)) /
                            LocationFactor(dimLength));
        edited.SetLatitude(GetDouble(12, location->GetLatitude() * angle) / angle);
        edited.SetLongitude(GetDouble(13, location->GetLongitude() * angle) / angle);
        edited.SetCurrency(static_cast<int>(GetInt(14, location->GetCurrency())));
        // The owner gets the finished copy in one call and does not see a half-edited location.
        SetLocation(edited);
    }
}

// Marks the document as modified and rebuilds its title from the current title and the checker's
// name. m_checker must already hold the new name, so GetValues calls this after its assignments.
void TitlesPropGridUtils::CheckerChanged()
{
    CModelDoc* doc = ModelDocument();
    const Data::CTitles* titles = GetTitles();
    if (doc == nullptr || titles == nullptr)
    {
        return;
    }
    doc->Modify(true);
    const std::string title = Pellar::TitlesRules::TitleWithChecker(doc->GetTitle().utf8_string(), titles->m_checker);
    doc->SetTitle(wxString::FromUTF8(title));
}

std::string TitlesPropGridUtils::CreatePropertyDesc(std::uint64_t id)
{
    static const std::map<std::uint64_t, std::string> texts = {
        {1, "The job number"},  {2, "Authors initials"},       {3, "The job title"}, {4, "The job subtitle"},
        {5, "The calculation heading"}, {6, "Any job notes"}, {7, "Checked by"},    {9, "Country"},
        {14, "Currency"},       {15, "Checked Date"}};
    // The location's numbers name the unit they are shown in.
    const auto withUnit = [this](const char* text, int dimension) {
        // Without a unit set the plain text is used, as there is no unit name to add.
        const Data::CUnit* units = GetUnitSet();
        return units == nullptr ? std::string(text) : std::string(text) + " " + units->UnitString(dimension, true);
    };
    switch (id)
    {
    case 10: return withUnit("Angle to north from global X", dimAngle);
    case 11: return withUnit("Elevation of ground (Z)", dimLength);
    case 12: return withUnit("Latitude", dimAngle);
    case 13: return withUnit("Longitude", dimAngle);
    default: break;
    }
    const auto it = texts.find(id);
    // Ids without an entry, such as 8, take the text of id 1, which must stay in the map for the
    // recursion to end.
    return it != texts.end() ? it->second : CreatePropertyDesc(1);
}

} // namespace Tarvex
