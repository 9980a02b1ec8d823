#pragma once

// The main window's three property panes (titles, units, preferences) and the helpers that
// tell the shared grids which objects to show: the active document's titles and units, the
// program's preferences, editable only while no analysis holds the model.

#include "pellar/gui/prefs/PrefsPropGridUtils.h"
#include "tvwin/PaneModifyProperties.h"

#include <cstdint>

class CGroundelDoc;

namespace Tarvex
{

// The document the panes show: the main frame's active one, or null.
CGroundelDoc* PaneDocument();

class CGroundelTitlesPropGridUtils : public TitlesPropGridUtils
{
public:
    bool IsEditable() const override;
    Data::CTitles* GetTitles() const override;
    // The model keeps no location: the titles pane shows the titles alone.
    Data::CLocation* GetLocation() const override { return nullptr; }
    void SetLocation(const Data::CLocation& /*location*/) override {}
    void CheckerChanged() override;
};

class CGroundelUnitsPropGridUtils : public UnitsPropGridUtils
{
public:
    Data::CUnit* GetUnitSet() const override;
    bool IsEditable() const override;
};

class CGroundelPreferencesPropGridUtils : public PreferencesPropGridUtils
{
public:
    static constexpr std::uint64_t kToleranceId = 17;
    // The shared grid shows these; the program keeps them (with the company details).
    static constexpr std::uint64_t kBitmapId = 12;
    static constexpr std::uint64_t kCompanyNameId = 13;
    static constexpr std::uint64_t kPrintParametersId = 14;
    static constexpr std::uint64_t kRestoreDefaultsId = 5;

    bool IsEditable() const override;
    Data::CPrefData* GetPrefData() const override;
    void AddProperties() override;
    std::string CreatePropertyDesc(std::uint64_t id) override;
    void SetValues() override;
    void GetValues() override;
};

} // namespace Tarvex

// The program's pane: makes its grid helper, and tells the document's views after an edit,
// with the pane's key as the hint (3908 titles, 3909 units, 3910 preferences).
class CGroundelPaneModifyProperties : public Tarvex::CPaneModifyProperties
{
public:
    explicit CGroundelPaneModifyProperties(int type);

    std::uint64_t& PaneKey() { return m_key; }
    int Type() const { return m_type; }
    // A fresh grid helper (the old one goes): the grid is built again, with the editing
    // switch as it now stands.
    void RenewUtils();

protected:
    void OnPropertiesChanged() override;

private:
    int m_type;
    std::uint64_t m_key;
};

// The pane of a type: 0 titles, 1 units, 2 preferences; any other type makes the titles pane.
CGroundelPaneModifyProperties* CreateGroundelPane(int type);
