#pragma once

// Which result chart to open for a building, utility or rail track picked in the plan view:
// one group of result radios (and for generic objects a "By" group), greyed where the choice
// does not apply. The openers return false on Cancel and otherwise the 0-based radio
// positions; the caller turns them into a chart code. The dialogs look at the document the
// caller passes.

#include <wx/dialog.h>

#include <vector>

class CGroundelDoc;
class GroundelData;
class wxRadioButton;

namespace Groundel::Dialogs
{

bool ChooseBuildingResultsChart(wxWindow* parent, CGroundelDoc& doc, bool generic, int& result, int& arrangement);
bool ChooseUtilityResultsChart(wxWindow* parent, CGroundelDoc& doc, bool generic, int utility /*1-based*/, int& result,
                               int& arrangement);
bool ChooseRailTrackResultsChart(wxWindow* parent, CGroundelDoc& doc, int stage, int track /*1-based*/, int& result);

} // namespace Groundel::Dialogs

// The common frame: radio groups with their values; OK takes the values from the controls.
class CDlgResultsChartSelection : public wxDialog
{
public:
    int m_iResult = 0;
    int m_iArrangement = 0;

    wxRadioButton& ResultButton(int n) { return *m_results[static_cast<std::size_t>(n)]; }
    wxRadioButton& ByButton(int n) { return *m_by[static_cast<std::size_t>(n)]; }
    // Puts the values into the controls and sets their enabling.
    virtual void Refresh() = 0;

protected:
    struct SRadio
    {
        int id;
        const char* text;
    };
    CDlgResultsChartSelection(wxWindow* parent, const wxString& caption, const std::vector<SRadio>& by,
                              const std::vector<SRadio>& results);
    void Read();
    void ShowValues();

    std::vector<wxRadioButton*> m_by;
    std::vector<wxRadioButton*> m_results;
    wxWindow* m_byBox = nullptr;
};

class CDlgBuildingResultsChartSelection : public CDlgResultsChartSelection
{
public:
    CDlgBuildingResultsChartSelection(wxWindow* parent, bool generic);
    void Refresh() override;
    bool m_bGeneric;

private:
    void OnByClicked();
};

class CDlgUtilityResultsChartSelection : public CDlgResultsChartSelection
{
public:
    CDlgUtilityResultsChartSelection(wxWindow* parent, const GroundelData& data, bool generic, int utility);
    void Refresh() override;
    bool m_bGeneric;
    int m_iUtility;

private:
    const GroundelData& m_data;
};

class CDlgRailTrackResultsChartSelection : public CDlgResultsChartSelection
{
public:
    CDlgRailTrackResultsChartSelection(wxWindow* parent, const GroundelData& data, int stage, int track);
    void Refresh() override;
    int m_iStage;
    int m_iTrack;

private:
    const GroundelData& m_data;
};
