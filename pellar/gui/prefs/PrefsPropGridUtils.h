#pragma once

// Property-grid helpers behind the program's preferences, units and titles panes. Items are
// named by their numeric id, so the panes and the helpers agree on them.

#include "tvwin/PaneModifyProperties.h"

#include <cstdint>
#include <string>
#include <vector>

class wxPGProperty;

namespace Tarvex::Data
{
class CPrefData;
class CUnit;
class CTitles;
class CLocation;
} // namespace Tarvex::Data

namespace Tarvex
{

class CModelDoc;

// The base for the three helpers: typed access by id, and whether a model document is open.
class CPrefsGridBase : public CPropGridUtils
{
public:
    bool IsValidDocData() const override;
    virtual std::string CreatePropertyDesc(std::uint64_t id) = 0;
    // The model document the grid shows, or null.
    CModelDoc* ModelDocument() const;

    wxPGProperty* Item(std::uint64_t id) const;
    static wxString Name(std::uint64_t id);

protected:
    void SetBool(std::uint64_t id, bool value);
    void SetInt(std::uint64_t id, long value);
    void SetDouble(std::uint64_t id, double value);
    void SetText(std::uint64_t id, const std::string& value);
    bool GetBool(std::uint64_t id, bool fallback) const;
    long GetInt(std::uint64_t id, long fallback) const;
    double GetDouble(std::uint64_t id, double fallback) const;
    std::string GetText(std::uint64_t id, const std::string& fallback) const;
    // Gives the item its description and the enabled state.
    wxPGProperty* Decorate(wxPGProperty* item, std::uint64_t id, bool enabled);
};

class PreferencesPropGridUtils : public CPrefsGridBase
{
public:
    void AddProperties() override;
    void SetValues() override;
    void GetValues() override;
    virtual int FirstGridFieldID() const { return 1; }
    virtual int LastGridFieldID() const { return 16; }
    std::string CreatePropertyDesc(std::uint64_t id) override;

    virtual bool IsEditable() const = 0;
    virtual Data::CPrefData* GetPrefData() const = 0;
    virtual void AddProgramSpecificJSONItems(wxPGProperty* /*jsonGroup*/) {}
};

class UnitsPropGridUtils : public CPrefsGridBase
{
public:
    void AddProperties() override;
    void SetValues() override;
    void GetValues() override;
    virtual void SetFields();
    virtual int FirstGridFieldID() const { return 1; }
    virtual int LastGridFieldID() const { return 7; }
    std::string CreatePropertyDesc(std::uint64_t id) override;
    // "<quantity> units [Conversion factor: <factor of the current unit> per <base unit>]".
    std::string CreateUnitDescription(int dimension) const;
    std::string CreateUnitDescription(const std::string& label, int dimension) const;
    // The dimension of each combo id (2 to 7), 0 for another id.
    static int DimensionOf(std::uint64_t id);

    virtual void UpdateGlobalUnits() {}
    virtual Data::CUnit* GetUnitSet() const = 0;
    virtual bool IsEditable() const = 0;

private:
    void AddUnitCombo(wxPGProperty* group, std::uint64_t id, int dimension, bool enabled);
    void RefreshDescriptions();
};

class TitlesPropGridUtils : public CPrefsGridBase
{
public:
    void AddProperties() override;
    void SetValues() override;
    void GetValues() override;
    virtual int FirstGridFieldID() const { return 1; }
    virtual int LastGridFieldID() const { return 15; }
    std::string CreatePropertyDesc(std::uint64_t id) override;

    virtual bool IsEditable() const = 0;
    virtual Data::CTitles* GetTitles() const = 0;
    // The location to edit, or null when the owner keeps none (then the grid shows only the
    // "Titles" group); SetLocation takes the location the grid shows or was given.
    virtual Data::CLocation* GetLocation() const = 0;
    virtual void SetLocation(const Data::CLocation& location) = 0;
    // The units of the location's angles and elevation; SI (radians, metres) without.
    virtual const Data::CUnit* GetUnitSet() const { return nullptr; }
    // The options of the "Country" and "Currency" combos ("   " first, for none), and the
    // combo index of a country code and back (-1 is no country).
    static std::vector<std::string> CountryOptions();
    static std::vector<std::string> CurrencyOptions();
    static int CountryIndex(int code);
    static int CountryCode(int index);
    // After the checker changed: the document is marked modified and its title shows the
    // checker's mark (see TitlesRules::TitleWithChecker).
    virtual void CheckerChanged();

private:
    // The factor from SI to the shown unit of a location value (angle or length).
    double LocationFactor(int dimension) const;
};

} // namespace Tarvex
